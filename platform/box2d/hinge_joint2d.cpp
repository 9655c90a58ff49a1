/*
 * Keeps a hinge's limits and motor on the component in degrees and turns them into a Box2D
 * revolute joint, which works in radians. An accepted change goes at once to the live joint
 * through settingsChanged(); without one it waits until makeHinge() builds the joint and applies
 * everything stored.
 */
#include <cmath>

#include "platform/box2d/physics2d_world_impl.hpp"

namespace fd {

// Equal limits pass and lock the angle; a refused call leaves the earlier limits in force.
void HingeJoint2D::setLimits(float lowerDeg, float upperDeg) {
    if (!accept2D(*this, std::isfinite(lowerDeg) && std::isfinite(upperDeg) && lowerDeg <= upperDeg,
                  "hinge limits that are not numbers or not in order are refused"))
        return;
    useLimits_ = true;
    lower_ = lowerDeg;
    upper_ = upperDeg;
    settingsChanged();
}

void HingeJoint2D::clearLimits() {
    useLimits_ = false;
    settingsChanged();
}

void HingeJoint2D::setMotor(float speed, float maxTorque) {
    if (!accept2D(*this, std::isfinite(speed) && std::isfinite(maxTorque) && maxTorque >= 0,
                  "a hinge motor that is not a number or has a torque below zero is refused"))
        return;
    useMotor_ = true;
    motorSpeed_ = speed;
    maxTorque_ = maxTorque;
    settingsChanged();
}

void HingeJoint2D::clearMotor() {
    useMotor_ = false;
    settingsChanged();
}

// The angle is the own body's turn against the connected one, less the reference angle, so it
// reads 0 at the pose where the joint was settled.
float HingeJoint2D::jointAngle() const {
    if (!record() || !record()->joint) return 0;
    return static_cast<const b2RevoluteJoint*>(record()->joint)->GetJointAngle() * kRadToDeg;
}

float HingeJoint2D::jointSpeed() const {
    if (!record() || !record()->joint) return 0;
    return static_cast<const b2RevoluteJoint*>(record()->joint)->GetJointSpeed() * kRadToDeg;
}

b2Joint* makeHinge(b2World& world, HingeJoint2D& j, const Joint2DRecord& rec, b2Body* a, b2Body* b) {
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    // Body A is the connected one, so it takes the connected anchor.
    def.localAnchorA = Physics2DWorld::Impl::toB2(j.connectedAnchor());
    def.localAnchorB = Physics2DWorld::Impl::toB2(j.anchor());
    def.referenceAngle = rec.referenceAngle;
    auto* joint = static_cast<b2RevoluteJoint*>(world.CreateJoint(&def));
    applyHinge(j, *joint);
    return joint;
}

void applyHinge(const HingeJoint2D& j, b2RevoluteJoint& joint) {
    joint.SetLimits(j.lowerAngle() * kDegToRad, j.upperAngle() * kDegToRad);
    joint.EnableLimit(j.useLimits());
    joint.SetMotorSpeed(j.motorSpeed() * kDegToRad);
    joint.SetMaxMotorTorque(j.maxMotorTorque());
    joint.EnableMotor(j.useMotor());
    // A sleeping body would not answer to a new motor or limit.
    joint.GetBodyB()->SetAwake(true);
}

}  // namespace fd
