// BikeControl: the ride counters (wheelie and drift distances), the speed
// records, the crashes and their wear, the engine failure, the finish and
// the verbs the rider and the race use.
#include <cstdio>
#include <cstdlib>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"
#include "ride/race_link.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {

void send(Scene& sc, const char* objectName, const char* operation) {
    if (Object* o = sc.find(objectName)) o->sendMessage(operation);
}

// The race time as the race clock shows it with two decimals.
float clockTime(float raceClock) {
    char clock[32];
    std::snprintf(clock, sizeof clock, "%.2f", static_cast<double>(raceClock));
    // A clock of 65.237 becomes "65.24" and gives a race time of 59.24.
    return std::strtof(clock, nullptr) - 6;
}

}  // namespace

int tyreGrade(float t) {
    // The bounds are strict and the middle band grades highest: 3500 gives 1, 2500 gives 2, 2000
    // gives 1 and 1000 gives 0.
    if (t > 3000) return 1;
    if (t > 2000) return 2;
    if (t > 1000) return 1;
    return 0;
}

void BikeControl::prompt(PromptChange change, float metres) { lastStep.prompts.push_back({change, metres}); }

// ---- the rider and the race -----------------------------------------------------

void BikeControl::fall() { crashed = true; }
void BikeControl::settleFall() { crashed = false; }
void BikeControl::endRide() { ready = 0; }

void BikeControl::pause() {
    wheelieAtPause = wheelie;
    // A kinematic body's speed is not saved, so pause() has to run before the body is made
    // kinematic, as holdMopedForPause() does.
    if (rigid_ && !rigid_->kinematic()) {
        velocityAtPause = rigid_->velocity();
        spinAtPause = rigid_->angularVelocity();
    }
    ready = 0;
    // Any value but 0 keeps stepWheelieCrash() from counting a crash.
    pauseGrace = 1;
    throttle = 0;
}

void BikeControl::resume() {
    ready = 1;
    wheelie = wheelieAtPause;
    if (rigid_ && !rigid_->kinematic()) {
        rigid_->setVelocity(velocityAtPause);
        rigid_->setAngularVelocity(spinAtPause);
    }
    // Emptied after use, so a later pause that saves no speed cannot bring this one back.
    velocityAtPause = spinAtPause = {};
}

void BikeControl::startRace() {
    started = 1;
    if (rigid_) rigid_->releaseAll();
}

void BikeControl::holdBrake() { brakePedal = -1; }

// ---- counters and records ----------------------------------------------------------

// A moped with no wheel on the ground for more than a tenth of a second is
// flying or falling, not riding (the air push takes a falling moped past its
// speed figure within a third of a second): no speed it reaches counts as a
// record.
constexpr int kRecordAirSteps = 5;
// How far below its start the moped must fall to have left the world.
constexpr float kWorldFloorDrop = 40;

void BikeControl::frameSpeedRecords() {
    // stepOffTheWorld() keeps this count; five airborne steps still allow a record, the sixth does
    // not.
    if (stepsOffGround_ > kRecordAirSteps) return;
    Store& store = runtime().store();
    if (speed > static_cast<float>(fastestWheelie) && wheelie > 10) {
        fastestWheelie = R(speed);
        keys::fastestWheelie.set(store, fastestWheelie);
    }
    // A new top speed must beat the old one by more than 1: with 60 kept, 61 changes nothing and
    // 61.5 does.
    if (speed > static_cast<float>(topSpeed + 1)) {
        topSpeed = R(speed);
        keys::topSpeed.set(store, topSpeed);
    }
}

void BikeControl::stepWheelieDistance() {
    if (wheelie > 10) {
        frontWheelUp = 1;
        // At speed 50 each step adds 0.25, so 40 steps make 10 metres.
        wheelieDistance += speed * 0.005f;
        prompt(PromptChange::Wheelie, wheelieDistance);
        return;
    }
    prompt(PromptChange::WheelieDown);
    // Runs once when the front wheel comes down: the distance joins the total, is compared with
    // the longest, then is cleared for the next wheelie. A 12 against a longest of 10 is stored.
    if (frontWheelUp == 1) {
        frontWheelUp = 0;
        totalWheelies += wheelieDistance;
        if (wheelieDistance > longestWheelie) {
            keys::longestWheelie.set(runtime().store(), wheelieDistance);
            longestWheelie = wheelieDistance;
        }
        wheelieDistance = 0;
    }
}

void BikeControl::driftAdvance() {
    driftSteps += 1;
    driftDistance += speed * 0.0036f;
    prompt(PromptChange::Drifting, driftDistance);
}

void BikeControl::driftEnd() {
    slip = 0.8f;
    spinning = 0;
    totalDrifting += driftDistance;
    driftSteps = 0;
    driftDistance = 0;
    prompt(PromptChange::Clear);
}

// ---- crashes --------------------------------------------------------------------------

