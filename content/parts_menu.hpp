// The garage's parts and upgrades windows: "partsmenu" (seven category
// buttons, five stage buttons), its question "confirmbutton", the upgrades
// view "upgradeskehys" (four upgrade levels, the three tune sliders and the
// five figure texts) and, when the scene has none, a stand-in coin shop
// "shopmenu" and coin counter "coins". All start out of view; the garage
// opens them (openPartsMenu, openUpgradesView).
#pragma once
#include <functional>

#include "engine/math.hpp"

namespace fd {

class Object;
class Scene;
class Showroom;

void buildPartsMenu(Scene& scene, Object& canvas);
// The garage's windows for the moped in use, built after the garage's own
// screen (so its coin counter and coin shop are the ones in use): the parts
// menu and the upgrades view, the sell window, the showroom's stage marker
// pictures and the effect sound bank "sound1" when the garage has none.
void buildGarageMopedWindows(Scene& scene, Object& canvas, Showroom& showroom);
// The two stage marker pictures of the category buttons, for the showroom's
// condition display (showPartConditions, shop/part_condition_markers.hpp).
struct PartMarkerSprites {
    int fitted = 0;
    int other = 0;
};
PartMarkerSprites partMarkerSprites();
// A garage window in the house style: a dark panel of `size` under
// `canvas` with its amber title, built out of view (9990, 0, 0); and its
// close button in the top right corner.
Object& houseWindow(Scene& scene, Object& canvas, const char* name, Vec2 size, const char* title);
void houseCloseButton(Scene& scene, Object& window, Vec2 size, std::function<void()> close);
// Brings the upgrades view into view with its levels shown for the moped in use.
void openUpgradesView(Scene& scene);

}  // namespace fd
