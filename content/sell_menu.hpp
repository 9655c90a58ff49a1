// The garage's sell window "sellmenu": the offer "sellprizeinfo", the sell
// button "sellnowbutton" (off until an offer is shown) and a cancel button.
// It starts out of view; openSellMenu (garage/sell_menu.hpp) brings it in.
#pragma once

namespace fd {

class Object;
class Scene;

void buildSellMenu(Scene& scene, Object& canvas);

}  // namespace fd
