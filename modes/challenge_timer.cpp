/*
 * Shortens the starting time once by the saved world code, then counts it down by a repeating
 * named call that updates the text and finally messages the rider.
 */
#include "modes/challenge_timer.hpp"

#include <string>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {

// From 20 seconds, code 415 leaves 20, codes 416 to 430 leave 16 and 431 leaves 14.
int challengeSeconds(int timer, int worldCode) {
    if (worldCode >= 416) timer -= 4;
    if (worldCode > 430) timer -= 2;
    return timer;
}

bool ChallengeTimer::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"clock", &ChallengeTimer::clock}});
}

void ChallengeTimer::onCreated() {
    Object* t = scene().find(names::kLapTime);
    text_ = t ? t->get<UiText>() : nullptr;
    timer = challengeSeconds(timer, keys::worldCode.get(runtime().store()));
    object().invokeRepeating("clock", 1, 1);
}

void ChallengeTimer::clock() {
    // The repeating call goes on after zero; this return keeps the fall from being sent again.
    if (timer <= 0) return;
    --timer;
    if (text_) text_->text = std::to_string(timer) + " S.";
    if (timer == 0)
        if (Object* rider = scene().find(names::kRider)) rider->sendMessage(names::kRiderFalls);
}

}  // namespace fd
