/*
 * Small components that show, spawn, push or put away pieces of the town. Several are driven by
 * name: invoke maps an operation such as "hitnow" to its method, while the rest act on creation,
 * on a click or on physics steps. The world code and the dismissed hint are read from the
 * runtime's store.
 */
#include "modes/town_props.hpp"

#include "engine/object.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/physics.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {

void TownMaster::onCreated() {
    if (keys::worldCode.get(runtime().store()) <= 0)
        if (Object* c = object().child(0)) c->show();
}

bool TurbineDepot::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"activatee", &TurbineDepot::activatee}});
}

void TurbineDepot::activatee() {
    for (size_t i : {0, 1})
        if (Object* c = object().child(i)) c->show();
}

bool RandomVariant::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"checknow", &RandomVariant::checknow}});
}

void RandomVariant::onCreated() {
    // Both ends can be drawn, so a count of 3 gives child 0, 1 or 2.
    random = runtime().random().rangeInclusive(0, count - 1);
    if (Object* c = object().child(static_cast<size_t>(random))) c->show();
}

// onCreated only shows a child, so all are hidden first; the new draw may land on the same one
// again.
void RandomVariant::checknow() {
    for (int i = 0; i < count; ++i)
        if (Object* c = object().child(static_cast<size_t>(i))) c->hide();
    onCreated();
}

bool OneShotSpawner::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"hitnow", &OneShotSpawner::hitnow}});
}

void OneShotSpawner::hitnow() {
    if (hitted != 0) return;
    // Set before the spawn, so a failed instantiate uses up the one shot too.
    hitted = 1;
    Scene& s = scene();
    Object* canvas = s.find(names::kCanvas);
    Object* made = s.instantiate(spawn, canvas ? canvas->position() : Vec3{}, canvas ? canvas->rotation() : Quat{});
    if (!made) return;
    // Without the place object the spawn stays at the canvas, or at the origin if there is no
    // canvas either.
    if (Object* at = s.find(place)) made->setPosition(at->position());
    made->setName(madeName);
}

void MovingTarget::onCreated() {
    if (!mybody) mybody = object().get<RigidBody>();
}

void MovingTarget::onPhysicsStep() {
    if (!mybody) return;
    speed = mybody->velocity().length() * 2;
    // speed is twice the real one: with maxspeed 40 the push stops at 30, when the body moves at
    // 15.
    if (speed < maxspeed - 10) {
        const float push = vaarasuunta != 0 ? acceleration : -acceleration;
        mybody->addForce({push, 0, 0}, ForceMode::Force, ForceSpace::Local);
    }
}

bool TownHint::invoke(std::string_view op) { return dispatchOperation(*this, op, {{"clickme", &TownHint::clickme}}); }

namespace {
constexpr Vec3 kOutOfView{9999, 9999, 0};
}

void TownHint::onCreated() {
    // The stored flag keeps a dismissed hint away when the scene is created again.
    showed = keys::townHintDismissed.get(runtime().store());
    if (showed == 1) object().setLocalPosition(kOutOfView);
}

void TownHint::clickme() {
    object().setLocalPosition(kOutOfView);
    showed = 1;
    keys::townHintDismissed.set(runtime().store(), 1);
}

bool TownHint::onClick() {
    clickme();
    return true;
}

}  // namespace fd
