/*
 * Turns trigger contacts by the player's moped into single passes and reports each to the time
 * attack object as a message chosen by isgoal.
 */
#include "modes/checkpoint.hpp"

#include "engine/scene.hpp"
#include "state/names.hpp"

namespace fd {

bool isPartOfPlayerMoped(const Object* o) {
    for (; o; o = o->parent())
        if (o->name() == names::kPlayerMoped) return true;
    return false;
}

bool Checkpoint::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"hitnow", &Checkpoint::hitnow}});
}

bool PlayerPasses::counts(const Contact& c, double now) {
    // Only a counted hit moves last_: hits at 10.0, 10.6 and 11.1 s count the first and the third.
    if (!isPartOfPlayerMoped(c.other) || now - last_ < kSamePass) return false;
    last_ = now;
    return true;
}

void Checkpoint::onTrigger(const Contact& c) {
    if (passes_.counts(c, scene().time())) hitnow();
}

void Checkpoint::hitnow() {
    Object* laps = scene().find(names::kTimeAttack);
    if (!laps) return;
    laps->sendMessage(isgoal == 1 ? "startrace" : "checkpointnow");
}

}  // namespace fd
