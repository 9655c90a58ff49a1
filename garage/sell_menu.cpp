/*
 * A sale in two steps: checkprize reads the figures on the garage copy and keeps the offer in
 * mopedworth, and sellbike pays that kept offer without working it out again. So checkprize has to
 * run for the moped in use before sellbike does, which openSellMenu sees to. The store changes
 * first, then the counter, the garage copy, the buttons and the window follow.
 */
#include "garage/sell_menu.hpp"

#include <string>

#include "engine/runtime.hpp"
#include "garage/moped_figures.hpp"
#include "garage/purchase_feedback.hpp"
#include "garage/showroom.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/sale.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

constexpr Vec3 kWindowAway{9990, 150, 0};
constexpr const char* kSellButton = "sellnowbutton";
constexpr const char* kOfferText = "sellprizeinfo";

// The garage copy of the moped in use, unless it is on its way out.
Object* garageCopy(Scene& s) {
    Object* o = s.find(names::kGarageMoped);
    return o && !o->pendingRemoval() ? o : nullptr;
}

}  // namespace

bool SellMenu::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"checkprize", &SellMenu::checkprize}, {"sellbike", &SellMenu::sellbike}});
}

void SellMenu::checkprize() {
    Object* copy = garageCopy(scene());
    const MopedFigures* entry = copy ? copy->get<MopedFigures>() : nullptr;
    // Figures with mopo 0 count as no moped. The return comes before any change, so an earlier
    // offer and its text remain.
    if (!entry || entry->mopo == 0) return;
    mopo = entry->mopo;
    if (auto* b = findOn<UiButton>(scene(), kSellButton)) b->interactable = true;
    mopedworth = saleOffer(entry->prize);
    if (auto* t = findOn<UiText>(scene(), kOfferText))
        t->text = "Sell your\n" + entry->namee + "\nfor " + std::to_string(mopedworth) + "?";
}

void SellMenu::sellbike() {
    Scene& s = scene();
    Store& st = runtime().store();
    // A second press, or a press after the moped left by another way, has
    // nothing to sell: it must not pay again.
    if (keys::mopedInUse.get(st) <= 0) return;
    // Returns the balance after the sale, which the counter shows next.
    coins = sellMopedInUse(st, mopedworth);
    showCoinBalance(s, coins);
    // garageCopy passes over a copy already on its way out, so it is not removed twice.
    if (Object* copy = garageCopy(s)) s.remove(copy);
    setMopedButtonsInteractable(s, false);
    if (auto* b = findOn<UiButton>(s, kSellButton)) b->interactable = false;
    // The component sits on the window itself, so this closes it at the same place as
    // closeSellMenu.
    object().setLocalPosition(kWindowAway);
    if (auto* room = findOn<Showroom>(s, names::kRenderPlace)) room->showGarageHint();
}

void openSellMenu(Scene& s) {
    Object* menu = s.find(names::kSellMenu);
    if (!menu) return;
    menu->setLocalPosition({0, 0, 0});
    menu->setLastSibling();
    // The offer is worked out anew at each opening, since another moped may have come into use in
    // between.
    if (auto* sell = menu->get<SellMenu>()) sell->checkprize();
}

void closeSellMenu(Scene& s) {
    if (Object* menu = s.find(names::kSellMenu)) menu->setLocalPosition(kWindowAway);
}

}  // namespace fd
