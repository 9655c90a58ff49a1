// The drag race's time slip: the object that measures it, the window that
// shows it and the result card's button that opens the window.
#pragma once

namespace fd {

class Object;
class Scene;

void buildTimeSlip(Scene& s, Object& canvas, Object& resultCard);

}  // namespace fd
