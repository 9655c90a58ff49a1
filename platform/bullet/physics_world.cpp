// The world: one Bullet dynamics world per scene, stepped once per physics
// step with a fixed time step and no sub-steps.
#include <algorithm>
#include <cmath>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

btDefaultCollisionConfiguration& sharedCollisionConfiguration() {
    static btDefaultCollisionConfiguration* shared = [] {
        btDefaultCollisionConstructionInfo info;
        // Bullet writes its pools' free lists through every element when it
        // makes them: a race has a few contacts at once, and what does not
        // fit comes from the heap. Small pools save every process about 250
        // page faults.
        info.m_defaultMaxPersistentManifoldPoolSize = 64;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return new btDefaultCollisionConfiguration(info);
    }();
    return *shared;
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(toBt(gravity_));
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    // Same inputs, same results: no random solver order, no warm-start
    // dependence on allocation order.
    impl_->world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // Bullet works out the bounds of awake objects only; the sync updates
    // those of a static or sleeping object whenever it moves one.
    impl_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world; whatever is still here
    // is taken out of Bullet before Bullet goes.
    auto& im = *impl_;
    for (Joint* j : im.joints) dropJoint(*this, *j);
    for (Collider* c : im.colliders) {
        auto& d = c->detail();
        if (d.object) im.world.removeCollisionObject(d.object.get());
        d.object.reset();
        d.world = nullptr;
    }
    for (RigidBody* b : im.bodies) {
        auto& d = b->detail();
        if (d.rb && d.inWorld) im.world.removeRigidBody(d.rb.get());
        d.inWorld = false;
        d.world = nullptr;
    }
    for (WheelContact* w : im.wheels) w->forgetWorld();
}

void PhysicsWorld::setGravity(const Vec3& g) {
    if (!g.finite()) {
        logLine("physics: refused a non-finite gravity");
        return;
    }
    gravity_ = g;
    impl_->world.setGravity(toBt(g));
    for (RigidBody* b : impl_->bodies) {
        auto& d = b->detail();
        if (d.rb && d.inWorld && b->useGravity()) {
            d.rb->setGravity(toBt(g));
            d.rb->activate(true);
        }
    }
}

void PhysicsWorld::addWheel(WheelContact& w) {
    impl_->wheels.push_back(&w);
    impl_->wheelsKept = false;
}

void PhysicsWorld::removeWheel(WheelContact& w) {
    auto& v = impl_->wheels;
    v.erase(std::remove(v.begin(), v.end(), &w), v.end());
    impl_->wheelsKept = false;
}

void PhysicsWorld::syncTransformsIn(float dt) {
    for (RigidBody* b : impl_->bodies) {
        auto& d = b->detail();
        if (!d.inWorld) continue;
        Object& o = b->object();
        Vec3 p = o.position();
        Quat r = o.rotation();
        if (b->kinematic()) {
            // A kinematic body follows its object; its speed is what the
            // object travelled in the step, so that it pushes what it meets.
            btTransform now = toBt(p + r * d.appliedCom, r);
            btTransform before = d.rb->getWorldTransform();
            btVector3 lin(0, 0, 0), ang(0, 0, 0);
            if (!samePose(p, r, d.lastPos, d.lastRot)) {
                btTransformUtil::calculateVelocity(before, now, dt, lin, ang);
                d.rb->activate(true);
            }
            d.rb->setWorldTransform(now);
            d.rb->setInterpolationWorldTransform(now);
            d.rb->setLinearVelocity(lin);
            d.rb->setAngularVelocity(ang);
            d.lastPos = p;
            d.lastRot = r;
        } else if (!samePose(p, r, d.lastPos, d.lastRot)) {
            // Moved by game code since the last step: the body jumps there
            // and keeps its velocity.
            btTransform now = toBt(p + r * d.appliedCom, r);
            d.rb->setWorldTransform(now);
            d.rb->setInterpolationWorldTransform(now);
            impl_->world.updateSingleAabb(d.rb.get());
            d.rb->activate(true);
            d.lastPos = p;
            d.lastRot = r;
        }
    }
}

