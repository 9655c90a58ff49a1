// Keeping the Bullet side current: colliders become shapes (a compound
// child of their body, or their own static or trigger object), bodies are
// (re)built when their shapes, mass or flags change, joints follow their
// bodies.
#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

namespace {

constexpr float kPi = 3.14159265358979f;

// The nearest body up the parent chain, starting at the object itself, decides alone. If that body
// is not in a world or not live the result is null and no body further up is tried, so the
// collider then stands on its own.
RigidBody* findOwner(const Object& o) {
    for (const Object* p = &o; p; p = p->parent()) {
        if (auto* b = p->get<RigidBody>()) return b->detail().world && b->live() ? b : nullptr;
    }
    return nullptr;
}

float absMax(const Vec3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

// The collider's shape in its object's frame, scaled by the object's scale.
std::unique_ptr<btCollisionShape> makeShape(Collider& c, Collider::Detail& d, bool onBody) {
    const ColliderShape s = c.shape();
    const Vec3 scale = c.object().lossyScale();
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 h = scaleEach(s.size, scale) * 0.5f;
            // A mirrored scale gives negative extents, hence the absolute values. The floor keeps
            // a box flattened to zero thickness solid, and the volume below above zero.
            btVector3 half(std::max(std::fabs(h.x), 1e-3f), std::max(std::fabs(h.y), 1e-3f), std::max(std::fabs(h.z), 1e-3f));
            d.volume = 8 * half.x() * half.y() * half.z();
            auto box = std::make_unique<btBoxShape>(half);
            // Thin boxes get a margin below 0.04: a smallest half extent of 0.1 gives 0.02, and
            // from 0.2 upwards the cap of 0.04 holds.
            box->setMargin(std::min(0.04f, 0.2f * half[half.minAxis()]));
            return box;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis of the scale counts: radius 0.5
            // under scale (1, 2, 3) becomes 1.5.
            float r = std::max(s.radius * absMax(scale), 1e-3f);
            d.volume = 4.0f / 3.0f * kPi * r * r * r;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            float sa[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
            int a = s.axis;
            // The two axes across the capsule share one radius, so the larger of their scales is
            // taken; the scale along the axis only affects the height.
            float radial = std::max(sa[(a + 1) % 3], sa[(a + 2) % 3]);
            float r = std::max(s.radius * radial, 1e-3f);
            // The height runs from tip to tip, while Bullet wants only the cylinder between the
            // caps: height 2 with radius 0.5 leaves 1. When the caps alone are taller than the
            // height the cylinder is 0 and the shape is a sphere.
            float cyl = std::max(s.height * sa[a] - 2 * r, 0.0f);
            d.volume = kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
            if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
        case ColliderShape::Kind::Mesh: {
            // The vertices and indices are kept in the collider's detail because Bullet's triangle
            // array points into them instead of copying. They must stay unchanged for as long as
            // the mesh shape lives, so the old shape has to be gone before this runs.
            d.meshVerts.clear();
            for (const Vec3& v : *s.vertices) d.meshVerts.push_back(toBt(scaleEach(v, scale)));
            d.meshTris = *s.triangles;
            btVector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
            for (const auto& v : d.meshVerts) {
                lo.setMin(v);
                hi.setMax(v);
            }
            btVector3 ext = hi - lo;
            // This is the volume of the bounding box, not of the mesh. It only weighs the shape
            // against its siblings for the centre of mass, and the floors keep a flat mesh from
            // counting as nothing.
            d.volume = std::max(ext.x(), 1e-3f) * std::max(ext.y(), 1e-3f) * std::max(ext.z(), 1e-3f);
            // Bullet's triangle mesh shape is meant for objects that don't move dynamically, so a
            // mesh that is part of a body becomes its convex hull and loses its hollows. The
            // bounds are worked out once, after the last point.
            if (onBody) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const auto& v : d.meshVerts) hull->addPoint(v, false);
                hull->recalcLocalAabb();
                return hull;
            }
            d.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(d.meshTris.size() / 3), d.meshTris.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(d.meshVerts.size()), const_cast<btScalar*>(&d.meshVerts[0].x()),
                static_cast<int>(sizeof(btVector3)));
            return std::make_unique<btBvhTriangleMeshShape>(d.meshArray.get(), true);
        }
    }
    return nullptr;
}

