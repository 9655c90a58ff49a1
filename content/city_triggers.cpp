/*
 * Lets the town react to the player's moped. Figures measure their own distance to it, while
 * trigger volumes check whether a contact belongs to it. Objects are looked up by name, and when a
 * name is not found the step is simply skipped.
 */
#include "content/city_triggers.hpp"

#include <cmath>

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"

namespace fd {

bool partOfMoped(const Object* o) {
    for (; o; o = o->parent())
        if (o->name() == names::kPlayerMoped) return true;
    return false;
}

void KnockOver::onPhysicsStep() {
    if (!moped_) {
        // The first step searches at once; after a miss, 50 steps pass before the next search by
        // name.
        if (lookAgain_-- > 0) return;
        lookAgain_ = 50;
        Object* m = scene().find(names::kPlayerMoped);
        moped_ = m ? m->get<BikeControl>() : nullptr;
        if (!moped_) return;
    }
    Object& m = moped_->object();
    const Vec3 d = m.position() - object().position();
    // The pendingRemoval test keeps a figure that is already going from leaving a second rag-doll.
    if (std::fabs(d.y) < 2 && d.x * d.x + d.z * d.z < reach * reach && !object().pendingRemoval()) knock(m);
}

void KnockOver::knock(Object& moped) {
    Vec3 dir = moped.forward();
    dir.y = 0;
    if (dir.length() < 0.01f) dir = {1, 0, 0};
    dir = dir.normalized();
    // The rag-doll's push runs down its own up: lean that up back towards
    // the moped and under the ground, so the push throws it ahead and up.
    const Vec3 up = (dir * -0.8f + Vec3{0, -0.6f, 0}).normalized();
    // For a moped riding along +x, up is (-0.8, -0.6, 0), so the push runs along (0.8, 0.6, 0),
    // and side is (0, 0, 1).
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