namespace {
constexpr float kFarAway = 1e7f;   // metres
constexpr float kTooFast = 1e5f;   // metres or radians per second

// Bullet's angular factor scales impulses, but the inverse inertia of a
// tipped body mixes axes: the turn of the step is taken apart into its
// world-axis components and the frozen ones are dropped.
void holdFrozenRotation(btRigidBody& rb, const btQuaternion& before) {
    btTransform t = rb.getWorldTransform();
    btQuaternion delta = t.getRotation() * before.inverse();
    if (delta.w() < 0) delta = -delta;
    const btScalar s = btSqrt(btMax(btScalar(0), 1 - delta.w() * delta.w()));
    const btScalar angle = 2 * btAcos(btMin(btScalar(1), delta.w()));
    btVector3 turn = s > 1e-9f ? btVector3(delta.x(), delta.y(), delta.z()) / s * angle : btVector3(0, 0, 0);
    turn *= rb.getAngularFactor();
    const btScalar len = turn.length();
    btQuaternion kept = len > 1e-12f ? btQuaternion(turn / len, len) : btQuaternion::getIdentity();
    btQuaternion after = (kept * before).normalized();
    if (rb.getAngularFactor().y() == 0) {
        // Pitching and rolling together still swing the heading a little;
        // the heading (the yaw of the game's z, x, y angles) is put back.
        Vec3 e = toFd(after).eulerAngles();
        e.y = toFd(before).eulerYaw();
        after = toBt(Quat::euler(e));
    }
    t.setRotation(after);
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    rb.updateInertiaTensor();
}

int depthOf(const Object& o) {
    int n = 0;
    for (const Object* p = o.parent(); p; p = p->parent()) ++n;
    return n;
}

bool writtenOut(const RigidBody& b) { return b.detail().inWorld && !b.kinematic(); }

// The first body up the parents of a wheel's object, whether in the world or not.
RigidBody* bodyUnder(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (auto* b = p->get<RigidBody>()) return b;
    return nullptr;
}
}  // namespace

void PhysicsWorld::writeTransformsOut() {
    // Parents first, so that a body below another body ends where it was
    // simulated (the order of the world's list among bodies as deep).
    auto& im = *impl_;
    if (!im.depthKept || im.depthStructure != scene_->structureVersion()) {
        std::vector<std::pair<int, RigidBody*>> order;
        order.reserve(im.bodies.size());
        for (RigidBody* b : im.bodies) order.push_back({depthOf(b->object()), b});
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        im.bodiesByDepth.clear();
        for (const auto& [depth, b] : order) im.bodiesByDepth.push_back(b);
        im.depthStructure = scene_->structureVersion();
        im.depthKept = true;
    }
    for (RigidBody* b : im.bodiesByDepth) {
        if (!writtenOut(*b)) continue;
        auto& d = b->detail();
        btRigidBody& rb = *d.rb;
        if (b->constraints() & Freeze::Rotation) holdFrozenRotation(rb, d.preRot);
        const btTransform& t = rb.getWorldTransform();
        Quat r = toFd(t.getRotation());
        Vec3 com = toFd(t.getOrigin());
        // Non-finite, or so far or fast that Bullet has stopped simulating
        // it (its bounds overflowed).
        const Vec3 v = toFd(rb.getLinearVelocity()), w = toFd(rb.getAngularVelocity());
        bool sane = r.finite() && com.finite() && v.finite() && w.finite() && com.length() < kFarAway &&
                    v.length() < kTooFast && w.length() < kTooFast;
        if (!sane) {
            physicsLog(b->object(), "went unstable and was stopped at its last good place");
            btTransform good = toBt(d.lastGoodPos + d.lastGoodRot * d.appliedCom, d.lastGoodRot);
            rb.setWorldTransform(good);
            rb.setInterpolationWorldTransform(good);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.clearForces();
            rb.forceActivationState(ACTIVE_TAG);
            im.world.updateSingleAabb(&rb);
            b->object().setPosition(d.lastGoodPos);
            b->object().setRotation(d.lastGoodRot);
            continue;
        }
        b->object().setRotation(r);
        b->object().setPosition(com - r * d.appliedCom);
    }
    for (RigidBody* b : im.bodiesByDepth) {
        if (!writtenOut(*b)) continue;
        auto& d = b->detail();
        d.lastPos = b->object().position();
        d.lastRot = b->object().rotation();
        d.lastGoodPos = d.lastPos;
        d.lastGoodRot = d.lastRot;
    }
}

