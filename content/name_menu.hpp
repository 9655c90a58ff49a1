// The name menu "namemenu": the input "InputFieldname" (the garage's own
// name input, moved into the menu), the confirm button that saves the name
// and opens the 1/4 mile list, and the close button.
#pragma once

namespace fd {

class Object;
class Scene;

void buildNameMenu(Scene& s, Object& canvas, Object& profile);

}  // namespace fd
