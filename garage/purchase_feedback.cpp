/*
 * Scene helpers for purchases: each finds its object by name and does nothing when the scene lacks
 * it, so callers need no check of their own.
 */
#include "garage/purchase_feedback.hpp"

#include "engine/scene.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"

namespace fd {

void showCoinBalance(Scene& s, int coins) {
    if (auto* t = findOn<UiText>(s, names::kCoinCounter)) t->text = coinText(coins);
}

void playGarageSound(Scene& s, const char* operation) {
    if (Object* o = s.find(names::kEffectsSound)) o->sendMessage(operation);
}

void openCoinShop(Scene& s, const std::string& why) {
    Object* shop = s.find(names::kCoinShop);
    if (!shop) return;
    shop->setLocalPosition({0, 0, 0});
    shop->setLastSibling();  // over the window that asked
    // Searched for below the shop only; without the message the shop still opens.
    if (Object* m = shop->findChild(names::kCoinShopMessage))
        if (auto* t = m->get<UiText>()) t->text = why;
}

std::string shortOfCoinsText(long long price, long long coins) {
    // Both amounts use the coin counter's own text rule, so they read alike.
    return "Not enough coins\nThis costs " + coinText(price) + " coins; you have " + coinText(coins) + ".";
}

}  // namespace fd
