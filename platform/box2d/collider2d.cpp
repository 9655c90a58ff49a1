// Box and circle colliders and the fixtures they become. A collider belongs
// to the nearest RigidBody2D on its object or above it; without one it is a
// static collider with a body of its own.
#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "platform/box2d/physics2d_world_impl.hpp"

namespace fd {

namespace {

// Smaller shapes than this make Box2D's polygon maths fall apart.
constexpr float kSmallest = 0.0025f;

// Boxes pass their half sides here, so a side must exceed 0.005, while circles pass the full
// radius. NaN and infinity fail too.
bool finiteSize(float v) { return std::isfinite(v) && v > kSmallest; }

}  // namespace

Collider2D::~Collider2D() = default;

void Collider2D::onCreated() { rec_ = scene().system<Physics2DWorld>().impl().addCollider(*this); }

// The pointer is cleared before the record is freed, so a later setter or a second call finds
// nothing to touch.
void Collider2D::onRemoved() {
    if (!rec_) return;
    Collider2DRecord* rec = rec_;
    rec_ = nullptr;
    scene().system<Physics2DWorld>().impl().removeCollider(rec);
}

// Only marks the record; syncCollider rebuilds the fixture later. Clearing refusedLogged lets a
// new bad shape be logged once more.
void Collider2D::shapeChanged() {
    if (!rec_) return;
    rec_->dirty = true;
    rec_->refusedLogged = false;
}

// The sensor flag can change on a live fixture, so no rebuild is needed. Without a fixture the
// stored value waits for createFixture.
void Collider2D::setTrigger(bool on) {
    trigger_ = on;
    if (rec_ && rec_->fixture) rec_->fixture->SetSensor(on);
}

void Collider2D::setOffset(Vec2 o) {
    if (!accept2D(*this, std::isfinite(o.x) && std::isfinite(o.y), "a collider offset that is not a number is refused"))
        return;
    offset_ = o;
    shapeChanged();
}

void Collider2D::setFriction(float f) {
    if (!accept2D(*this, std::isfinite(f) && f >= 0, "a friction below zero or not a number is refused")) return;
    friction_ = f;
    if (rec_ && rec_->fixture) rec_->fixture->SetFriction(f);
}

void Collider2D::setBounciness(float b) {
    if (!accept2D(*this, std::isfinite(b) && b >= 0, "a bounciness below zero or not a number is refused")) return;
    bounciness_ = b;
    if (rec_ && rec_->fixture) rec_->fixture->SetRestitution(b);
}

RigidBody2D* Collider2D::attachedBody() const { return rec_ && rec_->owner ? rec_->owner->comp : nullptr; }

// The size is not checked here, since the object's scale also counts; createFixture judges the
// product.
void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

void CircleCollider2D::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

// --- fixtures in the world ----------------------------------------------------

Collider2DRecord* Physics2DWorld::Impl::addCollider(Collider2D& c) {
    // Each record has its own heap allocation, so its address holds while the vector grows. The
    // component, the fixture's user data and the touch lists all keep that raw pointer.
    auto rec = std::make_unique<Collider2DRecord>();
    rec->comp = &c;
    colliders.push_back(std::move(rec));
    return colliders.back().get();
}

// The record goes last: destroying the fixture can end contacts whose user data points to it, and
// the touch lists compare against it.
void Physics2DWorld::Impl::removeCollider(Collider2DRecord* rec) {
    destroyFixture(*rec);
    if (rec->own && rec->own->body) world.DestroyBody(rec->own->body);
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [&](const Touch& t) { return t.a == rec || t.b == rec; }),
                  touches.end());
    kinematicOverlaps.erase(std::remove_if(kinematicOverlaps.begin(), kinematicOverlaps.end(),
                                           [&](const auto& k) { return k.first == rec || k.second == rec; }),
                            kinematicOverlaps.end());
    colliders.erase(std::remove_if(colliders.begin(), colliders.end(), [&](const auto& c) { return c.get() == rec; }),
                    colliders.end());
}

// Walks from the collider's own object upwards, so the nearest body wins. A RigidBody2D that has
// no record yet is passed over and the search goes on.
Body2DRecord* Physics2DWorld::Impl::ownerOf(const Collider2D& c) const {
    for (const Object* o = &c.object(); o; o = o->parent())
        if (const RigidBody2D* rb = o->get<RigidBody2D>())
            if (rb->record()) return rb->record();
    return nullptr;
}

void Physics2DWorld::Impl::destroyFixture(Collider2DRecord& rec) {
    if (rec.fixture) {
        rec.fixture->GetBody()->DestroyFixture(rec.fixture);
        if (rec.owner) rec.owner->massDirty = true;
    }
    rec.fixture = nullptr;
    rec.owner = nullptr;
}

