// Joints between two bodies (or a body and the world): made once both
// bodies are in the world, dropped when either leaves or is rebuilt.
#include <algorithm>

#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

// An axis that normalizes to zero has no direction to turn about, so x is used instead.
Joint::Joint(RigidBody* connected, const Vec3& anchor, const Vec3& axis)
    : connected_(connected), anchor_(anchor), axis_(axis.normalized() == Vec3{} ? Vec3{1, 0, 0} : axis.normalized()),
      d_(std::make_unique<Detail>()) {}

Joint::~Joint() {
    if (d_->world) d_->world->removeJoint(*this);
}

void Joint::onCreated() { scene().system<PhysicsWorld>().addJoint(*this); }

void Joint::onRemoved() {
    if (d_->world) d_->world->removeJoint(*this);
}

// Drops the constraint but keeps the joint registered, so that buildJoint can make it again from
// the current settings.
void Joint::remake() {
    if (!d_->world) return;
    dropJoint(*d_->world, *this);
    d_->world->markDirty();
}

namespace {

bool ready(const RigidBody* b) { return b && b->detail().rb && b->detail().inWorld; }

// A frame at the joint's anchor whose x axis is `axis`, both in world space.
btTransform worldFrame(const Object& o, const Vec3& anchor, const Vec3& axis) {
    btVector3 x = toBt(o.rotation() * axis).normalized();
    btVector3 y, z;
    btPlaneSpace1(x, y, z);
    // btPlaneSpace1 fills in two axes at right angles to x. The matrix constructor takes its
    // values row by row, so the three axes end up as columns.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, toBt(o.transformPoint(anchor)));
}

std::unique_ptr<btTypedConstraint> makeHinge(const HingeJoint& h, btRigidBody& a, btRigidBody* b) {
    // Bullet's hinge turns about its frame's z axis: turn x onto z.
    btTransform w = worldFrame(h.object(), h.anchor(), h.axis()) * btTransform(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI));
    // Bullet wants the frame relative to each body. Both are derived from the one world frame, so
    // the bodies' poses at this moment become the joint's rest pose.
    btTransform fa = a.getWorldTransform().inverse() * w;
    std::unique_ptr<btHingeConstraint> hinge;
    if (b)
        hinge = std::make_unique<btHingeConstraint>(a, *b, fa, b->getWorldTransform().inverse() * w);
    else
        hinge = std::make_unique<btHingeConstraint>(a, fa);
    if (h.useLimits()) hinge->setLimit(h.minAngle() * kDegToRad, h.maxAngle() * kDegToRad);
    return hinge;
}

std::unique_ptr<btTypedConstraint> makeCone(const ConeJoint& c, btRigidBody& a, btRigidBody* b) {
    btTransform w = worldFrame(c.object(), c.anchor(), c.axis());
    btTransform fa = a.getWorldTransform().inverse() * w;
    // With both limits at 180 or more nothing restricts the rotation, so a plain ball joint does.
    if (c.swingLimit() >= 180 && c.twistLimit() >= 180) {
        if (b)
            return std::make_unique<btPoint2PointConstraint>(a, *b, fa.getOrigin(), (b->getWorldTransform().inverse() * w).getOrigin());
        return std::make_unique<btPoint2PointConstraint>(a, fa.getOrigin());
    }
    std::unique_ptr<btConeTwistConstraint> cone;
    if (b)
        cone = std::make_unique<btConeTwistConstraint>(a, *b, fa, b->getWorldTransform().inverse() * w);
    else
        cone = std::make_unique<btConeTwistConstraint>(a, fa);
    // One limit may still be 180 or more here: a swing of 200 with a twist of 30 becomes 179 and
    // 30.
    float swing = std::min(c.swingLimit(), 179.0f) * kDegToRad;
    float twist = std::min(c.twistLimit(), 179.0f) * kDegToRad;
    cone->setLimit(swing, swing, twist);
    return cone;
}

}  // namespace

bool jointUses(const Joint& joint, const RigidBody& body) {
    return joint.connectedBody() == &body || joint.object().get<RigidBody>() == &body;
}

void dropJoint(PhysicsWorld& world, Joint& joint) {
    auto& d = joint.detail();
    // Bullet's world holds a plain pointer to the constraint, so it must be taken out before reset
    // destroys it.
    if (d.constraint) world.impl().world.removeConstraint(d.constraint.get());
    d.constraint.reset();
}

// Does nothing if the constraint exists already. When a body is not ready it returns without a
// report and leaves the joint unbuilt, so a later call can try again.
void buildJoint(PhysicsWorld& world, Joint& joint) {
    auto& d = joint.detail();
    if (d.constraint || d.broken || !joint.live()) return;
    RigidBody* own = joint.object().get<RigidBody>();
    if (!own) {
        // Logged once per joint, as the flag stays set across repeated attempts.
        if (!d.reported) physicsLog(joint.object(), "a joint needs a rigid body on its own object");
        d.reported = true;
        return;
    }
    RigidBody* other = joint.connectedBody();
    if (!ready(own) || (other && !ready(other))) return;
    btRigidBody& a = *own->detail().rb;
    btRigidBody* b = other ? other->detail().rb.get() : nullptr;
    // Whatever is not a hinge is cast to ConeJoint unchecked, so a new kind of joint needs its own
    // branch before this else.
    if (auto* h = dynamic_cast<HingeJoint*>(&joint))
        d.constraint = makeHinge(*h, a, b);
    else
        d.constraint = makeCone(static_cast<ConeJoint&>(joint), a, b);
    // The true turns off collisions between the two joined bodies.
    world.impl().world.addConstraint(d.constraint.get(), true);
}

void PhysicsWorld::addJoint(Joint& joint) {
    auto& d = joint.detail();
    if (d.world) return;
    d.world = this;
    impl_->joints.push_back(&joint);
    dirty_ = true;
}

void PhysicsWorld::removeJoint(Joint& joint) {
    auto& d = joint.detail();
    if (d.world != this) return;
    dropJoint(*this, joint);
    auto& js = impl_->joints;
    js.erase(std::remove(js.begin(), js.end(), &joint), js.end());
    // Clearing this makes a second removal harmless: after onRemoved the destructor finds no world
    // and skips the call.
    d.world = nullptr;
}

}  // namespace fd
