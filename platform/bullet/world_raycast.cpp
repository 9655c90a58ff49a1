// Ray casts. Candidates come from the broadphase; boxes and spheres (the
// road, the walls, most of a track) are tested exactly here, because the
// general convex cast drifts by centimetres on long boxes, which a
// suspension spring would feel. Other shapes go through Bullet's own test.
#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

    RayCallback(uint32_t m, bool t) : mask(m), triggers(t) {}

    // Another collider was hit at the very distance of the closest one: the
    // first of them in the candidates' order is the one kept.
    bool tied = false;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::Impl::colliderOf(r.m_collisionObject, child);
        if (!c || !(mask & (1u << c->layer())) || (c->isTrigger() && !triggers)) return m_closestHitFraction;
        if (r.m_hitFraction == m_closestHitFraction) {
            tied = tied || collider;
            return m_closestHitFraction;
        }
        tied = false;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Passes Bullet's results for one compound child on with the child's index.
struct ChildCallback : btCollisionWorld::RayResultCallback {
    RayCallback* outer;
    int child;
    ChildCallback(RayCallback* o, int c) : outer(o), child(c) { m_closestHitFraction = o->m_closestHitFraction; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo info{-1, child};
        btCollisionWorld::LocalRayResult mine(r.m_collisionObject, &info, r.m_hitNormalLocal, r.m_hitFraction);
        btScalar f = outer->addSingleResult(mine, normalInWorldSpace);
        m_closestHitFraction = outer->m_closestHitFraction;
        return f;
    }
};

// Every collision object whose bounds meet a box.
struct BoxCandidates : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& found;  // cleared here
    explicit BoxCandidates(std::vector<const btCollisionObject*>& into) : found(into) { found.clear(); }
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct Candidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>& found;  // the world's, cleared here
    Candidates(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& into) : found(into) {
        found.clear();
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Exact entry of a ray (from + t (to - from), t in 0..1) into a box or a
// sphere; false when it starts inside or misses.
bool exactHit(const btCollisionShape* shape, const btTransform& t, const btVector3& from, const btVector3& to,
              btScalar& fraction, btVector3& normal) {
    const btVector3 o = t.invXform(from);
    const btVector3 d = t.getBasis().transpose() * (to - from);
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        btScalar enter = -1, exit = 1e30f;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-12f) {
                if (o[i] < -h[i] || o[i] > h[i]) return false;
                continue;
            }
            btScalar a = (-h[i] - o[i]) / d[i], b = (h[i] - o[i]) / d[i];
            if (a > b) std::swap(a, b);
            if (a > enter) {
                enter = a;
                axis = i;
            }
            exit = std::min(exit, b);
        }
        if (axis < 0 || enter < 0 || enter > exit || enter > 1) return false;
        btVector3 n(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        fraction = enter;
        normal = t.getBasis() * n;
        return true;
    }
    const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
    const btScalar a = d.length2(), b = o.dot(d), c = o.length2() - r * r;
    if (c < 0 || a <= 0) return false;
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    const btScalar s = (-b - std::sqrt(disc)) / a;
    if (s < 0 || s > 1) return false;
    fraction = s;
    normal = t.getBasis() * ((o + d * s) / r);
    return true;
}

bool exactKind(const btCollisionShape* s) {
    return s->getShapeType() == BOX_SHAPE_PROXYTYPE || s->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

void testShape(const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& t, int child,
               const btVector3& from, const btVector3& to, RayCallback& cb) {
    if (exactKind(shape)) {
        btScalar f;
        btVector3 n;
        if (!exactHit(shape, t, from, to, f, n)) return;
        btCollisionWorld::LocalShapeInfo info{-1, child};
        btCollisionWorld::LocalRayResult r(obj, &info, n, f);
        cb.addSingleResult(r, true);
        return;
    }
    ChildCallback inner(&cb, child);
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), shape, t, inner);
}

// The closest hit of the ray from `from` to `to` among `candidates`;
// `tied` (when asked) tells whether another collider was hit at its
// distance.
bool closestAmong(const std::vector<const btCollisionObject*>& candidates, const Vec3& origin, const Vec3& dir,
                  float maxDistance, const btVector3& from, const btVector3& to, RaycastHit& hit, uint32_t layerMask,
                  bool hitTriggers, const RigidBody* ignore, bool* tied = nullptr) {
    using Impl = PhysicsWorld::Impl;
    RayCallback cb(layerMask, hitTriggers);
    for (const btCollisionObject* obj : candidates) {
        const PhysicsHandle* h = Impl::handleOf(obj);
        if (!h || (ignore && Impl::ownerOf(*h) == ignore)) continue;
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& t = obj->getWorldTransform();
        if (shape->isCompound()) {
            const auto* comp = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < comp->getNumChildShapes(); ++i)
                testShape(obj, comp->getChildShape(i), t * comp->getChildTransform(i), i, from, to, cb);
        } else {
            testShape(obj, shape, t, -1, from, to, cb);
        }
    }
    if (tied) *tied = cb.tied;
    if (!cb.collider) return false;
    hit.collider = cb.collider;
    hit.object = &cb.collider->object();
    hit.body = cb.collider->attachedBody();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = toFd(cb.normal.normalized());
    return true;
}

