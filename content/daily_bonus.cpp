/*
 * Creates the object that carries the garage's day check and supplies the panel it shows. The
 * panel itself is not made here: promoPanel is registered with the runtime as a template, and the
 * check is handed only the template's name. The name must be known to the runtime before it can be
 * used, so buildDailyBonus registers it first where needed.
 */
#include "content/daily_bonus.hpp"

#include "content/coin_offers.hpp"
#include "content/game_links.hpp"
#include "content/menu_style.hpp"
#include "content/ride_hud_parts.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/ui.hpp"
#include "progress/daily_bonus.hpp"
#include "progress/small_rewards.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

using namespace menu_style;
using hud::label;

// The promotional panel: the whole screen dimmed under a card that points
// to the game's store page.
Object& promoPanel(Scene& s) {
    Object& root = s.create(names::kPromoPanel);
    root.add<UiRect>(1280, 720);
    root.add<UiImage>(Color{0, 0, 0, 0.6f});
    // Both buttons below name this root as their target, so "openaddress" and "closee" go to the
    // object that holds the address.
    PromoPanel& promo = root.add<PromoPanel>();
    promo.address = gameLinks().storePage;

    Object& card = uiPanel(s, root, "promocard", {0, 0}, {640, 400});
    card.get<UiImage>()->color = {0.04f, 0.05f, 0.08f, 0.97f};
    card.get<UiImage>()->outlineColor = {1, 0.72f, 0.12f, 0.9f};
    label(s, card, "promotitle", {0, 150}, {580, 46}, "WELCOME BACK, RIDER!", 34, true, kAmber);
    label(s, card, "promotext", {0, 78}, {560, 90},
          "A new day in the garage. Today's wheelie record\nstarts again from zero: go and set it!", 22, false, kWhite);
    Object& strip = uiPanel(s, card, "promostrip", {0, -22}, {560, 80});
    strip.get<UiImage>()->color = kCardFill;
    label(s, strip, "promostriptext", {0, 0}, {520, 64},
          "Like Fifty Drag? A rating in the store\nhelps a small studio a lot.", 20, false, kDim);
    uiButton(s, card, "promoopen", {-130, -136}, {230, 66}, "Open store", &root, "openaddress");
    hud::text(*quietButton(s, card, "promoclose", {130, -136}, {230, 66}, "Close", &root, "closee").child(0)).fontSize =
        28;
    return root;
}

}  // namespace

void registerPromoPanelTemplate(Runtime& rt) { rt.registerTemplate(names::kPromoPanel, promoPanel); }

void buildDailyBonus(Scene& s) {
    // The runtime may already have the template, for instance from an earlier build of the scene;
    // it is then kept instead of being registered twice.
    if (!s.runtime().hasTemplate(names::kPromoPanel)) registerPromoPanelTemplate(s.runtime());
    DailyBonus& daily = s.create(names::kDailyBonus).add<DailyBonus>();
    daily.ridermainos = names::kPromoPanel;
}

}  // namespace fd
