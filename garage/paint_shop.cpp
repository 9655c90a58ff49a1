/*
 * Paints mopeds from a numbered palette and sells the paint of the moped in use. An area button
 * sets `area`, a "paintnow n" operation paints that area and notes the number in `paint`, and
 * savecolor() buys what `paint` holds at the price set when the menu opened. paintArea() does the
 * painting both for the moped in use and for stored models. For stored models each part gets an
 * extra label once handled, so the next model's pass leaves it alone. `area`, `paint`,
 * `shownMoped` and `within_` are shared state that the loading methods set before they paint.
 */
#include "garage/paint_shop.hpp"

#include <charconv>
#include <functional>

#include "engine/runtime.hpp"
#include "garage/purchase_feedback.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

constexpr Color kChosen{1, 1, 1, 1};
constexpr Color kNotChosen{0.5f, 0.5f, 0.5f, 1};
// The paint menu is closed by moving it here, not by switching it off; openPaintMenu() brings it
// back to 0, 0, 0.
constexpr Vec3 kMenuAway{9990, 150, 0};

// The area buttons of the paint menu, by area.
constexpr const char* kAreaButtons[] = {"selectbodypaint", "selectvanne1paint", "selectvanne2paint",
                                        "selectchassispaint"};

// The body paint's named meshes of mopeds 23, 26 and 29 and their material
// slots.
struct BodyMesh {
    int moped;
    const char* name;
    // The length the mesh's material list is given, with the paint in every slot.
    size_t slots;
};
constexpr BodyMesh kBodyMeshes[] = {{23, "10rkatteet", 6}, {23, "Mesh112", 2},   {26, "bike8katteet", 2},
                                    {29, "h2r tankki", 3}, {29, "h2r etukate", 4}, {29, "ksk ninj00", 5}};

// Must name the same mopeds as kBodyMeshes: rows for a moped left out here would never be used.
bool hasOwnBodyMeshes(int moped) { return moped == 23 || moped == 26 || moped == 29; }

// Walks `o` and its descendants depth first; `activeOnly` skips inactive
// subtrees; the opponent's display moped is never walked.
void walk(Object& o, bool activeOnly, const std::function<void(Object&)>& fn) {
    if (o.pendingRemoval() || (activeOnly && !o.activeSelf()) || o.name() == names::kOpponent) return;
    fn(o);
    for (Object* c : o.children()) walk(*c, activeOnly, fn);
}

void setAll(MeshRenderer& r, const std::shared_ptr<Material>& m, size_t slots) { r.materials.assign(slots, m); }

// Unlike setAll(), changes slot 0 alone; further slots keep their materials, and an empty list
// gets its first one.
void setFirst(MeshRenderer& r, const std::shared_ptr<Material>& m) {
    if (r.materials.empty()) r.materials.push_back(m);
    else r.materials[0] = m;
}

// A copy of `m` drawn with `shader` (the template's own material is shared
// with its other renderers, so it is not changed).
std::shared_ptr<Material> withShader(const std::shared_ptr<Material>& m, const char* shader) {
    // Hands back the same material when it already has the shader, so repeated calls do not make
    // copy after copy.
    if (!m || m->shader == shader) return m;
    auto copy = std::make_shared<Material>(*m);
    copy->shader = shader;
    return copy;
}

}  // namespace

// The mark paintArea() leaves on parts of stored models and labelled() looks for when it skips
// them.
std::string usedPaintLabel(std::string_view areaLabel) { return std::string(areaLabel) + " painted"; }

bool PaintShop::invoke(std::string_view op) {
    constexpr std::string_view kPaintNow = "paintnow ";
    if (op.substr(0, kPaintNow.size()) == kPaintNow) {
        const std::string_view digits = op.substr(kPaintNow.size());
        int n = 0;
        auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The rest of the operation must be a number and nothing else: "paintnow 7" paints, while
        // "paintnow 7x" and "paintnow " are refused.
        if (err != std::errc() || end != digits.data() + digits.size()) return false;
        // A number outside the palette leaves the shown name as it was.
        if (auto* name = findOn<UiText>(scene(), kPaintNameText))
            if (const auto m = paletteEntry(n)) name->text = m->name;
        paintnow(n);
        return true;
    }
    return dispatchOperation(*this, op,
                             {{"isbody", &PaintShop::isbody},
                              {"isrim1", &PaintShop::isrim1},
                              {"isrim2", &PaintShop::isrim2},
                              {"ischassis", &PaintShop::ischassis},
                              {"savecolor", &PaintShop::savecolor},
                              {"resetcolors", &PaintShop::resetcolors},
                              {"loadmopedcolors", &PaintShop::loadmopedcolors},
                              {"loadvarikkocolors", &PaintShop::loadvarikkocolors},
                              {"openpaintmenu", &PaintShop::openpaintmenu}});
}