// With this many objects or fewer in the broadphase, a ray tests each
// object's bounds in turn rather than walking the broadphase's two trees.
constexpr int kFewObjects = 32;

bool exactCompound(const btCollisionShape* s) {
    if (!s->isCompound()) return exactKind(s);
    const auto* comp = static_cast<const btCompoundShape*>(s);
    for (int i = 0; i < comp->getNumChildShapes(); ++i)
        if (!exactKind(comp->getChildShape(i))) return false;
    return true;
}

// The objects whose broadphase bounds the ray meets, by the very test the
// broadphase's tree walk makes on each of them (so the same objects), in
// the world's order instead of the walk's. Only the order of colliders hit
// at one same distance depends on that, so the caller casts again with
// the walk when there is such a tie. False (nothing gathered) when the
// broadphase holds many objects, or when a candidate that counts is of a
// shape Bullet tests, which reports no tie.
bool fewCandidates(PhysicsWorld::Impl& im, const btVector3& from, Candidates& cands, const RigidBody* ignore) {
    if (im.broadphase.m_sets[0].m_leaves + im.broadphase.m_sets[1].m_leaves > kFewObjects) return false;
    const btCollisionObjectArray& all = im.world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject* o = all[i];
        const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        if (!proxy || !proxy->leaf) continue;
        const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
        btScalar tmin = 1;
        if (!btRayAabb2(from, cands.m_rayDirectionInverse, cands.m_signs, bounds, tmin, 0, cands.m_lambda_max))
            continue;
        const PhysicsHandle* h = PhysicsWorld::Impl::handleOf(o);
        if (h && !(ignore && PhysicsWorld::Impl::ownerOf(*h) == ignore) && !exactCompound(o->getCollisionShape())) {
            cands.found.clear();
            return false;
        }
        cands.found.push_back(o);
    }
    return true;
}

bool inside(const btVector3& p, const btVector3& low, const btVector3& high) {
    return p.x() >= low.x() && p.y() >= low.y() && p.z() >= low.z() && p.x() <= high.x() && p.y() <= high.y() &&
           p.z() <= high.z();
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, bool hitTriggers, const RigidBody* ignore) {
    Vec3 dir = direction.normalized();
    if (!origin.finite() || !dir.finite() || dir == Vec3{} || !(maxDistance > 0) || !std::isfinite(maxDistance))
        return false;
    // Structural changes (new, removed or switched colliders) are seen at
    // once; colliders that game code merely moved are seen after the next
    // step, like the bodies themselves.
    if (dirty_) sync();
    const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    Candidates cands(from, to, impl_->rayCandidates);
    if (fewCandidates(*impl_, from, cands, ignore)) {
        bool tied = false;
        const bool found =
            closestAmong(cands.found, origin, dir, maxDistance, from, to, hit, layerMask, hitTriggers, ignore, &tied);
        if (!tied) return found;
        cands.found.clear();
    }
    impl_->broadphase.rayTest(from, to, cands);
    return closestAmong(cands.found, origin, dir, maxDistance, from, to, hit, layerMask, hitTriggers, ignore);
}

void PhysicsWorld::gatherRays(const Vec3& low, const Vec3& high) {
    auto& im = *impl_;
    im.gathered = false;
    if (!low.finite() || !high.finite()) return;
    if (dirty_) sync();
    im.gatheredLow = toBt(low);
    im.gatheredHigh = toBt(high);
    BoxCandidates cands(im.gatheredCandidates);
    im.broadphase.aabbTest(im.gatheredLow, im.gatheredHigh, cands);
    im.gathered = true;
}

bool PhysicsWorld::raycastGathered(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                                   uint32_t layerMask, bool hitTriggers, const RigidBody* ignore) {
    auto& im = *impl_;
    Vec3 dir = direction.normalized();
    if (!im.gathered || dirty_ || !origin.finite() || !dir.finite() || dir == Vec3{} || !(maxDistance > 0) ||
        !std::isfinite(maxDistance))
        return raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers, ignore);
    const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    if (!inside(from, im.gatheredLow, im.gatheredHigh) || !inside(to, im.gatheredLow, im.gatheredHigh))
        return raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers, ignore);
    return closestAmong(im.gatheredCandidates, origin, dir, maxDistance, from, to, hit, layerMask, hitTriggers,
                        ignore);
}

}  // namespace fd
