/*
 * Throws a pillion passenger off at its first contact and removes it some time later. onContact
 * moves kerran from 0 to 1 and runs letGo, so later contacts do nothing; from then on
 * onPhysicsStep counts the steps to removal.
 */
#include "modes/town_passenger.hpp"

#include <vector>

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/physics2d.hpp"
#include "state/names.hpp"

namespace fd {

void FallingPassenger::onContact(const Contact&) {
    if (kerran != 0) return;
    kerran = 1;
    letGo();
}

void FallingPassenger::letGo() {
    Scene& s = scene();
    if (Object* bank = s.find(names::kEffectsSound)) bank->sendMessage(names::kPlayRecordSound);
    if (Object* moped = s.find(names::kPlayerMoped)) {
        // The joints are gathered in a separate list first, so removing one does not disturb the
        // walk. Only spring and hinge joints connected to the rider go; the moped's others stay.
        std::vector<Joint2D*> joints;
        moped->getAllInChildren(joints);
        for (Joint2D* j : joints) {
            const bool held = dynamic_cast<SpringJoint2D*>(j) || dynamic_cast<HingeJoint2D*>(j);
            RigidBody2D* other = j->connectedBody();
            if (held && other && other->object().name() == names::kPillionRider) s.removeComponent(j);
        }
    }
    if (auto* body = object().get<RigidBody2D>()) {
        body->setGravityScale(kGravityScale);
        body->setMass(kMass);
    }
    if (Object* wheel = s.find(names::kPillionRearWheel))
        if (auto* body = wheel->get<RigidBody2D>()) body->setMass(kMass);
    Object* ground = s.find(names::kBottom);
    if (!ground) ground = s.find(names::kBottom2);
    if (ground) object().setParent(ground, true);
}

void FallingPassenger::onPhysicsStep() {
    if (kerran != 1) return;
    mytime += 1;
    // With a lifetime of 100 this first holds when the count reaches 101.
    if (mytime > kLifetimeSteps) scene().remove(&object());
}

}  // namespace fd