void ownPose(const Collider& c, Vec3& pos, Quat& rot) {
    pos = c.object().transformPoint(c.center());
    rot = c.object().rotation();
}

// The pose is in the body's frame but in world units: the body's scale is not divided out, since
// the shapes already carry their scale. On the body's own object the rotations cancel, which
// leaves just the scaled centre.
void relativePose(const Collider& c, const RigidBody& b, Vec3& pos, Quat& rot) {
    if (&c.object() == &b.object()) {
        pos = scaleEach(c.object().lossyScale(), c.center());
        rot = Quat{};
        return;
    }
    Quat br = b.object().rotation();
    Quat inv = br.inverse();
    pos = inv * (c.object().transformPoint(c.center()) - b.object().position());
    rot = (inv * c.object().rotation()).normalized();
}

// The world holds a bare pointer to the object, so it must be taken out before it is freed.
void dropOwnObject(btDiscreteDynamicsWorld& world, Collider::Detail& d) {
    if (d.object) world.removeCollisionObject(d.object.get());
    d.object.reset();
}

// Needs the collider's shape to be made and any earlier object to be dropped. Pose, flags and
// shape are set before the object is added, because adding it works out its bounds from them.
void buildOwnObject(btDiscreteDynamicsWorld& world, Collider& c, Collider::Detail& d) {
    d.object = std::make_unique<btCollisionObject>();
    d.object->setCollisionShape(d.shape.get());
    ownPose(c, d.worldPos, d.worldRot);
    d.object->setWorldTransform(toBt(d.worldPos, d.worldRot));
    d.object->setFriction(c.friction());
    d.object->setRestitution(c.bounciness());
    // With no body in the handle, a hit leads straight to this collider. A trigger carried by a
    // body is still traced to that body through the collider's owner, so a ray that ignores the
    // body ignores the trigger too.
    d.handle.body = nullptr;
    d.handle.collider = &c;
    d.object->setUserPointer(&d.handle);
    int group, mask;
    if (c.isTrigger()) {
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // A trigger carried by a body moves with it: kinematic and awake.
        flags |= d.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        d.object->setCollisionFlags(flags);
        d.object->setActivationState(d.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        group = kGroupTrigger;
        mask = kGroupAll;
    } else {
        d.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        d.object->setActivationState(ISLAND_SLEEPING);
        group = kGroupStatic;
        // Static objects never move against each other, so pairs of them are kept out of the
        // broadphase.
        mask = kGroupAll & ~kGroupStatic;
    }
    world.addCollisionObject(d.object.get(), group, mask);
}

// Takes the body out of the world, works out its centre of mass, shape and inertia anew, and puts
// it back with its motion kept. Joints must have let go of it before, and each collider passed in
// must already have its shape and volume, as sync sees to.
void rebuildBody(PhysicsWorld::Impl& im, RigidBody& b, const std::vector<Collider*>& shapes) {
    auto& d = b.detail();
    Object& o = b.object();
    Vec3 v = d.vel, w = d.angVel;
    Vec3 oldCom{};
    bool had = d.rb && d.inWorld;
    if (had) {
        v = toFd(d.rb->getLinearVelocity());
        w = toFd(d.rb->getAngularVelocity());
        oldCom = toFd(d.rb->getCenterOfMassPosition());
        im.world.removeRigidBody(d.rb.get());
        d.inWorld = false;
    }
    d.rebuild = false;
    // A body that is switched off stays out of the world. Its velocities are stored, so the
    // rebuild that follows when it comes back starts from them.
    if (!b.live()) {
        d.vel = v;
        d.angVel = w;
        return;
    }
    // Centre of mass: set by game code, or where the shapes' volume is.
    d.shapes = shapes;
    Vec3 com{};
    if (b.centreOfMassSet()) {
        com = b.centreOfMass();
    } else {
        // The mean of the shapes' places weighted by volume: volumes 1 at x = 0 and 3 at x = 2
        // give 6 / 4 = 1.5. Without shapes the centre stays at the object's origin.
        float vol = 0;
        for (Collider* c : shapes) {
            auto& cd = c->detail();
            relativePose(*c, b, cd.relPos, cd.relRot);
            com += cd.relPos * cd.volume;
            vol += cd.volume;
        }
        if (vol > 0) com = com / vol;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
    // A Bullet body has one friction and one restitution for all its shapes, so the first shape's
    // values stand for the whole.
    float friction = shapes.empty() ? 0.6f : shapes.front()->friction();
    float bounce = shapes.empty() ? 0.0f : shapes.front()->bounciness();
    for (size_t i = 0; i < shapes.size(); ++i) {
        auto& cd = shapes[i]->detail();
        // Worked out again because the loop above is skipped when game code set the centre of
        // mass. Bullet puts a body's origin at its centre of mass, so children are placed relative
        // to it, while relPos stays relative to the object.
        relativePose(*shapes[i], b, cd.relPos, cd.relRot);
        compound->addChildShape(toBt(cd.relPos - com, cd.relRot), cd.shape.get());
        // The index must match the collider's place in d.shapes, since colliderOf turns a child
        // index from Bullet back into a collider through that list.
        cd.childIndex = static_cast<int>(i);
    }
    const float mass = b.mass();
    btVector3 inertia(0, 0, 0);
    // One shape sitting on the centre of mass needs no compound around it
    // (a box against a box is much cheaper than two compounds).
    btCollisionShape* use = compound.get();
    if (shapes.size() == 1) {
        const auto& cd = shapes.front()->detail();
        const Vec3 off = cd.relPos - com;
        // A quaternion and its negative are the same rotation, so w near 1 or -1 both mean
        // unrotated. When the centre of mass was worked out from this one shape the offset is
        // practically nil and the rotation decides.
        const bool centred = off.length() < 1e-6f && std::fabs(std::fabs(cd.relRot.w) - 1) < 1e-7f;
        if (centred) use = cd.shape.get();
    }
    if (!shapes.empty()) use->calculateLocalInertia(mass, inertia);
    // A body without shapes (or a flat one) still turns like a small ball.
    const float minI = 0.01f * mass;
    // The floor equals the inertia of a solid ball about 0.16 in radius, as 0.4 * 0.16 * 0.16 is
    // roughly 0.01. A zero inertia would make Bullet treat the body as unable to turn about that
    // axis.
    inertia.setMax(btVector3(minI, minI, minI));
    if (!d.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, use, inertia);
        d.rb = std::make_unique<btRigidBody>(info);
    } else {
        d.rb->setCollisionShape(use);
    }
    // The old compound is freed only here, after the body has been pointed at its new shape. A
    // compound that is not needed ends with this function; it does not own the children, so they
    // survive it.
    if (use == compound.get())
        d.compound = std::move(compound);
    else
        d.compound.reset();
    btRigidBody& rb = *d.rb;
    d.handle.body = &b;
    d.handle.collider = nullptr;
    rb.setUserPointer(&d.handle);
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setMassProps(b.kinematic() ? 0 : mass, b.kinematic() ? btVector3(0, 0, 0) : inertia);
    rb.setDamping(0, 0);
    rb.setFriction(friction);
    rb.setRestitution(bounce);
    const unsigned c = b.constraints();
    rb.setLinearFactor(btVector3(c & Freeze::PositionX ? 0 : 1, c & Freeze::PositionY ? 0 : 1, c & Freeze::PositionZ ? 0 : 1));
    rb.setAngularFactor(btVector3(c & Freeze::RotationX ? 0 : 1, c & Freeze::RotationY ? 0 : 1, c & Freeze::RotationZ ? 0 : 1));
    Vec3 p = o.position();
    Quat r = o.rotation();
    // Bullet is given the pose of the centre of mass, not of the object. The interpolation pose is
    // set to match, so the jump is not taken for motion.
    btTransform t = toBt(p + r * com, r);
    rb.setCenterOfMassTransform(t);
    rb.setInterpolationWorldTransform(t);
    if (b.useGravity())
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.kinematic()) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
        v = w = Vec3{};
    } else {
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
        // The velocity belongs to the centre of mass, so when that point shifts on a turning body
        // the velocity there differs. Turning at 2 about z with the centre moved 0.5 along x adds
        // 1 along y. Without this the body would change its motion just because a shape was added.
        if (had) v = v + cross(w, (p + r * com) - oldCom);
    }
    im.world.addRigidBody(&rb, b.kinematic() ? kGroupKinematic : kGroupDynamic, kGroupAll);
    // Adding the body applies the world's gravity only if the flag allows it, but does not clear
    // what a reused body still holds from an earlier time in the world.
    if (!b.useGravity()) rb.setGravity(btVector3(0, 0, 0));
    rb.updateInertiaTensor();
    // The factors are 0 on frozen axes, so velocity carried over from before an axis was frozen is
    // removed.
    rb.setLinearVelocity(toBt(v) * rb.getLinearFactor());
    rb.setAngularVelocity(toBt(w) * rb.getAngularFactor());
    d.appliedCom = com;
    d.lastPos = d.lastGoodPos = p;
    d.lastRot = d.lastGoodRot = r;
    d.inWorld = true;
}

}  // namespace