// Brings the fixture in line with the component: picks the owning body, drops a fixture that is
// stale or on the wrong body, then builds a new one. A collider that is not live loses its fixture
// but keeps its dirty mark.
void Physics2DWorld::Impl::syncCollider(Collider2DRecord& rec) {
    Collider2D& c = *rec.comp;
    const bool on = c.live();
    Body2DRecord* want = on ? ownerOf(c) : nullptr;
    if (want && rec.own) {
        // A body came above a collider that stood on its own.
        destroyFixture(rec);
        if (rec.own->body) world.DestroyBody(rec.own->body);
        rec.own.reset();
    }
    if (on && !want) {
        if (!rec.own) {
            rec.own = std::make_unique<Body2DRecord>();
            rec.own->ownerCollider = &c;
            rec.own->obj = &c.object();
        }
        want = rec.own.get();
    }
    // Must come before createFixture, which dereferences the owner's body.
    if (rec.own) syncBody(*rec.own);
    if (!on) {
        destroyFixture(rec);
        return;
    }
    // destroyFixture also clears the owner, so the next test sees a mismatch and builds again,
    // even when only the shape had changed.
    if (rec.fixture && (rec.owner != want || rec.dirty)) destroyFixture(rec);
    if (!rec.fixture && (rec.dirty || rec.owner != want)) {
        rec.owner = want;
        // A refused shape leaves the owner null, so each later sync tries again, and a change of
        // scale alone can make it valid. refusedLogged keeps those retries from repeating the log
        // line.
        if (!createFixture(rec)) rec.owner = nullptr;
    }
    rec.dirty = false;
    if (rec.fixture && rec.fixture->IsSensor() != c.isTrigger()) rec.fixture->SetSensor(c.isTrigger());
}

// Needs rec.owner set and its body present. Returns false, with no fixture made, for a shape that
// is too small or of an unknown kind.
bool Physics2DWorld::Impl::createFixture(Collider2DRecord& rec) {
    Collider2D& c = *rec.comp;
    Object& obj = c.object();
    b2Body& body = *rec.owner->body;

    // Where the collider's object sits on the body, in the body's frame.
    b2Vec2 at(0, 0);
    float turn = 0;
    // On the body's own object both stay zero. For a child, the turn is the difference of angles:
    // object at 90 degrees and body at 30 give 60, in radians.
    if (&obj != rec.owner->obj) {
        at = body.GetLocalPoint(toB2(self.toPlane(obj.position())));
        turn = self.angleOf(obj.rotation()) * kDegToRad - body.GetAngle();
    }
    // Box2D shapes carry no scale, so it is worked into the sizes here. The absolute value lets a
    // mirrored object keep a positive size.
    const Vec3 ls = obj.lossyScale();
    const Vec2 scale = self.toPlane({std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)});
    const b2Rot rot(turn);
    const b2Vec2 off(c.offset().x * scale.x, c.offset().y * scale.y);
    // The offset is scaled, then turned, then added: offset (1, 0) at scale 2 and a quarter turn
    // lands at (0, 2) from the object.
    const b2Vec2 center = at + b2Mul(rot, off);

    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (const auto* bc = dynamic_cast<const BoxCollider2D*>(&c)) {
        const float hx = bc->size().x * scale.x * 0.5f, hy = bc->size().y * scale.y * 0.5f;
        if (!finiteSize(hx) || !finiteSize(hy)) {
            if (!rec.refusedLogged) logRefusal(obj, "a box collider without size is refused");
            rec.refusedLogged = true;
            return false;
        }
        box.SetAsBox(hx, hy, center, turn);
        def.shape = &box;
    } else if (const auto* cc = dynamic_cast<const CircleCollider2D*>(&c)) {
        // A circle cannot become an ellipse, so the larger scale counts: radius 0.5 at scale (1,
        // 3) gives 1.5.
        const float r = cc->radius() * std::max(scale.x, scale.y);
        if (!finiteSize(r)) {
            if (!rec.refusedLogged) logRefusal(obj, "a circle collider without radius is refused");
            rec.refusedLogged = true;
            return false;
        }
        circle.m_radius = r;
        circle.m_p = center;
        def.shape = &circle;
    } else {
        return false;
    }
    def.density = 1;
    def.friction = c.friction();
    def.restitution = c.bounciness();
    def.isSensor = c.isTrigger();
    // SayGoodbye reads this pointer back to find the record, so the record must outlive the
    // fixture.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    rec.fixture = body.CreateFixture(&def);
    rec.owner->massDirty = true;
    body.SetAwake(true);
    return true;
}

// Box2D calls this for fixtures that die with their body, not for those removed through
// DestroyFixture. Box2D frees the fixture itself, so only the pointers are dropped; the dirty mark
// makes the next syncCollider build a new one.
void Physics2DWorld::Impl::SayGoodbye(b2Fixture* fixture) {
    auto* rec = reinterpret_cast<Collider2DRecord*>(fixture->GetUserData().pointer);
    if (!rec) return;
    rec->fixture = nullptr;
    rec->owner = nullptr;
    rec->dirty = true;
}

}  // namespace fd
