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

void Checkpoint::onTrigger(const Contact& c) {
    if (!isPartOfPlayerMoped(c.other)) return;
    const double now = scene().time();
    if (now - lastHit_ < kSamePass) return;
    lastHit_ = now;
    hitnow();
}

void Checkpoint::hitnow() {
    Object* laps = scene().find(names::kTimeAttack);
    if (!laps) return;
    laps->sendMessage(isgoal == 1 ? "startrace" : "checkpointnow");
}

}  // namespace fd