RigidBody* PhysicsWorld::Impl::ownerOf(const PhysicsHandle& h) {
    if (h.body) return h.body;
    return h.collider ? h.collider->detail().owner : nullptr;
}

// An object of its own names its collider directly. For a body the child index picks the shape; a
// body whose single shape is used without a compound reports no child, so the only shape is the
// answer. With several shapes and no valid index the result is null.
Collider* PhysicsWorld::Impl::colliderOf(const btCollisionObject* o, int childIndex) {
    const PhysicsHandle* h = handleOf(o);
    if (!h) return nullptr;
    if (h->collider) return h->collider;
    if (!h->body) return nullptr;
    const auto& shapes = h->body->detail().shapes;
    if (childIndex >= 0 && childIndex < static_cast<int>(shapes.size())) return shapes[childIndex];
    return shapes.size() == 1 ? shapes.front() : nullptr;
}

// Only registers the body; its Bullet side is made in the next sync. A body already in a world is
// left alone. Ids come from the counter that colliders share.
void PhysicsWorld::addBody(RigidBody& b) {
    auto& d = b.detail();
    if (d.world) return;
    d.world = this;
    d.id = impl_->nextId++;
    d.rebuild = true;
    impl_->bodies.push_back(&b);
    impl_->depthKept = impl_->wheelsKept = false;
    dirty_ = true;
}

