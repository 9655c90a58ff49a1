/*
 * Sends this player's moped to the rooms service and plays back the mopeds of others. The sender
 * samples transform, velocity, wheel spin and wheelie into one timed state. The receiver builds a
 * copy from the template, strips it of riding and physics and gives it its first state; later
 * states enter its buffer, and each update takes one pose from there. The buffer's clock trails
 * the newest state, so there are normally two states to blend between.
 */
#include "online/remote_moped.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/physics.hpp"
#include "ride/bike_animation.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"

namespace fd {

namespace {

// Starts from b, so a field that is not blended here comes from the later state; t runs from 0 (a)
// to 1 (b).
NetState between(const NetState& a, const NetState& b, float t) {
    NetState s = b;
    s.position = a.position + (b.position - a.position) * t;
    s.velocity = a.velocity + (b.velocity - a.velocity) * t;
    s.rotation = slerp(a.rotation, b.rotation, t);
    s.wheelSpin = a.wheelSpin + (b.wheelSpin - a.wheelSpin) * t;
    s.riderPose = a.riderPose + (b.riderPose - a.riderPose) * t;
    s.time = a.time + (b.time - a.time) * t;
    return s;
}

void forEachBelow(Object& o, const std::function<void(Object&)>& fn) {
    for (Object* c : o.children()) {
        fn(*c);
        forEachBelow(*c, fn);
    }
}

}  // namespace

// ---- the state buffer ---------------------------------------------------------

void StateBuffer::push(const NetState& s) {
    // Unreliable datagrams may come out of order: a state older than the
    // newest is of no use any more.
    if (!states_.empty() && s.time <= states_.back().time) return;
    // The times in the buffer rise strictly, which keeps the divisor in advance above zero.
    states_.push_back(s);
    while (states_.size() > kKept) states_.pop_front();
    // The clock is set on the first state or when it lags by more than 0.6 s: with the newest
    // state at 10.0 and the clock at 9.3 it jumps to 9.9.
    if (!started_ || states_.back().time - playback_ > kDelay + kCatchUp) {
        playback_ = states_.back().time - kDelay;
        started_ = true;
    }
}

NetState StateBuffer::advance(float dt) {
    if (states_.empty()) return {};
    playback_ += dt;
    while (states_.size() > 2 && states_[1].time <= playback_) states_.pop_front();
    const NetState& first = states_.front();
    if (playback_ <= first.time || states_.size() == 1) {
        NetState s = first;
        // Past the newest state: carried on by its velocity, a little way.
        const float ahead = std::clamp(playback_ - first.time, 0.0f, kCatchUp);
        s.position = s.position + s.velocity * ahead;
        return s;
    }
    const NetState& second = states_[1];
    // Reached only with two states left, as the loop above drops the front one while more remain;
    // the pose runs on from the newest by at most 0.5 s.
    if (playback_ >= second.time) {
        NetState s = second;
        s.position = s.position + s.velocity * std::min(playback_ - second.time, kCatchUp);
        return s;
    }
    // With states at 9.85 and 9.95 and the clock at 9.90, t is 0.5.
    return between(first, second, (playback_ - first.time) / (second.time - first.time));
}

// ---- sending ------------------------------------------------------------------

void NetworkedMoped::onUpdate(float dt) {
    sinceSent_ += dt;
    if (sinceSent_ < kSendInterval) return;
    sinceSent_ = 0;
    RoomsClient* c = roomsClient(runtime());
    if (!c || !id) return;
    NetState s;
    s.position = object().position();
    s.rotation = object().rotation();
    if (auto* body = object().get<RigidBody>()) s.velocity = body->velocity();
    if (auto* bike = object().get<BikeControl>()) {
        const auto& wheels = bike->wheels();
        if (wheels.size() > 1) s.wheelSpin = wheels[1].rotation;
        s.riderPose = bike->state().wheelie;
    }
    // Stamped with the sender's clock. The receiver compares these stamps only with each other, so
    // the two devices' clocks need not agree.
    s.time = static_cast<float>(runtime().time().realTime);
    c->sendState(id, s);
}

// ---- playing back ---------------------------------------------------------------

void RemoteMoped::onUpdate(float dt) {
    // An empty buffer would give a default state and throw the moped to that pose.
    if (buffer_.empty()) return;
    const NetState s = buffer_.advance(dt);
    object().setPosition(s.position);
    object().setRotation(s.rotation);
    for (Object* wheel : {rearWheel, frontWheel})
        if (wheel) wheel->setLocalEuler({s.wheelSpin, 0, 0});
    if (body) body->setLocalEuler({-s.riderPose, 0, 0});
}

Object* spawnRemoteMoped(Scene& s, const NetObjectInfo& info) {
    Object* m = s.instantiate(info.templateName, info.state.position, info.state.rotation);
    if (!m) return nullptr;
    m->setPosition(info.state.position);
    m->setRotation(info.state.rotation);
    m->setName(names::kRemoteMoped);
    m->setTag("");
    // No riding here: the other player's device rides it.
    Object* body = nullptr;
    // Read before the control is removed, since the pointer comes from its settings.
    if (auto* bike = m->get<BikeControl>()) body = bike->setting().MainBody;
    s.removeComponent(m->get<BikeControl>());
    s.removeComponent(m->get<RigidBody>());
    std::vector<Object*> gone;
    auto& remote = m->add<RemoteMoped>();
    remote.id = info.id;
    remote.owner = info.owner;
    remote.body = body;
    forEachBelow(*m, [&](Object& o) {
        if (auto* anim = o.get<BikeAnimation>()) s.removeComponent(anim);
        // Collected first, because removing a component changes the list being walked.
        std::vector<Collider*> colliders;
        for (const auto& c : o.components())
            if (auto* col = dynamic_cast<Collider*>(c.get())) colliders.push_back(col);
        for (Collider* col : colliders) s.removeComponent(col);
        // Removed after the walk, which is still going through the children.
        if (o.get<WheelContact>()) gone.push_back(&o);
        // Has to match before the rename below changes the names; the first match in the walk
        // wins.
        if (o.name() == names::kWheelBack && !remote.rearWheel) remote.rearWheel = &o;
        if (o.name() == names::kWheelFront && !remote.frontWheel) remote.frontWheel = &o;
    });
    for (Object* o : gone) s.remove(o);
    // Renamed, so that this player's moped and camera never find its parts.
    forEachBelow(*m, [](Object& o) { o.setName(o.name() + " remote"); });
    remote.take(info.state);
    return m;
}

}  // namespace fd
