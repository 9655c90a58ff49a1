// The garage's paint window "paintmenu": the four area buttons, a palette
// button per paint of data/palette.json, the chosen paint's name and the
// buy button "savepaintbutton", which carries the paint shop. It starts out
// of view; openPaintMenu (garage/paint_shop.hpp) brings it in.
#pragma once

namespace fd {

class Object;
class PaintShop;
class Scene;

void buildPaintMenu(Scene& scene, Object& canvas);
// The paint shop with the game's palette on `o` (the ride's
// "savepaintbutton", which has no window).
PaintShop& addPaintShop(Object& o);

}  // namespace fd
