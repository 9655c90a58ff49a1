/*
 * Both helpers look up their object by name on each call and do nothing when the scene lacks it.
 */
#include "progress/garage_feedback.hpp"

#include "engine/scene.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"

namespace fd {

void showBalance(Scene& scene, int coins) {
    if (Object* o = scene.find(names::kCoinCounter))
        if (auto* t = o->get<UiText>()) t->text = coinText(coins);
}

void playTill(Scene& scene) {
    if (Object* o = scene.find(names::kEffectsSound)) o->sendMessage(names::kPlayPurchase);
}

}  // namespace fd
