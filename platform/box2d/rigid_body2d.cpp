/*
 * Keeps the settings and velocities of a 2D rigid body and forwards them to its Box2D body when
 * there is one. onCreated gets a record from the scene's 2D world and onRemoved hands it back; the
 * record or its body can be null, so Box2D is reached only after a null check. The numeric setters
 * refuse bad input before they store anything, then push the settings through the world, flag the
 * mass as dirty or write straight to the body. Angles are degrees on this side and radians in
 * Box2D.
 */
#include <cmath>

#include "engine/object.hpp"
#include "platform/box2d/physics2d_world_impl.hpp"

namespace fd {

namespace {

b2Body* liveBody(const Body2DRecord* rec) { return rec ? rec->body : nullptr; }

bool finite2(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

RigidBody2D::RigidBody2D(Body2DType type) : type_(type) {}

RigidBody2D::~RigidBody2D() = default;

void RigidBody2D::onCreated() { rec_ = scene().system<Physics2DWorld>().impl().addBody(*this); }

void RigidBody2D::onRemoved() {
    if (!rec_) return;
    Body2DRecord* rec = rec_;
    // Cleared before the world is called, so that code reading this component during the removal
    // finds no record, and a second call returns at once.
    rec_ = nullptr;
    scene().system<Physics2DWorld>().impl().removeBody(rec);
}

namespace {
// Without a body nothing is pushed; the new value simply stays in the component's field.
void settingsChanged(RigidBody2D& rb) {
    if (rb.record() && rb.record()->body) rb.scene().system<Physics2DWorld>().impl().applyBodySettings(*rb.record());
}
}  // namespace

void RigidBody2D::setBodyType(Body2DType type) {
    type_ = type;
    settingsChanged(*this);
}

void RigidBody2D::setGravityScale(float s) {
    if (!accept2D(*this, std::isfinite(s), "a gravity scale that is not a number is refused")) return;
    gravityScale_ = s;
    settingsChanged(*this);
}

void RigidBody2D::setMass(float m) {
    if (!accept2D(*this, std::isfinite(m) && m > 0, "a mass of zero, below zero or not a number is refused"))
        return;
    mass_ = m;
    // Only a flag on the record: this call itself hands no mass to Box2D.
    if (rec_) rec_->massDirty = true;
}

void RigidBody2D::setFixedRotation(bool on) {
    fixedRotation_ = on;
    settingsChanged(*this);
    // Locking rotation changes the body's rotational inertia in Box2D, so the mass is flagged as
    // well as the settings pushed.
    if (rec_) rec_->massDirty = true;
}

void RigidBody2D::setLinearDamping(float d) {
    if (!accept2D(*this, std::isfinite(d) && d >= 0, "a damping below zero or not a number is refused")) return;
    linearDamping_ = d;
    settingsChanged(*this);
}

Vec2 RigidBody2D::velocity() const {
    // The simulated value wins over velocity_, which holds what was last set and does not follow
    // the simulation.
    if (b2Body* b = liveBody(rec_)) return Physics2DWorld::Impl::fromB2(b->GetLinearVelocity());
    return velocity_;
}

void RigidBody2D::setVelocity(Vec2 v) {
    if (!accept2D(*this, finite2(v), "a velocity that is not a number is refused")) return;
    velocity_ = v;
    if (b2Body* b = liveBody(rec_)) b->SetLinearVelocity(Physics2DWorld::Impl::toB2(v));
}

float RigidBody2D::angularVelocity() const {
    // A body turning at pi radians per second reads as 180.
    if (b2Body* b = liveBody(rec_)) return b->GetAngularVelocity() * kRadToDeg;
    return angularVelocity_;
}

void RigidBody2D::setAngularVelocity(float w) {
    if (!accept2D(*this, std::isfinite(w), "an angular velocity that is not a number is refused")) return;
    angularVelocity_ = w;
    if (b2Body* b = liveBody(rec_)) b->SetAngularVelocity(w * kDegToRad);
}

void RigidBody2D::addForce(Vec2 f) {
    if (!accept2D(*this, finite2(f), "a force that is not a number is refused")) return;
    // Without a body the force is dropped, not saved for later. The true wakes a sleeping body,
    // which would otherwise ignore it.
    if (b2Body* b = liveBody(rec_)) b->ApplyForceToCenter(Physics2DWorld::Impl::toB2(f), true);
}

void RigidBody2D::addImpulse(Vec2 impulse) {
    if (!accept2D(*this, finite2(impulse), "an impulse that is not a number is refused")) return;
    // An impulse changes the velocity at once, where a force acts over the next step.
    if (b2Body* b = liveBody(rec_)) b->ApplyLinearImpulseToCenter(Physics2DWorld::Impl::toB2(impulse), true);
}

void RigidBody2D::addTorque(float torque) {
    if (!accept2D(*this, std::isfinite(torque), "a torque that is not a number is refused")) return;
    if (b2Body* b = liveBody(rec_)) b->ApplyTorque(torque, true);
}

Vec2 RigidBody2D::position() const {
    if (b2Body* b = liveBody(rec_)) return Physics2DWorld::Impl::fromB2(b->GetPosition());
    // With no body yet, the object's own position is mapped onto the physics plane.
    return scene().system<Physics2DWorld>().toPlane(object().position());
}

float RigidBody2D::angle() const {
    if (b2Body* b = liveBody(rec_)) return b->GetAngle() * kRadToDeg;
    return scene().system<Physics2DWorld>().angleOf(object().rotation());
}

}  // namespace fd
