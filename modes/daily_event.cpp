/*
 * Picks one child object at random as the ride's variant, then counts time down in physics steps
 * until it messages the rider and removes its own object.
 */
#include "modes/daily_event.hpp"

#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"

namespace fd {

void DailyEvent::onCreated() {
    Object* t = scene().find(names::kLapTime);
    text_ = t ? t->get<UiText>() : nullptr;
    // The upper bound is excluded, giving 0 to 3, which are also the indices of the variant
    // children.
    variant = runtime().random().rangeExclusive(0, kVariants);
    for (int i = 0; i < kVariants; ++i)
        if (Object* c = object().child(static_cast<size_t>(i))) c->setActive(false);
    if (Object* c = object().child(static_cast<size_t>(variant))) c->setActive(true);
}

void DailyEvent::onPhysicsStep() {
    timeLeft -= Time::kPhysicsStep;
    if (text_) text_->text = formatNumber(timeLeft, "#.#") + " S. time left";
    // The ride ends as the time drops below 1, not at 0.
    if (timeLeft < 1) {
        if (Object* rider = scene().find(names::kRider)) rider->sendMessage(names::kRiderFalls);
        scene().remove(&object());
    }
}

}  // namespace fd