void PaintShop::chooseArea(PaintArea a) {
    area = static_cast<int>(a);
    Scene& s = scene();
    for (int k = 0; k < 4; ++k) {
        auto* img = findOn<UiImage>(s, kAreaButtons[k]);
        if (!img) return;
        // `area` doubles as the index into kAreaButtons, so that list must stay in the order of
        // PaintArea.
        img->color = k == area ? kChosen : kNotChosen;
    }
    playGarageSound(s, names::kButtonSound);
}

void PaintShop::isbody() { chooseArea(PaintArea::Body); }
void PaintShop::isrim1() { chooseArea(PaintArea::Rim1); }
void PaintShop::isrim2() { chooseArea(PaintArea::Rim2); }
void PaintShop::ischassis() { chooseArea(PaintArea::Chassis); }

std::shared_ptr<Material> PaintShop::paletteEntry(int n) const {
    if (n < 1 || n > static_cast<int>(palette.size())) return nullptr;
    // Paint numbers count from 1, so paint 1 is palette[0].
    return palette[static_cast<size_t>(n - 1)];
}

std::vector<Object*> PaintShop::labelled(std::string_view label) const {
    // The parts are gathered before any is painted, so labels added while painting cannot change
    // which parts this pass covers.
    std::vector<Object*> out;
    const std::string used = usedPaintLabel(label);
    auto take = [&](Object& o) {
        if (o.hasLabel(label) && !o.hasLabel(used)) out.push_back(&o);
    };
    searched(take);
    return out;
}

void PaintShop::searched(const std::function<void(Object&)>& fn) const {
    // Inside a given model inactive parts are searched too; across the whole scene inactive
    // subtrees are skipped.
    if (within_) walk(*within_, false, fn);
    else
        for (Object* root : scene().roots()) walk(*root, true, fn);
}

void PaintShop::adjust(Object& o) const {
    if (keys::graphicsHigh.get(runtime().store()) != 1) return;
    // Puts the copies made by withShader() into this renderer alone, so others sharing the
    // material keep its shader.
    if (auto* r = o.get<MeshRenderer>())
        for (auto& m : r->materials) m = withShader(m, kPaintShader);
}

void PaintShop::paintnow(int n) {
    if (area < 0 || area > 3) return;  // no such area
    // Kept counting from 0, while paintArea() takes the number counting from 1.
    chosenPaint = n - 1;
    // Passes false so that no part is marked as handled and the player can try one paint after
    // another on the same parts.
    paintArea(static_cast<PaintArea>(area), n, keys::mopedInUse.get(runtime().store()), false);
}

void PaintShop::paintnow2(int n) {
    if (area < 0 || area > 3) return;
    paintArea(static_cast<PaintArea>(area), n, shownMoped, true);
}

void PaintShop::paintArea(PaintArea a, int n, int moped, bool useUp) {
    const std::shared_ptr<Material> m = paletteEntry(n);
    if (!m) return;  // a number past the palette has no paint
    // Noted only once the number is known to be in the palette, as savecolor() buys what is noted
    // here.
    paint[a] = n;
    const char* label = paintAreaLabel(a);
    auto done = [&](Object& o) {
        if (useUp) o.addLabel(usedPaintLabel(label));
    };
    auto named = [&](const char* name) -> Object* {
        Object* found = nullptr;
        auto first = [&](Object& o) {
            // Keeps the first match in walking order; the walk itself cannot be stopped and runs
            // on to the end.
            if (!found && o.name() == name) found = &o;
        };
        searched(first);
        return found;
    };

    if (a == PaintArea::Body && hasOwnBodyMeshes(moped)) {
        for (const BodyMesh& b : kBodyMeshes) {
            if (b.moped != moped) continue;
            Object* o = named(b.name);
            auto* r = o ? o->get<MeshRenderer>() : nullptr;
            if (!r) return;
            setAll(*r, m, b.slots);
            // Moped 26's panels are drawn lit in the garage and the storage.
            if (moped == 26 && scene().index() != scenes::kRide) r->materials[0] = withShader(m, kPaintShader);
        }
        // Mopeds 23 and 26 are finished with their named meshes. Moped 29 goes on to the loop
        // below, so its labelled panels get the paint in slot 0 as well.
        if (moped != 29) {
            for (Object* o : labelled(label)) done(*o);  // the labelled panels keep their own paint
            return;
        }
    }
    for (Object* o : labelled(label)) {
        auto* r = o->get<MeshRenderer>();
        if (!r) {
            // A rim 1 without its own renderer passes the paint to its child
            // 0; other areas skip it.
            if (a == PaintArea::Rim1)
                if (Object* c = o->child(0))
                    if (auto* cr = c->get<MeshRenderer>()) setFirst(*cr, m);
            done(*o);
            continue;
        }
        setFirst(*r, m);
        // Has to follow setFirst(): the other way round, the new paint would go in with its own
        // shader and miss the change for high graphics.
        adjust(*o);
        done(*o);
    }
}

