/*
 * Joins two Box2D bodies with a distance joint that acts as a soft spring, or as a rod when the
 * frequency is zero. The setters check and store a value, then report it through settingsChanged.
 * makeSpring creates the joint and ends in applySpring, which turns the stored values into
 * stiffness and damping.
 */
#include <cfloat>
#include <cmath>

#include "platform/box2d/physics2d_world_impl.hpp"

namespace fd {

void SpringJoint2D::setDistance(float d) {
    if (!accept2D(*this, std::isfinite(d), "a spring distance that is not a number is refused")) return;
    distance_ = d;
    settingsChanged();
}

void SpringJoint2D::setFrequency(float hz) {
    if (!accept2D(*this, std::isfinite(hz) && hz >= 0, "a spring frequency below zero or not a number is refused"))
        return;
    frequency_ = hz;
    settingsChanged();
}

void SpringJoint2D::setDampingRatio(float r) {
    if (!accept2D(*this, std::isfinite(r) && r >= 0, "a damping ratio below zero or not a number is refused")) return;
    dampingRatio_ = r;
    settingsChanged();
}

b2Joint* makeSpring(b2World& world, SpringJoint2D& j, b2Body* a, b2Body* b) {
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    // Body a takes the connected anchor, body b the joint's own; swapping them would attach each
    // end at the wrong point.
    def.localAnchorA = Physics2DWorld::Impl::toB2(j.connectedAnchor());
    def.localAnchorB = Physics2DWorld::Impl::toB2(j.anchor());
    // A negative distance asks for the distance the bodies have now.
    if (j.distance() < 0) j.setDistance((a->GetWorldPoint(def.localAnchorA) - b->GetWorldPoint(def.localAnchorB)).Length());
    // A measured distance has been stored in j by now, so a later build reuses it: anchors at (0,
    // 0) and (3, 4) turn -1 into 5.
    def.length = j.distance();
    auto* joint = static_cast<b2DistanceJoint*>(world.CreateJoint(&def));
    applySpring(j, *joint);
    return joint;
}

void applySpring(const SpringJoint2D& j, b2DistanceJoint& joint) {
    joint.SetLength(j.distance());
    if (j.frequency() <= 0) {
        // No spring: a rigid rod of that length.
        joint.SetMinLength(j.distance());
        joint.SetMaxLength(j.distance());
        joint.SetStiffness(0);
        joint.SetDamping(0);
        return;
    }
    joint.SetMinLength(0);
    joint.SetMaxLength(FLT_MAX);
    float stiffness = 0, damping = 0;
    // The stiffness depends on the masses of both bodies, so the same frequency gives a larger
    // value for heavier ones.
    b2LinearStiffness(stiffness, damping, j.frequency(), j.dampingRatio(), joint.GetBodyA(), joint.GetBodyB());
    joint.SetStiffness(stiffness);
    joint.SetDamping(damping);
    joint.GetBodyB()->SetAwake(true);
}

}  // namespace fd
