// The garage's parts and upgrades windows: "partsmenu" (seven category
// buttons, five stage buttons), its question "confirmbutton", the upgrades
// view "upgradeskehys" (four upgrade levels, the three tune sliders and the
// five figure texts) and, when the scene has none, a stand-in coin shop
// "shopmenu" and coin counter "coins". All start out of view; the garage
// opens them (openPartsMenu, openUpgradesView).
#pragma once

namespace fd {

class Object;
class Scene;

void buildPartsMenu(Scene& scene, Object& canvas);
// The two stage marker pictures of the category buttons, for the showroom's
// condition display (showPartConditions, shop/part_condition_markers.hpp).
struct PartMarkerSprites {
    int fitted = 0;
    int other = 0;
};
PartMarkerSprites partMarkerSprites();
// Brings the upgrades view into view with its levels shown for the moped in use.
void openUpgradesView(Scene& scene);

}  // namespace fd
