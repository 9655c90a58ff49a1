/*
 * Common part of the 3D colliders: joins and leaves the scene's physics world and records changes
 * to the settings. Bullet is not touched here; changed() flags the collider and marks the world
 * dirty, which leaves the rebuilding to the world.
 */
#include <cmath>

#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

Collider::Collider() : d_(std::make_unique<Detail>()) {}

// The world's destructor clears d_->world, so a collider that outlives its world makes no call
// into it.
Collider::~Collider() {
    if (d_->world) d_->world->removeCollider(*this);
}

void Collider::onCreated() { scene().system<PhysicsWorld>().addCollider(*this); }

void Collider::onRemoved() {
    if (d_->world) d_->world->removeCollider(*this);
}

void Collider::onEnabled() {
    if (d_->world) d_->world->markDirty();
}

void Collider::onDisabled() {
    if (d_->world) d_->world->markDirty();
}

void Collider::changed() {
    // Set even without a world, so that a change made before joining one is not lost.
    d_->rebuild = true;
    if (d_->world) d_->world->markDirty();
}

void Collider::setTrigger(bool on) {
    if (on == trigger_) return;
    trigger_ = on;
    changed();
}

void Collider::setCenter(const Vec3& c) {
    if (!c.finite()) {
        physicsLog(object(), "refused a non-finite collider centre");
        return;
    }
    if (c == center_) return;
    center_ = c;
    changed();
}

void Collider::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        physicsLog(object(), "refused physics layer " + std::to_string(layer) + " (0..31)");
        return;
    }
    layer_ = layer;
}

void Collider::setFriction(float f) {
    if (!(f >= 0) || !std::isfinite(f)) return;
    friction_ = f;
    changed();
}

void Collider::setBounciness(float b) {
    if (!(b >= 0) || !std::isfinite(b)) return;
    bounciness_ = b;
    changed();
}

// An inactive collider reports no body, even if an owner is still recorded.
RigidBody* Collider::attachedBody() const { return d_->active ? d_->owner : nullptr; }

}  // namespace fd
