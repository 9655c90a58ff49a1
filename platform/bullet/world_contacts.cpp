// Contacts and trigger entries: found after each step from Bullet's contact
// manifolds, kept as a sorted list of touching collider pairs, and delivered
// once per new touch to the components of both sides.
#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

namespace {
// Contact points further apart than this do not count as touching.
constexpr float kTouch = 0.01f;

bool isDynamic(const RigidBody* b) { return b && !b->kinematic(); }
}  // namespace

bool OwnerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const PhysicsHandle* h0 = PhysicsWorld::Impl::handleOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PhysicsHandle* h1 = PhysicsWorld::Impl::handleOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!h0 || !h1) return true;
    RigidBody* o0 = PhysicsWorld::Impl::ownerOf(*h0);
    RigidBody* o1 = PhysicsWorld::Impl::ownerOf(*h1);
    if (o0 == o1) return false;  // one body's own colliders, or two static ones
    bool trigger = (h0->collider && h0->collider->isTrigger()) || (h1->collider && h1->collider->isTrigger());
    return trigger || isDynamic(o0) || isDynamic(o1);
}

namespace {
Vec3 velocityAt(const RigidBody* b, const Vec3& p) {
    if (!b || !b->detail().rb) return {};
    const auto& d = b->detail();
    return d.preVel + cross(d.preAng, p - toFd(d.rb->getCenterOfMassPosition()));
}
}  // namespace

void PhysicsWorld::collectContacts() {
    auto& im = *impl_;
    im.events.clear();
    auto& found = im.found;
    found.clear();
    const int n = im.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouch) continue;
            Collider* a = Impl::colliderOf(o0, pt.m_index0);
            Collider* b = Impl::colliderOf(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            RigidBody* ba = a->attachedBody();
            RigidBody* bb = b->attachedBody();
            bool trigger = a->isTrigger() || b->isTrigger();
            if (!trigger && !isDynamic(ba) && !isDynamic(bb)) continue;
            uint64_t ia = a->detail().id, ib = b->detail().id;
            Vec3 point = toFd(pt.getPositionWorldOnB());
            Vec3 normal = toFd(pt.m_normalWorldOnB);
            float speed = (velocityAt(ba, point) - velocityAt(bb, point)).length();
            found.push_back({{std::min(ia, ib), std::max(ia, ib)}, found.size(), {a, b, point, normal, speed, trigger}});
        }
    }
    im.findCrossedTriggers();
    // By pair, and in the manifolds' order within a pair.
    std::sort(found.begin(), found.end(), [](const Impl::Found& x, const Impl::Found& y) {
        return x.key < y.key || (x.key == y.key && x.order < y.order);
    });
    auto& now = im.nowTouching;
    now.clear();
    for (const Impl::Found& f : found) {
        if (!now.empty() && now.back() == f.key) continue;
        now.push_back(f.key);
        if (!std::binary_search(im.touching.begin(), im.touching.end(), f.key)) im.events.push_back(f.event);
    }
    im.touching.swap(now);
}

namespace {
// Where the segment from a to b first enters the box lo..hi, as a fraction
// of the way (slab test); false when it misses.
bool segmentEntersBox(const btVector3& a, const btVector3& b, const btVector3& lo, const btVector3& hi, float& at) {
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        const float d = b[i] - a[i];
        if (std::fabs(d) < 1e-9f) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        float ta = (lo[i] - a[i]) / d, tb = (hi[i] - a[i]) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    at = t0;
    return true;
}
}  // namespace

void PhysicsWorld::Impl::findCrossedTriggers() {
    for (Collider* t : colliders) {
        auto& td = t->detail();
        if (!t->isTrigger() || !td.active || !td.object) continue;
        const btCollisionObject& tobj = *td.object;
        const btTransform toLocal = tobj.getWorldTransform().inverse();
        btVector3 lo, hi;
        tobj.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        for (RigidBody* b : bodies) {
            auto& bd = b->detail();
            if (!bd.inWorld || !bd.rb || !bd.prePosSet || b->kinematic() || bd.shapes.empty()) continue;
            btBroadphaseProxy* tp = const_cast<btCollisionObject&>(tobj).getBroadphaseHandle();
            if (!tp || !bd.rb->getBroadphaseHandle() || !filter.needBroadphaseCollision(tp, bd.rb->getBroadphaseHandle()))
                continue;
            Collider* solid = bd.shapes.front();
            const uint64_t ia = td.id, ib = solid->detail().id;
            const Pair key{std::min(ia, ib), std::max(ia, ib)};
            bool seen = false;
            for (const Found& f : found) seen = seen || f.key == key;
            if (seen) continue;
            const btVector3 from = toLocal * bd.prePos, to = toLocal * bd.rb->getCenterOfMassPosition();
            float at = 0;
            // Only a path that passes through: a body resting inside is found
            // by its contact points.
            if (!segmentEntersBox(from, to, lo, hi, at)) continue;
            const Vec3 point = toFd(bd.prePos.lerp(bd.rb->getCenterOfMassPosition(), at));
            found.push_back({key, found.size(), {t, solid, point, {0, 1, 0}, bd.preVel.length(), true}});
        }
    }
}

namespace {
void deliverTo(Object& target, const Contact& c, bool trigger) {
    if (!target.activeInHierarchy() || target.pendingRemoval()) return;
    // Index loop: a callback may add components to the object.
    for (size_t i = 0; i < target.components().size(); ++i) {
        Component* comp = target.components()[i].get();
        if (!comp->live()) continue;
        if (trigger)
            comp->onTrigger(c);
        else
            comp->onContact(c);
    }
}

void deliverSide(Collider& self, Collider& other, const Vec3& point, const Vec3& normal, float speed, bool trigger) {
    Contact c{&other.object(), point, normal, speed};
    Object& own = self.object();
    deliverTo(own, c, trigger);
    RigidBody* body = self.attachedBody();
    if (body && &body->object() != &own) deliverTo(body->object(), c, trigger);
}
}  // namespace

void PhysicsWorld::deliverContacts() {
    auto& im = *impl_;
    // Callbacks may add or remove colliders (which edits the list): take it.
    // A callback that delivers again takes its own list.
    std::vector<Impl::Event> nested;
    const bool outer = !im.deliveringNow;
    std::vector<Impl::Event>& events = outer ? im.delivering : nested;
    events.clear();
    events.swap(im.events);
    im.deliveringNow = true;
    for (size_t i = 0; i < events.size(); ++i) {
        const Impl::Event& e = events[i];
        // A collider removed by an earlier callback of this batch is gone.
        bool aLive = std::find(im.colliders.begin(), im.colliders.end(), e.a) != im.colliders.end();
        bool bLive = std::find(im.colliders.begin(), im.colliders.end(), e.b) != im.colliders.end();
        if (!aLive || !bLive) continue;
        deliverSide(*e.a, *e.b, e.point, e.normal, e.speed, e.trigger);
        deliverSide(*e.b, *e.a, e.point, -e.normal, e.speed, e.trigger);
    }
    events.clear();
    if (outer) im.deliveringNow = false;
}

}  // namespace fd