void PhysicsWorld::stepWheels(float dt) {
    auto& im = *impl_;
    if (im.wheels.empty()) return;
    // Which wheels take part and what they sit on change only with the
    // scene's structure.
    if (!im.wheelsKept || im.wheelsStructure != scene_->structureVersion()) {
        im.liveWheels.clear();
        im.wheelBodies.clear();
        for (WheelContact* w : im.wheels)
            if (w->live()) {
                im.liveWheels.push_back(w);
                im.wheelBodies.push_back(bodyUnder(w->object()));
            }
        im.wheelsStructure = scene_->structureVersion();
        im.wheelsKept = true;
    }
    const auto& live = im.liveWheels;
    auto& owners = im.wheelOwners;
    owners.clear();
    for (RigidBody* b : im.wheelBodies) owners.push_back(b && b->detail().inWorld ? b : nullptr);
    // The wheels of each body share its weight by where they sit along it.
    auto& done = im.wheelDone;
    done.assign(live.size(), 0);
    auto& group = im.wheelGroup;
    auto& share = im.wheelShare;
    for (size_t i = 0; i < live.size(); ++i) {
        if (done[i]) continue;
        RigidBody* body = owners[i];
        group.clear();
        for (size_t j = i; j < live.size(); ++j)
            if (!done[j] && owners[j] == body) {
                group.push_back(j);
                done[j] = 1;
            }
        if (!body) {
            for (size_t j : group) live[j]->step(*this, nullptr, dt, 0, 0);
            continue;
        }
        const float m = body->mass();
        const Vec3 com = toFd(body->detail().rb->getCenterOfMassPosition());
        const Vec3 up = body->object().up();
        auto flat = [&](const Vec3& v) { return v - up * dot(v, up); };
        share.assign(group.size(), 1.0f / static_cast<float>(group.size()));
        if (group.size() == 2) {
            Vec3 p1 = live[group[0]]->object().position(), p2 = live[group[1]]->object().position();
            Vec3 e = flat(p2 - p1);
            float len = e.length();
            if (len > 1e-4f) {
                e = e / len;
                float s1 = dot(p1 - com, e);
                float w2 = std::clamp(-s1 / len, 0.0f, 1.0f);
                share[0] = 1 - w2;
                share[1] = w2;
            }
        } else if (group.size() > 2) {
            float sum = 0;
            for (size_t k = 0; k < group.size(); ++k) {
                share[k] = 1.0f / (flat(live[group[k]]->object().position() - com).length() + 0.01f);
                sum += share[k];
            }
            for (float& s : share) s /= sum;
        }
        for (size_t k = 0; k < group.size(); ++k)
            live[group[k]]->step(*this, body, dt, static_cast<int>(group.size()), m * share[k]);
    }
}

void PhysicsWorld::simulate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    sync();
    syncTransformsIn(dt);
    stepWheels(dt);
    for (RigidBody* b : impl_->bodies)
        if (b->detail().inWorld) applyPending(*b, dt);
    impl_->world.stepSimulation(dt, 0, dt);
    ++steps_;
    writeTransformsOut();
    collectContacts();
}

}  // namespace fd
