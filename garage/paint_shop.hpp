// The paint shop, on the scene object "savepaintbutton" (also the paint
// menu's buy button): it previews a paint on the garage copy of the moped
// in use, sells the paint job, and puts the saved paint on whenever a moped
// is dressed: in the garage, in the ride and for every stored moped.
//
// The moped templates label their paintable objects "body", "rim1", "rim"
// and "chassis"; mopeds 23, 26 and 29 take the body paint on named meshes
// instead of (23, 26) or besides (29) the labelled ones. With the graphics
// setting High every painted or loaded object is drawn with the lit
// "Standard" shader.
//
// A stored moped's paint uses up its labels ("body" answers no more), so
// that the next stored moped's search finds only that moped. The engine
// keeps labels for good, so a used-up label is marked with a second label
// (usedPaintLabel) that the paint shop's searches skip.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "shop/paint_job.hpp"

namespace fd {

struct Material;
class Object;

// The label that marks `areaLabel` used up on an object.
std::string usedPaintLabel(std::string_view areaLabel);
// The text that names the paint last picked, when the scene has one.
inline constexpr const char* kPaintNameText = "paintname";
// The shader every painted object is drawn with on High graphics.
inline constexpr const char* kPaintShader = "Standard";

class PaintShop : public Component {
public:
    std::vector<std::shared_ptr<Material>> palette;  // `maalit`: paint number p is entry p - 1
    int area = 0;                                    // `partnumber`: 0 body, 1 rim 1, 2 rim 2, 3 chassis
    int chosenPaint = 0;                             // `valittumaali`: palette index in use
    PaintNumbers paint;                              // `storedbody1`, `storedrim1`, `storedrim2`, `storedchassis`
    int shownMoped = 0;                              // `moponumero`: the stored moped being painted
    int price = 0;                                   // of a paint job, set when the menu opens
    int coins = 0;                                   // as read by the last purchase

    // The four area buttons of the paint menu.
    void isbody();
    void isrim1();
    void isrim2();
    void ischassis();
    // Paints the chosen area of the moped in use with paint number `n`.
    void paintnow(int n);
    // Pays for and saves the four paint numbers.
    void savecolor();
    // Clears the saved paint and reloads the garage.
    void resetcolors();
    void openpaintmenu();
    // Puts the saved paint of the moped in use on.
    void loadmopedcolors();
    // Paints one area of the moped being shown with `n` and uses its label up.
    void paintnow2(int n);
    // Puts `paint` on the moped being shown (the stored moped `shownMoped`).
    void loadvarikkocolors();
    // The storage's paint of one stored model: moped `moped` with `numbers`,
    // searched for in `model` (its hidden part variants too).
    void paintStoredModel(Object& model, int moped, const PaintNumbers& numbers);

    // "paintnow N" paints with paint number N (the palette buttons).
    bool invoke(std::string_view op) override;

private:
    std::shared_ptr<Material> paletteEntry(int n) const;
    // The objects that answer `label`: in the scene (active ones) or in
    // `within_` (all of them), without those whose label is used up and
    // without the opponent's display moped.
    std::vector<Object*> labelled(std::string_view label) const;
    // Every object such a search goes over, in hierarchy order.
    void searched(const std::function<void(Object&)>& fn) const;
    // The High graphics' shader on every material of the object.
    void adjust(Object& o) const;
    void paintArea(PaintArea a, int n, int moped, bool useUp);
    void chooseArea(PaintArea a);

    Object* within_ = nullptr;  // set only while a stored model is painted
};

// What opening the paint menu sets: the price of a paint job for the moped
// in use ("mopoinuse" x 500) on the paint shop, and "Buy\n" + price on the
// first child text of "savepaintbutton".
void setPaintJobPrice(Scene& scene);
// Brings "paintmenu" into view (local position (0, 0, 0)) with the price set
// as above. The paint shop's operation "openpaintmenu" does the same.
void openPaintMenu(Scene& scene);

}  // namespace fd
