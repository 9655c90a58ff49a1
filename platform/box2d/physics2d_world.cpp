/*
 * Ties scene objects to a Box2D world laid on one of three scene planes. A step copies changed
 * object poses into the bodies, brings colliders, masses and joints up to date, runs Box2D and
 * writes the moved bodies back to their objects. Each record remembers the pose last agreed with
 * its object, so a difference at the next step means something else moved the object. Contacts
 * gathered in simulate() wait for deliverContacts(), which has to run before the next step clears
 * them.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "platform/box2d/physics2d_world_impl.hpp"

namespace fd {

namespace {

// The scene axes of a plane: u carries the 2D x axis, v the 2D y axis, w is
// the coordinate left alone, and n the axis a positive 2D turn goes about
// (it turns u toward v).
struct PlaneAxes {
    Vec3 u, v, w, n;
};

// In each plane n is u cross v, which is why it points against w for ZY and XZ.
PlaneAxes axesOf(Plane2D p) {
    switch (p) {
        case Plane2D::ZY: return {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
        case Plane2D::XZ: return {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}};
        case Plane2D::XY: break;
    }
    return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}};
}

bool samePose(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    // The tolerance grows with the coordinates, as float rounding does: with 99 as the largest one
    // it is 0.01. A NaN coordinate never counts as the same.
    const float tol = 1e-4f * (1.0f + std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)}));
    return std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol;
}

bool sameTurn(const Quat& a, const Quat& b) {
    // A quaternion and its negative are the same turn, hence the absolute value. For unit
    // quaternions this is the cosine of half the angle between them, so the limit allows roughly
    // 0.05 degrees.
    const float c = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return c >= 1.0f - 1e-7f;
}

int depthInHierarchy(const Object* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}

}  // namespace

b2BodyType toB2Type(Body2DType t) {
    switch (t) {
        case Body2DType::Kinematic: return b2_kinematicBody;
        case Body2DType::Static: return b2_staticBody;
        case Body2DType::Dynamic: break;
    }
    return b2_dynamicBody;
}

bool Body2DRecord::live() const {
    // A collider's own static body has no component and follows the collider's state instead.
    if (comp) return comp->live();
    return ownerCollider && ownerCollider->live();
}

// --- the plane ------------------------------------------------------------

Physics2DWorld::Physics2DWorld(Scene& scene) : impl_(std::make_unique<Impl>(*this, scene)) {}
Physics2DWorld::~Physics2DWorld() = default;

void Physics2DWorld::setPlane(Plane2D p) {
    if (p == impl_->plane) return;
    impl_->plane = p;
    // Every pose is read anew from the objects at the next step.
    for (auto& b : impl_->bodies) b->written = false;
    for (auto& c : impl_->colliders) {
        c->dirty = true;
        // Own static bodies are held by their collider and are not in the bodies list, so they
        // need their own reset.
        if (c->own) c->own->written = false;
    }
}

Plane2D Physics2DWorld::plane() const { return impl_->plane; }

void Physics2DWorld::setGravity(Vec2 g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
        logLine("physics2d: a gravity that is not a number is refused");
        return;
    }
    impl_->world.SetGravity(Impl::toB2(g));
}

Vec2 Physics2DWorld::gravity() const { return Impl::fromB2(impl_->world.GetGravity()); }

Vec2 Physics2DWorld::toPlane(const Vec3& p) const {
    const PlaneAxes a = axesOf(impl_->plane);
    return {dot(p, a.u), dot(p, a.v)};
}

float Physics2DWorld::depthOf(const Vec3& p) const { return dot(p, axesOf(impl_->plane).w); }

// Undoes toPlane() and depthOf() together: on XZ the point (3, 5, 7) becomes (3, 7) with depth 5,
// and these give (3, 5, 7) again.
Vec3 Physics2DWorld::fromPlane(Vec2 p, float depth) const {
    const PlaneAxes a = axesOf(impl_->plane);
    return a.u * p.x + a.v * p.y + a.w * depth;
}

Vec3 Physics2DWorld::directionFromPlane(Vec2 d) const {
    const PlaneAxes a = axesOf(impl_->plane);
    return a.u * d.x + a.v * d.y;
}

Vec3 Physics2DWorld::planeNormal() const { return axesOf(impl_->plane).n; }

float Physics2DWorld::angleOf(const Quat& r) const {
    const PlaneAxes a = axesOf(impl_->plane);
    // Turns the plane's x axis and measures where it lands within the plane; the part that leaves
    // the plane is ignored.
    const Vec3 x = r * a.u;
    return std::atan2(dot(x, a.v), dot(x, a.u)) * kRadToDeg;
}

Quat Physics2DWorld::withAngle(const Quat& r, float degrees) const {
    // Only the missing turn is put in front of the rotation, so a tilt out of the plane survives:
    // from 30 to 50 degrees adds 20 about the normal. Body angles past 180 do no harm, since whole
    // turns cancel out.
    return (Quat::axisAngle(planeNormal(), degrees - angleOf(r)) * r).normalized();
}

void Physics2DWorld::simulate(float dt) { impl_->step(dt); }
void Physics2DWorld::deliverContacts() { impl_->deliver(); }

// --- the world --------------------------------------------------------------

Physics2DWorld::Impl::Impl(Physics2DWorld& s, Scene& sc) : self(s), scene(sc) {
    world.SetContactListener(this);
    world.SetDestructionListener(this);
    b2BodyDef def;
    def.type = b2_staticBody;
    // The default pose is the origin with no turn, which createJoint() relies on for joints
    // without a connected body.
    ground = world.CreateBody(&def);
}

Physics2DWorld::Impl::~Impl() {
    // Components that outlive the world (never in a scene, which removes
    // components first) must not reach into it.
    for (auto& b : bodies)
        if (b->comp) b->comp->rec_ = nullptr;
    for (auto& j : joints) j->comp->rec_ = nullptr;
    for (auto& c : colliders) c->comp->rec_ = nullptr;
}

void logRefusal(const Object& obj, std::string_view what) {
    std::string line = "physics2d: \"";
    line += obj.name();
    line += "\": ";
    line += what;
    logLine(line);
}

bool accept2D(const Component& c, bool ok, std::string_view what) {
    if (!ok) logRefusal(c.object(), what);
    return ok;
}

// Only the record is made here; syncBody() creates the Box2D body at the next step.
Body2DRecord* Physics2DWorld::Impl::addBody(RigidBody2D& rb) {
    auto rec = std::make_unique<Body2DRecord>();
    rec->comp = &rb;
    rec->obj = &rb.object();
    bodies.push_back(std::move(rec));
    // Colliders already on the object or below it move onto the new body.
    for (auto& c : colliders) c->dirty = true;
    return bodies.back().get();
}

void Physics2DWorld::Impl::removeBody(Body2DRecord* rec) {
    for (auto& c : colliders)
        if (c->owner == rec) {
            // Fixtures go while their body still exists, and the dirty mark has the colliders
            // looked at again at the next step.
            destroyFixture(*c);
            c->dirty = true;
        }
    for (auto& j : joints) {
        if (rec->comp && j->comp->connected_ == rec->comp) {
            destroyJoint(*j);
            j->comp->connected_ = nullptr;
            // A null connected body otherwise means the ground, so without this mark the joint
            // would come back pinned to the world.
            j->lostConnected = true;
        }
    }
    if (rec->body) world.DestroyBody(rec->body);  // its joints say goodbye
    bodies.erase(std::remove_if(bodies.begin(), bodies.end(), [&](const auto& b) { return b.get() == rec; }),
                 bodies.end());
}

void Physics2DWorld::Impl::createBody(Body2DRecord& rec, b2BodyType type) {
    b2BodyDef def;
    def.type = type;
    const Vec3 p = rec.obj->position();
    const Quat r = rec.obj->rotation();
    // If refused, the definition keeps its default pose, and syncBody() then moves the object to
    // match the body.
    if (p.finite() && r.finite()) {
        def.position = toB2(self.toPlane(p));
        def.angle = self.angleOf(r) * kDegToRad;
    } else {
        logRefusal(*rec.obj, "a position that is not a number; the body starts at the origin");
    }
    if (rec.comp) {
        const RigidBody2D& c = *rec.comp;
        def.gravityScale = c.gravityScale_;
        def.linearVelocity = toB2(c.velocity_);
        def.angularVelocity = c.angularVelocity_ * kDegToRad;
        def.fixedRotation = c.fixedRotation_;
        def.linearDamping = c.linearDamping_;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    rec.body = world.CreateBody(&def);
    // Makes syncBody() go through the pose once more and record it as agreed.
    rec.written = false;
    rec.massDirty = true;
}

void Physics2DWorld::Impl::syncBody(Body2DRecord& rec) {
    if (!rec.body) createBody(rec, rec.comp ? toB2Type(rec.comp->bodyType()) : b2_staticBody);
    const bool on = rec.live();
    if (rec.body->IsEnabled() != on) rec.body->SetEnabled(on);
    // A disabled body does not follow its object; moves made meanwhile are picked up by the
    // comparison below once it is enabled.
    if (!on) return;
    const Vec3 p = rec.obj->position();
    const Quat r = rec.obj->rotation();
    // An object nobody moved leaves its body alone. Setting the transform every step would keep
    // waking the body and it could never rest.
    if (rec.written && samePose(p, rec.writtenPos) && sameTurn(r, rec.writtenRot)) return;
    if (!p.finite() || !r.finite()) {
        // Put the object back where its body is rather than follow it.
        logRefusal(*rec.obj, "a position that is not a number is refused; the body stays where it was");
        const float depth = rec.written ? self.depthOf(rec.writtenPos) : 0.0f;
        // With no agreed pose yet, the object gets depth 0 and no tilt.
        const Quat base = rec.written ? rec.writtenRot : Quat{};
        rec.obj->setPosition(self.fromPlane(fromB2(rec.body->GetPosition()), depth));
        rec.obj->setRotation(self.withAngle(base, rec.body->GetAngle() * kRadToDeg));
    } else {
        rec.body->SetTransform(toB2(self.toPlane(p)), self.angleOf(r) * kDegToRad);
        rec.body->SetAwake(true);
    }
    // Read back from the object, so that the next comparison is against what it really reports.
    rec.writtenPos = rec.obj->position();
    rec.writtenRot = rec.obj->rotation();
    rec.written = true;
}

void Physics2DWorld::Impl::applyBodySettings(Body2DRecord& rec) {
    if (!rec.body || !rec.comp) return;
    const RigidBody2D& c = *rec.comp;
    const b2BodyType type = toB2Type(c.bodyType());
    if (rec.body->GetType() != type) {
        rec.body->SetType(type);
        // SetType() works out the mass from the fixtures again, so the component's mass has to be
        // put back.
        rec.massDirty = true;
    }
    rec.body->SetGravityScale(c.gravityScale_);
    rec.body->SetFixedRotation(c.fixedRotation_);
    rec.body->SetLinearDamping(c.linearDamping_);
    rec.body->SetAwake(true);
}

void Physics2DWorld::Impl::applyMass(Body2DRecord& rec) {
    // Cleared even when nothing is applied: other body types need no mass, and a later change of
    // type raises it again.
    rec.massDirty = false;
    if (!rec.body || !rec.comp || rec.body->GetType() != b2_dynamicBody) return;
    // The colliders give the shape of the mass, the component its amount.
    rec.body->ResetMassData();
    b2MassData md;
    rec.body->GetMassData(&md);
    const float m = rec.comp->mass_;
    if (md.mass > 0) {
        // Inertia grows in step with mass: colliders giving mass 4 and inertia 2 become 10 and 5
        // when the component asks for 10. The centre of mass stays.
        md.I *= m / md.mass;
    } else {
        md.center.SetZero();
        // Half of mass times radius squared, so mass 8 gives 1. Without it a body whose colliders
        // give no mass would have no inertia.
        md.I = 0.125f * m;  // a disc of radius 0.5
    }
    md.mass = m;
    rec.body->SetMassData(&md);
}

void Physics2DWorld::Impl::writeBack() {
    std::vector<Body2DRecord*> moving;
    // Static, disabled and sleeping bodies are not written, so their objects are left as they are.
    for (auto& b : bodies)
        if (b->body && b->body->IsEnabled() && b->body->GetType() != b2_staticBody && b->body->IsAwake())
            moving.push_back(b.get());
    // Parents before children, so that a parent's move does not undo a
    // child's pose.
    std::stable_sort(moving.begin(), moving.end(), [](const Body2DRecord* a, const Body2DRecord* b) {
        return depthInHierarchy(a->obj) < depthInHierarchy(b->obj);
    });
    for (Body2DRecord* rec : moving) {
        b2Body& body = *rec->body;
        const b2Vec2 bp = body.GetPosition();
        if (!std::isfinite(bp.x) || !std::isfinite(bp.y) || !std::isfinite(body.GetAngle())) {
            logRefusal(*rec->obj, "the body's motion blew up; it is put back where it was and stopped");
            // The recorded pose is from before this step, and the object still has it, so only the
            // body needs resetting.
            body.SetTransform(toB2(self.toPlane(rec->writtenPos)), self.angleOf(rec->writtenRot) * kDegToRad);
            body.SetLinearVelocity(b2Vec2(0, 0));
            body.SetAngularVelocity(0);
            continue;
        }
        const Vec3 cur = rec->obj->position();
        // The body knows nothing of the third coordinate, so it is taken from the object.
        rec->obj->setPosition(self.fromPlane(fromB2(bp), self.depthOf(cur)));
        rec->obj->setRotation(self.withAngle(rec->obj->rotation(), body.GetAngle() * kRadToDeg));
        // Recorded after both setters, so the world's own move is not taken for an outside one at
        // the next step.
        rec->writtenPos = rec->obj->position();
        rec->writtenRot = rec->obj->rotation();
        rec->written = true;
    }
}

void Physics2DWorld::Impl::step(float dt) {
    // Indexes, not iterators: a record list may grow while it is walked.
    for (size_t i = 0; i < bodies.size(); ++i) syncBody(*bodies[i]);
    // Colliders follow bodies, since a fixture needs a body to sit on.
    for (size_t i = 0; i < colliders.size(); ++i) syncCollider(*colliders[i]);
    bool massChanged = false;
    for (auto& b : bodies)
        if (b->massDirty) {
            // Masses wait until the colliders are done, because applyMass() takes centre and
            // inertia from the fixtures.
            applyMass(*b);
            massChanged = true;
        }
    for (size_t i = 0; i < joints.size(); ++i) {
        // One changed mass marks all joints, without looking up which of them hold that body.
        if (massChanged) joints[i]->dirty = true;  // spring stiffness follows the masses
        syncJoint(*joints[i]);
    }
    // Entries not delivered since the last step are dropped here.
    touches.clear();
    // 8 velocity and 3 position iterations.
    world.Step(dt, 8, 3);
    // Runs on the poses after the step and adds to the same list, so it must come after the
    // clearing above.
    findKinematicTriggers();
    writeBack();
}

}  // namespace fd
