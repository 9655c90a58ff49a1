#include "ride/ride_pause.hpp"

#include "engine/object.hpp"
#include "platform/physics.hpp"
#include "ride/bike_control.hpp"

namespace fd {

void holdMopedForPause(Object& moped) {
    if (auto* bike = moped.get<BikeControl>()) {
        bike->pause();
        if (Object* first = moped.child(0)) first->hide();
        bike->setEnabled(false);
    }
    if (auto* body = moped.get<RigidBody>()) body->setKinematic(true);
}

void releaseMopedAfterPause(Object& moped) {
    // The body moves again first, so the moped can take back the speed it
    // had when the pause held it.
    if (auto* body = moped.get<RigidBody>()) body->setKinematic(false);
    if (auto* bike = moped.get<BikeControl>()) {
        bike->setEnabled(true);
        bike->resume();
    }
    if (Object* first = moped.child(0)) first->show();
}

}  // namespace fd