void BikeControl::stepWheelieCrash() {
    if (wheelie > 80) send(scene(), names::kEffectsSound, names::kPlayWheelieWarning);
    if (wheelie > 100 && pauseGrace == 0 && ready == 1) {
        // Zeroed so the same lean does not count as a second crash before wheelie is worked out
        // again.
        wheelie = 0;
        ++events.scoreFrameHides;
        // Online the moped is stopped dead and ready stays 1, so the ride goes on; offline the
        // rider falls.
        if (online == 1) {
            if (rigid_) {
                rigid_->setVelocity({});
                rigid_->setAngularVelocity({});
            }
        } else {
            riderFalls();
        }
        crashwear();
    }
}

void BikeControl::riderFalls() {
    Object* rider = rider_ ? rider_ : scene().find(names::kRider);
    if (rider) rider->sendMessage(names::kRiderFalls);
}

void BikeControl::crashwear() {
    Store& store = runtime().store();
    applyCrashWear(store);
    // Read after applyCrashWear() has worked on the store, or these slots would keep their old
    // conditions.
    for (int slot : {0, 4, 5}) partCondition[static_cast<size_t>(slot)] = keys::partCondition(slot).get(store);
}

void BikeControl::stepOffTheWorld() {
    bool touching = false;
    for (const WheelComponent& w : wheelRecords_)
        if (w.collider && w.collider->isGrounded()) touching = true;
    // Counted before the early return, since frameSpeedRecords() relies on it whether or not the
    // ride is ready. One grounded wheel resets it.
    stepsOffGround_ = touching ? 0 : stepsOffGround_ + 1;
    // With a start height of 12 the moped has left the world below -28.
    if (leftWorld_ || ready != 1 || object().position().y > startHeight_ - kWorldFloorDrop) return;
    // Off the edge of the world: the ride ends as a crash does.
    leftWorld_ = true;
    ++events.scoreFrameHides;
    if (online == 0) riderFalls();
    ready = 0;
    crashwear();
    if (rigid_) {
        rigid_->setVelocity({});
        rigid_->setAngularVelocity({});
        rigid_->setKinematic(true);
    }
}

void BikeControl::stepEngineFailure() {
    // A durability loaded at 34 or less can fail once it drops below 1: loaded at 30 and worn to
    // 0.5 it fails, loaded at 35 it does not.
    if (online == 1 || loadedDurability > 34 || !(durability < 1)) return;
    if (engineFailed == 0) {
        engineFailed = 1;
        if (assembly_) assembly_->sendMessage(names::kCreateExplosion);
        ++events.scoreFrameHides;
        riderFalls();
        Store& store = runtime().store();
        applyEngineFailureWear(store);
        partCondition[6] = keys::partCondition(6).get(store);
    }
    // Outside the block that runs once, so the flag and the message are renewed on each step while
    // the failure lasts.
    lastStep.engineFailing = true;
    prompt(PromptChange::MotorFailure);
}

void BikeControl::onContact(const Contact& c) {
    if (!c.other) return;
    ++events.contacts;
    const std::string& tag = c.other->tag();
    const bool car = tag == names::kCarTag;
    // An obstacle ends the ride at any speed, a car only above 40; at exactly 40 the horn sounds
    // and the ride goes on.
    if (ready == 1 && (tag == names::kObstacleTag || (car && speed > 40))) {
        ++events.scoreFrameHides;
        if (online == 0) riderFalls();
        // With ready at 0, further contacts of the same crash add no more wear.
        ready = 0;
        if (car) send(scene(), names::kEffectsSound, names::kPlayHorn);
        crashwear();
    } else if (car && ready == 1) {
        send(scene(), names::kEffectsSound, names::kPlayHorn);
    }
}

// ---- the finish -------------------------------------------------------------------------

void BikeControl::onTrigger(const Contact& c) {
    // finishRide() clears ready, so a second trigger on the line does nothing.
    if (c.other && c.other->tag() == names::kFinishTag && ready == 1) finishRide();
}

void BikeControl::finishRide() {
    Scene& sc = scene();
    ready = 0;
    finish.speed = speed;
    finish.tyreGrade = tyreGrade(tyreTemperature);
    Object* raceObj = sc.find(names::kRace);
    RaceLink* race = raceObj ? raceObj->get<RaceLink>() : nullptr;
    const bool onlineRace = sc.index() == scenes::kOnlineRace;
    // Filled in before the record is handed over; outside the online race ownTime keeps its
    // earlier value.
    if (onlineRace && race) finish.ownTime = clockTime(race->raceClock());
    if (race) race->finishRecorded(finish);
    // Once this count is above 0, RidePrompt takes the moped's line down and adds no new one.
    ++events.finishes;
    if (onlineRace) {
        send(sc, names::kOnlineRace, names::kPlayerFinished);
        if (rigid_) {
            rigid_->setVelocity({});
            rigid_->setAngularVelocity({});
        }
    } else if (raceObj) {
        raceObj->sendMessage(names::kPlayerFinished);
    }
    send(sc, names::kEffectsSound, names::kPlayRecordSound);
}

}  // namespace fd
