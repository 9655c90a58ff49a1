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
    if (auto* bike = moped.get<BikeControl>()) {
        bike->setEnabled(true);
        bike->resume();
    }
    if (auto* body = moped.get<RigidBody>()) body->setKinematic(false);
    if (Object* first = moped.child(0)) first->show();
}

}  // namespace fd
