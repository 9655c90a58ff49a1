// The garage (scene 0), where the game starts: the garage room, the shop
// hall and the parking hall under "garageparent" (children 0, 1, 2) with
// the eight storage slots "garagespot1".."garagespot8", their lighting
// under "valoparent" (0 garage, 1 halls), the showroom on "renderplace",
// the camera "Main Camera" on its pivot "camerapivot", the moped assembly
// "bikespawn", the graphics setting and the menus (content/garage_menu.hpp).
#pragma once

namespace fd {

class Scene;

void buildGarageScene(Scene& s);

}  // namespace fd