void PhysicsWorld::removeBody(RigidBody& b) {
    auto& im = *impl_;
    auto& d = b.detail();
    if (d.world != this) return;
    for (Joint* j : im.joints) {
        if (jointUses(*j, b)) dropJoint(*this, *j);
        if (j->connectedBody() == &b) j->detail().broken = true;
    }
    if (d.rb && d.inWorld) im.world.removeRigidBody(d.rb.get());
    d.inWorld = false;
    // The owner is cleared here because sync flags the former owner for rebuild and would
    // otherwise reach for a body that has left. The rebuild flag makes it look for a new owner.
    for (Collider* c : im.colliders)
        if (c->detail().owner == &b) {
            c->detail().owner = nullptr;
            c->detail().rebuild = true;
        }
    for (WheelContact* w : im.wheels)
        if (w->attachedBody() == &b) w->forgetBody();
    im.bodies.erase(std::remove(im.bodies.begin(), im.bodies.end(), &b), im.bodies.end());
    im.depthKept = im.wheelsKept = false;
    // The Bullet body points at the compound, so it goes first.
    d.rb.reset();
    d.compound.reset();
    d.shapes.clear();
    d.world = nullptr;
    dirty_ = true;
}

void PhysicsWorld::addCollider(Collider& c) {
    auto& d = c.detail();
    if (d.world) return;
    d.world = this;
    d.id = impl_->nextId++;
    d.rebuild = true;
    impl_->colliders.push_back(&c);
    dirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    auto& im = *impl_;
    auto& d = c.detail();
    if (d.world != this) return;
    dropOwnObject(im.world, d);
    if (d.owner && d.active && !c.isTrigger()) d.owner->detail().rebuild = true;
    // A body that still lists this shape rebuilds before it is stepped.
    for (RigidBody* b : im.bodies) {
        auto& s = b->detail().shapes;
        if (std::find(s.begin(), s.end(), &c) != s.end()) {
            s.erase(std::remove(s.begin(), s.end(), &c), s.end());
            b->detail().rebuild = true;
        }
    }
    im.colliders.erase(std::remove(im.colliders.begin(), im.colliders.end(), &c), im.colliders.end());
    // Touching pairs are kept by id and events by pointer. Both are purged, so nothing reported
    // later can refer to the removed collider.
    im.touching.erase(std::remove_if(im.touching.begin(), im.touching.end(),
                                     [&](const Impl::Pair& p) { return p.a == d.id || p.b == d.id; }),
                      im.touching.end());
    im.events.erase(std::remove_if(im.events.begin(), im.events.end(),
                                   [&](const Impl::Event& e) { return e.a == &c || e.b == &c; }),
                    im.events.end());
    d.shape.reset();
    d.active = false;
    d.owner = nullptr;
    d.world = nullptr;
    dirty_ = true;
}

