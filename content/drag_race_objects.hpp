// The drag race's own objects in the ride scene: the race "gamelogic",
// the result card "pistekehys" with its texts, the race panels and the
// restart component on the result button. Built after the HUD, which it
// finds by name ("Canvas", "restartmenu").
#pragma once

namespace fd {

class Scene;

void buildDragRaceObjects(Scene& s);

}  // namespace fd
