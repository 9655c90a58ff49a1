/*
 * Turns a press on a stage button into a preview, a price and a new total. select() takes the
 * moped on show, looks up whether this stage is paid for it, and puts the stage and its price into
 * the OlderPartsMenu, which holds the choice until its savepartsnow(). showparts() then dresses
 * the preview, and the preview's MopedFigures work out their figures last, from the stage just
 * written.
 */
#include "garage/older_part_button.hpp"

#include "engine/runtime.hpp"
#include "garage/moped_figures.hpp"
#include "garage/older_parts_menu.hpp"
#include "garage/purchase_feedback.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/store.hpp"
#include "shop/older_parts.hpp"
#include "shop/shown_moped.hpp"
#include "state/names.hpp"

namespace fd {

using keys::OlderPart;

namespace {

// The preview's figure field a category's stage goes into; the suspension
// has none.
int* figureField(MopedFigures& f, OlderPart p) {
    switch (p) {
        case OlderPart::Rim: return &f.boughtrim;
        case OlderPart::Exhaust: return &f.boughtmotor;
        case OlderPart::Brake: return &f.boughtchasis;
        case OlderPart::Turbo: return &f.boughtturbo;
        case OlderPart::Nitro: return &f.boughtnitro;
        case OlderPart::Suspension: return nullptr;
    }
    return nullptr;
}

}  // namespace

bool OlderPartButton::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"select", &OlderPartButton::select}, {"showparts", &OlderPartButton::showparts}});
}

void OlderPartButton::select() {
    Scene& s = scene();
    playGarageSound(s, names::kPlayPriceDrop);
    auto* shown = findOn<ShownMoped>(s, names::kRenderPlace);
    if (!shown) return;
    mopo = shown->mopo;
    const OlderPart part = olderPartOfButton(isexhaust);
    bought = keys::olderPartPaid(mopo, part, number).get(runtime().store());
    auto* menu = findOn<OlderPartsMenu>(s, names::kSavePartsButton);
    if (!menu) return;
    menu->stageOf(part) = number;
    auto* preview = findOn<MopedFigures>(s, names::kOlderPreviewMoped);
    // Suspension has no figure field, so it goes on even without a preview moped; that is why
    // `preview` is tested again below.
    if (part != OlderPart::Suspension) {
        if (!preview) return;
        *figureField(*preview, part) = number;
    }
    // Set before check(), which sums the six prices for the total.
    menu->priceOf(part) = olderStagePrice(mopo, number, bought == 1);
    menu->check();
    showparts();
    if (preview) preview->calculatepowers2();
}

void OlderPartButton::showparts() {
    Scene& s = scene();
    if (!previewOlderPart(s, olderPartOfButton(isexhaust), number)) return;
    // After the part is shown, because a brake stage can change the chassis whose axle marker the
    // wheel follows.
    movePreviewRearWheel(s);
}

}  // namespace fd
