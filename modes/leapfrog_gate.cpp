/*
 * Moves a gate along the road ahead of the moped. findparts runs a second after creation and sets
 * ready; until then, or without a moped, onUpdate does nothing.
 */
#include "modes/leapfrog_gate.hpp"

#include "engine/scene.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"

namespace fd {

bool LeapfrogGate::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"findparts", &LeapfrogGate::findparts}});
}

void LeapfrogGate::onCreated() { object().invokeLater("findparts", 1); }

void LeapfrogGate::findparts() {
    Object* m = scene().find(names::kPlayerMoped);
    moped_ = m ? m->get<BikeControl>() : nullptr;
    Object* t = scene().find(names::kGateRewardText);
    text_ = t ? t->get<UiText>() : nullptr;
    Object* parent = object().parent();
    Object* first = parent ? parent->child(0) : nullptr;
    roadblock = first ? first->child(0) : nullptr;
    ready = 1;
}

void LeapfrogGate::onUpdate(float) {
    if (ready != 1 || !moped_) return;
    Object* parent = object().parent();
    // With the gate at 1000, a moped at 1050 changes nothing; just past 1050 the parent moves and
    // takes the gate along, so the test fails again.
    if (!parent || object().position().x >= moped_->object().position().x - kBehind) return;
    parent->translate({kJump, 0, 0});
    const BikeState& st = moped_->state();
    if (Object* reward = parent->child(1)) reward->setActive(st.wheelieDistance > kGoodRun || st.driftDistance > kGoodRun);
}

}  // namespace fd