// Puts the saved paint back on the moped in use. `area` steps through the areas because paintnow()
// reads it, and it ends on 0, the body.
void PaintShop::loadmopedcolors() {
    const PaintNumbers saved = paintInUse(runtime().store());
    paint = saved;
    for (PaintArea a : kPaintAreas) {
        area = static_cast<int>(a);
        chosenPaint = saved[a];
        if (paintNumberApplies(saved[a])) paintnow(saved[a]);
        else
            for (Object* o : labelled(paintAreaLabel(a))) adjust(*o);
    }
    area = 0;
}

// Needs `paint` and `shownMoped` to be set already, as paintStoredModel() does.
void PaintShop::loadvarikkocolors() {
    for (PaintArea a : kPaintAreas) {
        area = static_cast<int>(a);
        if (paintNumberApplies(paint[a])) paintnow2(paint[a]);
        else
            for (Object* o : labelled(paintAreaLabel(a))) o->addLabel(usedPaintLabel(paintAreaLabel(a)));
    }
    area = 0;
}

void PaintShop::paintStoredModel(Object& model, int moped, const PaintNumbers& numbers) {
    paint = numbers;
    shownMoped = moped;
    // Limits the search to this model for the length of one call. It must be cleared afterwards,
    // or later painting would go on looking inside this model and not in the scene.
    within_ = &model;
    loadvarikkocolors();
    within_ = nullptr;
}

void PaintShop::savecolor() {
    Scene& s = scene();
    Store& st = runtime().store();
    const PaintPurchase done = buyPaintJob(st, paint, price, coins);
    // Both failures return before the menu is moved away, so the player still has the chosen paint
    // in front of them.
    if (done == PaintPurchase::ShortOfCoins) {
        openCoinShop(s, shortOfCoinsText(price, coins));
        return;
    }
    if (done == PaintPurchase::NotSaved) return;
    playGarageSound(s, "soitaspray");
    if (Object* menu = s.find(names::kPaintMenu)) menu->setLocalPosition(kMenuAway);
    showCoinBalance(s, coins);
}

void PaintShop::resetcolors() {
    clearPaintInUse(runtime().store());
    area = 0;
    // The materials from before painting are not kept anywhere here, so the garage is loaded anew
    // to show the moped without its paint.
    runtime().loadScene(scenes::kGarage);
}

void PaintShop::openpaintmenu() { openPaintMenu(scene()); }

void openPaintMenu(Scene& s) {
    Object* window = s.find(names::kPaintMenu);
    if (!window) return;
    window->setLocalPosition({0, 0, 0});
    // Worked out at each opening, since the price depends on the moped in use.
    setPaintJobPrice(s);
}

void setPaintJobPrice(Scene& s) {
    auto* shop = findOn<PaintShop>(s, names::kSavePaintButton);
    if (!shop) return;
    // The same value is shown on the button and later charged by savecolor(), so this must run
    // before a purchase.
    shop->price = paintJobPrice(keys::mopedInUse.get(s.runtime().store()));
    // The button needs no null test here, as the shop was just found on it; its child and text may
    // still be missing.
    Object* caption = s.find(names::kSavePaintButton)->child(0);
    if (auto* t = caption ? caption->get<UiText>() : nullptr) t->text = "Buy\n" + std::to_string(shop->price);
}

}  // namespace fd
