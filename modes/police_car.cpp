/*
 * Moves the car between waiting and chasing with two flags. A repeated check weighs the moped's
 * distance, speed and wheelie and sets isgoing; while that is 1, each frame sends the navigation
 * agent after the moped, measures the distance anew and ends the chase on a catch or out of range.
 * ready2 holds the check off while the car is being sent back to its place. The distance member
 * links the parts: the check, the frame update and the siren volume work from it.
 */
#include "modes/police_car.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "platform/navigation.hpp"
#include "modes/traffic_cars.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"

namespace fd {

namespace police {

// Range is tested first, so at 150 the chase ends whatever the speed. At 149 a speed of 71 starts
// it, while 70 with a low front wheel gives Keep: slowing down does not shake off a chase already
// running.
Check check(float distance, float speed, float wheelie) {
    if (distance >= kChaseRange) return Check::Stop;
    if (speed > kSpeedLimit || wheelie > kWheelieLimit) return Check::Start;
    return Check::Keep;
}

float sirenVolume(float distance, float current) {
    // At distance 20 this gives (50 - 20) * 0.01 = 0.3; at 60 it gives -0.1, which setSirenVolume
    // turns into 0.
    if (current < kLoudest) return (50 - distance) * 0.01f;
    return kLoudest;
}

}  // namespace police

namespace {
constexpr float kFindDelay = 1;
constexpr float kFirstCheck = 2, kCheckPeriod = 3;
constexpr float kBackDelay = 3;
constexpr float kWheelTurn = -5;  // degrees per physics step
}  // namespace

bool PoliceCar::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"findparts", &PoliceCar::findparts},
                              {"checkifgo", &PoliceCar::checkifgo},
                              {"findparts2", &PoliceCar::findparts2},
                              {"findparts2back", &PoliceCar::backToWaitingPoint},
                              {"warrppii", &PoliceCar::warrppii}});
}

void PoliceCar::onCreated() {
    agent = object().get<NavAgent>();
    siren = object().get<AudioSource>();
    object().invokeLater("findparts", kFindDelay);
    object().invokeRepeating("checkifgo", kFirstCheck, kCheckPeriod);
}

void PoliceCar::findMoped() {
    Object* m = scene().find(names::kPlayerMoped);
    kohde = m ? m->get<BikeControl>() : nullptr;
}

void PoliceCar::warpToWaitingPoint() {
    if (agent) agent->warp(police::kWaitingPoint);
}

void PoliceCar::findparts() {
    findMoped();
    warpToWaitingPoint();
}

void PoliceCar::warrppii() { object().invokeLater("findparts", kFindDelay); }

void PoliceCar::findparts2() {
    isgoing = 0;
    // With isgoing alone cleared, the repeating check could start a new chase before
    // backToWaitingPoint has run.
    ready2 = 0;
    object().invokeLater("findparts2back", kBackDelay);
}

void PoliceCar::backToWaitingPoint() {
    findMoped();
    warpToWaitingPoint();
    ready2 = 1;
}

void PoliceCar::checkifgo() {
    if (ready2 != 1) return;
    // A moped that is gone is looked for again; this check goes by the
    // distance it had.
    if (!kohde) findMoped();
    else distance = fd::distance(object().position(), kohde->object().position());
    // Without a moped, speed and wheelie count as 0, so this check can end a chase or leave it,
    // but not start one.
    const BikeState* bike = kohde ? &kohde->state() : nullptr;
    switch (police::check(distance, bike ? bike->speed : 0, bike ? bike->wheelie : 0)) {
        case police::Check::Stop:
            if (agent) agent->setEnabled(false);
            isgoing = 0;
            break;
        case police::Check::Start:
            isgoing = 1;
            if (agent) agent->setEnabled(true);
            if (siren && !siren->isPlaying()) siren->play();
            break;
        case police::Check::Keep: break;
    }
}

void PoliceCar::setSirenVolume() {
    volumevoima2 = police::sirenVolume(distance, volumevoima2);
    // A negative volume is silence.
    if (siren) siren->volume = volumevoima2 > 0 ? volumevoima2 : 0;
}

void PoliceCar::onUpdate(float) {
    if (isgoing != 1) return;
    if (!kohde) findMoped();
    if (!kohde) return;
    const Vec3 target = kohde->object().position();
    if (agent) agent->setDestination(target);
    distance = fd::distance(object().position(), target);
    if (distance < police::kCatchDistance) {
        // A missing rider is ignored.
        if (Object* rider = scene().find(names::kRider)) rider->sendMessage(names::kRiderFalls);
        if (agent) agent->stop();
        // Ends the chase at the catch, so the next frame returns early and the rider is not sent
        // the fall message again.
        isgoing = 0;
    }
    if (distance < police::kChaseRange) {
        setSirenVolume();
    } else {
        if (siren) siren->stop();
        isgoing = 0;
    }
}

void PoliceCar::onPhysicsStep() {
    if (isgoing != 1 || ready2 != 1) return;
    turnCarWheels(object(), kWheelTurn, 2);
}

}  // namespace fd
