/*
 * Tints the garage copy of a moped with a picked colour, adds up the price of three areas and buys
 * them together. A colour button's select() finds the shared colours and the buy button by object
 * name, paints the meshes of its area, then records the number on the buy button and has it
 * priced. The choice stays in OlderPaintSave's fields until savepainttomopo() pays and reloads the
 * garage. The two small button components at the end only change images.
 */
#include "garage/paint_older.hpp"

#include <vector>

#include "engine/runtime.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/paint_job.hpp"
#include "shop/shown_moped.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

constexpr int kNoColour = 12;
constexpr int kCrossMoped = 6;  // its frame and bodywork take colours their own way

int mopedOnShow(Scene& s) {
    auto* shown = findOn<ShownMoped>(s, names::kRenderPlace);
    return shown ? shown->mopo : 0;
}

// Replaces each renderer's whole material list, so a mesh that had three slots is left with as
// many as `mats` holds.
void paintLabelled(Scene& s, const char* label, const std::vector<std::shared_ptr<Material>>& mats) {
    for (Object* o : s.findAllWithLabel(label))
        if (auto* r = o->get<MeshRenderer>()) r->materials = mats;
}

}  // namespace

std::shared_ptr<Material> OlderPaintColours::colour(int k) const {
    // Colours count from 1: colour 1 is colours[0]. Numbers outside the range, such as 12 for no
    // colour, give nullptr.
    return k >= 1 && k <= kOlderColours ? colours[static_cast<size_t>(k - 1)] : nullptr;
}

bool OlderColourButton::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"select", &OlderColourButton::select}});
}

void OlderColourButton::select() {
    Scene& s = scene();
    auto* colours = findOn<OlderPaintColours>(s, kOlderPaintColours);
    auto* save = findOn<OlderPaintSave>(s, kOlderPaintSave);
    if (!colours || !save) return;
    const int g = mopedOnShow(s);
    const auto k = colours->colour(colornumber);
    if (isrim == 2) {
        if (colornumber != kNoColour && k) {
            if (g == kCrossMoped) {
                if (Object* frame = s.find("crossirunko"))
                    if (auto* r = frame->get<MeshRenderer>()) r->materials = {k, k};
            } else {
                paintLabelled(s, names::kChassisTag, {k});
            }
        }
        // Recorded and priced even when nothing was tinted, so picking 12 also replaces an earlier
        // choice.
        save->savedchassis = colornumber;
        save->paint3(colornumber);
    } else if (isrim == 1) {
        // No separate test for 12 is needed, as colour() gives nullptr for it.
        if (k) paintLabelled(s, names::kRimTag, {k});
        save->savedrim = colornumber;
        save->paint2(colornumber);
    } else {
        if (colornumber != kNoColour && k) {
            for (Object* o : s.findAllWithLabel("body1")) {
                auto* r = o->get<MeshRenderer>();
                if (!r) continue;
                if (g != kCrossMoped) r->materials = {k};
                else if (o->name() == "Steer") r->materials = {colours->reff, k};
                else r->materials = {colours->reff, colours->defaultmusta, k};
            }
        }
        save->savedbody = colornumber;
        save->paint1(colornumber);
    }
}

bool OlderPaintSave::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"loadmopo", &OlderPaintSave::loadmopo},
                              {"clear", &OlderPaintSave::clear},
                              {"savepainttomopo", &OlderPaintSave::savepainttomopo}});
}

void OlderPaintSave::showTotal() {
    Object* total = object().child(1);
    if (auto* t = total ? total->get<UiText>() : nullptr) t->text = std::to_string(hinta + hinta2 + hinta3);
}

void OlderPaintSave::paint1(int c) {
    // Priced for the moped on show at this moment, with the area's present price passed in. The
    // other two areas keep theirs, and the total is summed afresh.
    hinta = olderColourPrice(mopedOnShow(scene()), c, hinta);
    showTotal();
}
void OlderPaintSave::paint2(int c) {
    hinta2 = olderColourPrice(mopedOnShow(scene()), c, hinta2);
    showTotal();
}
void OlderPaintSave::paint3(int c) {
    hinta3 = olderColourPrice(mopedOnShow(scene()), c, hinta3);
    showTotal();
}

// Sets the `mopo` that savepainttomopo() buys for. The prices follow the moped on show instead, so
// this must run again whenever that moped changes, or the colours would be stored under the
// earlier one.
void OlderPaintSave::loadmopo() {
    mopo = mopedOnShow(scene());
    const OlderColours c = olderColoursOf(runtime().store(), mopo);
    savedbody = c.body;
    savedrim = c.rim;
    savedchassis = c.chassis;
    hinta = hinta2 = hinta3 = 0;
    showTotal();
}

// Leaves `mopo` alone, so a purchase after it still goes to the moped loaded last.
void OlderPaintSave::clear() {
    savedbody = savedrim = savedchassis = 0;
    hinta = hinta2 = hinta3 = 0;
    showTotal();
}

void OlderPaintSave::savepainttomopo() {
    Store& st = runtime().store();
    coins = keys::coins.get(st);
    // A refused purchase ends here, with the choice, the prices and the scene as they were.
    if (!buyOlderColours(st, {mopo, savedbody, savedrim, savedchassis}, hinta + hinta2 + hinta3)) return;
    // The clock belongs to the runtime and not to the scene, so it is set to normal speed before
    // the reload.
    runtime().time().timeScale = 1;
    runtime().loadScene(scenes::kGarage);
}

bool ButtonPicture::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"change", &ButtonPicture::change}});
}

void ButtonPicture::change() {
    Object* c = object().child(0);
    if (auto* img = c ? c->get<UiImage>() : nullptr) img->sprite = myimage;
}

bool ButtonShade::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"clicknow", &ButtonShade::clicknow}, {"clicknow2", &ButtonShade::clicknow2}});
}

// Both shades overwrite the image's whole colour: the last one called wins, and neither brings
// back the colour from before.
void ButtonShade::clicknow() {
    if (auto* img = object().get<UiImage>()) img->color = {0.5f, 0.5f, 0.5f, 1};
}
void ButtonShade::clicknow2() {
    if (auto* img = object().get<UiImage>()) img->color = {1, 1, 1, 0.5f};
}

}  // namespace fd