void PhysicsWorld::sync() {
    auto& im = *impl_;
    im.gathered = false;  // the gathered colliders may be gone or moved
    // Whether a collider is on and the body it belongs to change only with
    // the scene's structure (activity, parents, components), the world's
    // lists (dirty_) or the collider's own settings (rebuild): otherwise
    // they are what the last sync found.
    const bool settled = im.collidersKept && im.collidersStructure == scene_->structureVersion() && !dirty_;
    // Colliders first: which body each belongs to now, and whether it moved.
    for (Collider* c : settled ? im.watched : im.colliders) {
        auto& d = c->detail();
        // When the structure is settled, the stored answers replace the walk up the parents. A
        // collider with its own rebuild flag is still looked at afresh.
        const bool known = settled && !d.rebuild;
        const bool on = known ? d.active : c->live() && c->valid();
        RigidBody* owner = known ? d.owner : on ? findOwner(c->object()) : nullptr;
        // Triggers have their own object even when a body carries them; solid colliders have one
        // only without a body.
        const bool own = on && (c->isTrigger() || !owner);
        if (d.rebuild || on != d.active || owner != d.owner || own != (d.object != nullptr)) {
            // Both the body that loses the collider and the one that gains it need new mass
            // properties and a new shape list.
            if (d.owner) d.owner->detail().rebuild = true;
            if (owner) owner->detail().rebuild = true;
            // Freed from the user to the used: the object points at the shape, and a mesh shape
            // points at the triangle array.
            dropOwnObject(im.world, d);
            d.shape.reset();
            d.meshArray.reset();
            d.owner = owner;
            d.active = on;
            d.rebuild = false;
            d.childIndex = -1;
            d.poseSeen = d.ownerPoseSeen = 0;
            if (on) {
                d.shape = makeShape(*c, d, owner && !c->isTrigger());
                if (own) buildOwnObject(im.world, *c, d);
            }
            dirty_ = true;
        } else if (own) {
            // Only an object whose world pose was worked out anew can have moved.
            const uint64_t seen = c->object().poseVersion();
            if (seen == d.poseSeen) continue;
            d.poseSeen = seen;
            Vec3 p;
            Quat r;
            ownPose(*c, p, r);
            if (!samePose(p, r, d.worldPos, d.worldRot)) {
                d.worldPos = p;
                d.worldRot = r;
                d.object->setWorldTransform(toBt(p, r));
                im.world.updateSingleAabb(d.object.get());
            }
        } else if (on && owner && &c->object() != &owner->object()) {
            // The relative pose depends on both objects, so both versions must be unchanged to
            // skip it.
            const uint64_t seen = c->object().poseVersion(), ownerSeen = owner->object().poseVersion();
            if (seen == d.poseSeen && ownerSeen == d.ownerPoseSeen) continue;
            auto& od = owner->detail();
            if (od.rebuild) {
                // The body is rebuilt around every shape's place below; its
                // compound may still list a sibling's shape that was just
                // let go of, so it must not be touched before then.
                d.poseSeen = seen;
                d.ownerPoseSeen = ownerSeen;
                continue;
            }
            Vec3 p;
            Quat r;
            relativePose(*c, *owner, p, r);
            const bool near = nearPose(p, r, d.relPos, d.relRot);
            if (!near && od.compound && d.childIndex >= 0 && d.childIndex < od.compound->getNumChildShapes()) {
                // A child object moved against its body: only the child's
                // place in the compound changes.
                d.relPos = p;
                d.relRot = r;
                // The child's place is taken from the centre of mass applied at the last rebuild.
                // Centre of mass and inertia themselves stay as they were.
                od.compound->updateChildTransform(d.childIndex, toBt(p - od.appliedCom, r));
                if (od.inWorld) im.world.updateSingleAabb(od.rb.get());
            } else if (!near && !od.compound) {
                // A lone shape used without a compound has no child transform to change, so the
                // body has to be rebuilt to hold the offset.
                od.rebuild = true;
            }
            // Settled unless the body is about to be rebuilt around it.
            if (near || od.compound) {
                d.poseSeen = seen;
                d.ownerPoseSeen = ownerSeen;
            }
        }
    }
    if (!settled) {
        im.watched.clear();
        for (Collider* c : im.colliders) {
            const auto& d = c->detail();
            // While things stay settled, only colliders that can move by themselves are visited:
            // those with their own object, and those on a child object of their body. One on the
            // body's own object goes along with it.
            if (d.active && (d.object || (d.owner && &c->object() != &d.owner->object()))) im.watched.push_back(c);
        }
    }
    im.collidersStructure = scene_->structureVersion();
    im.collidersKept = true;
    bool anyBody = false;
    for (RigidBody* b : im.bodies) {
        auto& d = b->detail();
        if (d.rebuild || b->live() != d.inWorld) anyBody = true;
    }
    if (!anyBody && !dirty_) return;
    if (anyBody) {
        // Joints let go of bodies that are about to be rebuilt.
        for (Joint* j : im.joints)
            for (RigidBody* b : im.bodies)
                if ((b->detail().rebuild || b->live() != b->detail().inWorld) && jointUses(*j, *b)) dropJoint(*this, *j);
        for (RigidBody* b : im.bodies) {
            auto& d = b->detail();
            if (!d.rebuild && b->live() == d.inWorld) continue;
            std::vector<Collider*> shapes;
            // The shapes follow the order in which colliders were added to the world, so the
            // earliest one gives the body its friction and bounce.
            for (Collider* c : im.colliders) {
                auto& cd = c->detail();
                if (cd.active && cd.owner == b && !c->isTrigger() && cd.shape) shapes.push_back(c);
            }
            rebuildBody(im, *b, shapes);
        }
    }
    // Joints come last, when the bodies they tie together have been rebuilt and are back in the
    // world.
    for (Joint* j : im.joints) buildJoint(*this, *j);
    dirty_ = false;
}

}  // namespace fd
