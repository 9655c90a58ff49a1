#include "content/city_triggers.hpp"

#include <cmath>

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "state/names.hpp"

namespace fd {

bool partOfMoped(const Object* o) {
    for (; o; o = o->parent())
        if (o->name() == names::kPlayerMoped) return true;
    return false;
}

namespace {
Object* mopedOf(Object* o) {
    for (; o; o = o->parent())
        if (o->name() == names::kPlayerMoped) return o;
    return nullptr;
}
}  // namespace

void KnockOver::onTrigger(const Contact& c) {
    Object* moped = mopedOf(c.other);
    if (!moped || object().pendingRemoval()) return;
    Vec3 dir = moped->forward();
    dir.y = 0;
    if (dir.length() < 0.01f) dir = {1, 0, 0};
    dir = dir.normalized();
    // The rag-doll's push runs down its own up: lean that up back towards
    // the moped and under the ground, so the push throws it ahead and up.
    const Vec3 up = (dir * -0.8f + Vec3{0, -0.6f, 0}).normalized();
    const Vec3 side = cross(up, dir).normalized();
    Scene& s = scene();
    s.instantiate(ragdoll, object().position() + Vec3{0, 0.9f, 0}, Quat::lookRotation(side, up));
    s.remove(&object());
}

void TriggerSend::onTrigger(const Contact& c) {
    if (!partOfMoped(c.other)) return;
    if (Object* t = scene().find(target)) t->sendMessage(operation);
}

void FollowSpawn::onStart() {
    if (Object* spawn = scene().find(names::kSpawnPlace)) object().setPosition(spawn->position());
}

}  // namespace fd
