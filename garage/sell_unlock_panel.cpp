/*
 * Handles a click on a moped's unlock panel. A moped already unlocked is only saved as the last
 * moped; a locked one is paid for with coins, and a shortfall opens the coin shop instead. Both
 * successful ways end up in enableMenus, which also moves the panel out of view.
 */
#include "garage/sell_unlock_panel.hpp"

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

bool MopedUnlockPanel::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"click", &MopedUnlockPanel::click}});
}

// With withDailyEvent false the daily event button keeps its state; it is not turned off.
void MopedUnlockPanel::enableMenus(bool withDailyEvent) {
    Scene& s = scene();
    setMopedButtonsInteractable(s, true);
    if (withDailyEvent)
        if (auto* b = findOn<UiButton>(s, "dailyeventbutton")) b->interactable = true;
    object().setPosition({9990, 0, 0});
}

void MopedUnlockPanel::click() {
    Scene& s = scene();
    Store& st = runtime().store();
    if (unlocked == 1) {
        keys::lastMoped.set(st, mopo);
        enableMenus(true);
        return;
    }
    // Read before the purchase for the shortfall text, and again after it for the counter. On a
    // shortfall the panel stays put, so the click can be repeated.
    coinsis = keys::coins.get(st);
    if (unlockMoped(st, mopo, prize) == Unlock::ShortOfCoins) {
        openCoinShop(s, shortOfCoinsText(prize, coinsis));
        return;
    }
    paidpart = keys::mopedsBought.get(st);
    coinsis = keys::coins.get(st);
    playGarageSound(s, "soitaosto");
    if (Object* save = s.find(names::kSavePartsButton)) save->sendMessage(names::kLoadOlderParts);
    enableMenus(false);
    showCoinBalance(s, coinsis);
    if (auto* preview = findOn<MopedFigures>(s, names::kOlderPreviewMoped)) preview->calculatepowers();
}

}  // namespace fd
