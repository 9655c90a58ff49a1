// The garage's user interface on "Canvas": the driver's name and the coin
// counter, the moped's figures, the bottom bar "alapalkkiparent" (child 0
// the bar: shop, storage, parts, paint, upgrades, sell and the drive button
// "gotoplay"), the race window "levelwindow" with the quick entries on
// "startpanel" ("startracebutton", "starthighwaybutton"), the shop and
// storage window "bikeshopwindow" (children 0 and 1 the shop's categories
// and hint; the info texts "bikeshoptext1".."6"; the action button
// "buybike") and the coin shop panel "shopmenu". `settings` carries the
// graphics setting, `showroom` the showroom the window's buttons drive.
#pragma once

namespace fd {

class Object;
class Scene;

void buildGarageMenu(Scene& s, Object& settings, Object& showroom);

}  // namespace fd
