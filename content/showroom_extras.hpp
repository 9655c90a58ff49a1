// The showroom's small utilities: the picture "renderimage" with an image
// mirror of it and the screen capture, parked out of view.
#pragma once

namespace fd {

class Object;
class Scene;

void buildShowroomExtras(Scene& s, Object& canvas);

}  // namespace fd
