/*
 * Drives a knocked-over figure from creation to removal. onCreated detaches a cyclist's bicycle
 * parts, turns gravity off, pushes the body according to the moped's current speed and schedules
 * gravityon by name, which comes back through invoke. onPhysicsStep counts the life and removes
 * the object at its end.
 */
#include "modes/town_ragdoll.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/physics.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"

namespace fd {

float mopedSpeed(const Object& o) {
    Object* m = o.scene().find(names::kPlayerMoped);
    auto* bike = m ? m->get<BikeControl>() : nullptr;
    return bike ? bike->state().speed : 0;
}

namespace {
constexpr size_t kFreedParts = 3;  // the cyclist's bicycle, its wheels
constexpr size_t kFirstFreed = 2;

// Returns null if the skeleton or its second child is missing, so callers must check.
Object* hipsOf(const Object& figure) {
    Object* skeleton = figure.child(0);
    return skeleton ? skeleton->child(1) : nullptr;
}

// Sets `body` spinning about `axis` (local) at the fastest a body spins.
void spin(RigidBody& body, const Vec3& localAxis) {
    // The local axis is turned into world space and rescaled, so only its direction matters: the
    // cat's and the pig's axes have the same proportions and give the same spin. A zero axis is
    // skipped, as it has no direction to divide out.
    const Vec3 world = body.object().rotation() * localAxis;
    const float len = world.length();
    if (len > 0) body.setAngularVelocity(world * (town::kMaxSpin / len));
}
}  // namespace

bool Ragdoll::invoke(std::string_view op) { return dispatchOperation(*this, op, {{"gravityon", &Ragdoll::gravityon}}); }

template <class F>
void Ragdoll::eachPart(F&& f) const {
    auto visit = [&](Object* o) {
        if (o)
            if (auto* b = o->get<RigidBody>()) f(*b);
    };
    if (kind == Kind::Cat || kind == Kind::Pig) {
        visit(&object());
        return;
    }
    Object* hips = hipsOf(object());
    if (!hips) return;
    Object* a = hips->child(0);
    Object* b = hips->child(1);
    // The hips, children 0 and 1 with the first child of each, and child 2; visit skips null
    // entries and parts without a body.
    for (Object* part : {hips, a, a ? a->child(0) : nullptr, b, b ? b->child(0) : nullptr, hips->child(2)}) visit(part);
}

void Ragdoll::onCreated() {
    if (kind == Kind::Cyclist) {
        for (size_t i = 0; i < kFreedParts; ++i)
            if (Object* c = object().child(kFirstFreed)) c->setParent(nullptr, true);
    }
    // The parts hang where they were made until the push has moved them.
    eachPart([](RigidBody& b) { b.setUseGravity(false); });
    push(mopedSpeed(object()));
    object().invokeLater("gravityon", town::kGravityDelay);
}

void Ragdoll::push(float s) {
    // At moped speed 10 the impulse along local -y is 50 for the pedestrian, 10 for the cat and 1
    // for the pig.
    switch (kind) {
        case Kind::Pedestrian:
            if (Object* hips = hipsOf(object()))
                if (auto* b = hips->get<RigidBody>()) b->addForce({0, -s * 5, 0}, ForceMode::Impulse, ForceSpace::Local);
            break;
        case Kind::Cat:
            if (auto* b = object().get<RigidBody>()) {
                b->addForce({0, -s, 0}, ForceMode::Impulse, ForceSpace::Local);
                spin(*b, {1110000, 1100000, 1100000});
            }
            break;
        case Kind::Pig:
            if (auto* b = object().get<RigidBody>()) {
                b->addForce({0, -s * 0.1f, 0}, ForceMode::Impulse, ForceSpace::Local);
                spin(*b, {1110, 1100, 1100});
            }
            break;
        case Kind::Cyclist: break;
    }
}

void Ragdoll::gravityon() {
    eachPart([](RigidBody& b) { b.setUseGravity(true); });
}

void Ragdoll::onPhysicsStep() {
    if (town::lifeOver(mytime)) scene().remove(&object());
}

}  // namespace fd
