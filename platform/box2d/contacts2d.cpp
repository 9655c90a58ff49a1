// Contact and trigger entries: Box2D reports a new touch inside its step;
// the world keeps it and hands it to the components of both objects once
// the step is over.
#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/object.hpp"
#include "platform/box2d/physics2d_world_impl.hpp"

namespace fd {

void Physics2DWorld::Impl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    auto* ra = reinterpret_cast<Collider2DRecord*>(fa->GetUserData().pointer);
    auto* rb = reinterpret_cast<Collider2DRecord*>(fb->GetUserData().pointer);
    if (!ra || !rb) return;
    Touch t{ra, rb, fa->IsSensor() || fb->IsSensor(), {}, {}, 0};
    const b2Body* ba = fa->GetBody();
    const b2Body* bb = fb->GetBody();
    b2Vec2 point;
    if (!t.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const int n = std::max(1, contact->GetManifold()->pointCount);
        point.SetZero();
        for (int i = 0; i < n; ++i) point += wm.points[i];
        point *= 1.0f / static_cast<float>(n);
        t.normal = fromB2(wm.normal);
    } else {
        // A trigger has no contact points: the middle of the overlap.
        const b2AABB& a = fa->GetAABB(0);
        const b2AABB& b = fb->GetAABB(0);
        const b2Vec2 lo = b2Max(a.lowerBound, b.lowerBound), hi = b2Min(a.upperBound, b.upperBound);
        point = 0.5f * (lo + hi);
    }
    t.point = fromB2(point);
    t.speed = (bb->GetLinearVelocityFromWorldPoint(point) - ba->GetLinearVelocityFromWorldPoint(point)).Length();
    touches.push_back(t);
}

namespace {

// Fixtures whose bounds meet a box.
struct Gather : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

bool unpushed(const b2Body* b) { return b->GetType() != b2_dynamicBody; }

}  // namespace

void Physics2DWorld::Impl::findKinematicTriggers() {
    // Box2D makes no contacts unless a dynamic body takes part, but a
    // kinematic trigger (a part carried by the moped) must still notice the
    // static ground it enters, and a kinematic body a static trigger.
    std::vector<std::pair<Collider2DRecord*, Collider2DRecord*>> now;
    for (auto& rec : colliders) {
        b2Fixture* fa = rec->fixture;
        if (!fa || fa->GetBody()->GetType() != b2_kinematicBody || !fa->GetBody()->IsEnabled()) continue;
        Gather g;
        world.QueryAABB(&g, fa->GetAABB(0));
        for (b2Fixture* fb : g.found) {
            auto* other = reinterpret_cast<Collider2DRecord*>(fb->GetUserData().pointer);
            if (!other || fb->GetBody() == fa->GetBody() || !unpushed(fb->GetBody())) continue;
            if (!fa->IsSensor() && !fb->IsSensor()) continue;
            if (!b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, fa->GetBody()->GetTransform(),
                               fb->GetBody()->GetTransform()))
                continue;
            const auto key = rec.get() < other ? std::make_pair(rec.get(), other) : std::make_pair(other, rec.get());
            if (std::find(now.begin(), now.end(), key) != now.end()) continue;
            now.push_back(key);
            if (std::find(kinematicOverlaps.begin(), kinematicOverlaps.end(), key) != kinematicOverlaps.end()) continue;
            // A new entry, told as a trigger with the middle of the overlap.
            const b2AABB& a = fa->GetAABB(0);
            const b2AABB& b = fb->GetAABB(0);
            const b2Vec2 point = 0.5f * (b2Max(a.lowerBound, b.lowerBound) + b2Min(a.upperBound, b.upperBound));
            const float speed = (fb->GetBody()->GetLinearVelocityFromWorldPoint(point) -
                                 fa->GetBody()->GetLinearVelocityFromWorldPoint(point))
                                    .Length();
            touches.push_back({rec.get(), other, true, fromB2(point), {}, speed});
        }
    }
    kinematicOverlaps.swap(now);
}

namespace {

// The objects that hear of a collider's touch: its own, and the object of
// the body it belongs to when that is another one.
std::vector<Object*> listeners(const Collider2DRecord& rec) {
    std::vector<Object*> out{&rec.comp->object()};
    if (rec.owner && rec.owner->obj != out.front()) out.push_back(rec.owner->obj);
    return out;
}

void tell(Object& obj, const Contact& c, bool trigger) {
    std::vector<Component*> list;
    for (const auto& comp : obj.components()) list.push_back(comp.get());
    for (Component* comp : list) {
        if (!comp->live()) continue;
        if (trigger)
            comp->onTrigger(c);
        else
            comp->onContact(c);
    }
}

}  // namespace

void Physics2DWorld::Impl::deliver() {
    std::vector<Touch> list;
    list.swap(touches);
    // One entry per pair of objects and kind, however many shapes touched.
    std::vector<std::tuple<const Object*, const Object*, bool>> told;
    for (const Touch& t : list) {
        Object* oa = &t.a->comp->object();
        Object* ob = &t.b->comp->object();
        const auto key = std::make_tuple(std::min<const Object*>(oa, ob), std::max<const Object*>(oa, ob), t.trigger);
        if (std::find(told.begin(), told.end(), key) != told.end()) continue;
        told.push_back(key);
        const auto la = listeners(*t.a);
        const auto lb = listeners(*t.b);
        Contact ca{ob, self.fromPlane(t.point, self.depthOf(oa->position())), -self.directionFromPlane(t.normal), t.speed};
        Contact cb{oa, self.fromPlane(t.point, self.depthOf(ob->position())), self.directionFromPlane(t.normal), t.speed};
        for (Object* o : la) tell(*o, ca, t.trigger);
        for (Object* o : lb) tell(*o, cb, t.trigger);
    }
}

}  // namespace fd
