// BikeControl: the controls' verbs, the manual gearbox (R, N, 1, 2, ...),
// the clutch launch and the one-shot nitro.
#include <algorithm>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"
#include "state/save_keys.hpp"

namespace fd {

namespace {

// Tank used per physics step by nitro level; levels outside 1..4 use none.
float nitroBurn(int level) {
    switch (level) {
        case 1: return 0.9f;
        case 2: return 0.8f;
        case 3: return 0.6f;
        case 4: return 0.4f;
        default: return 0;
    }
}

}  // namespace

// ---- the controls ---------------------------------------------------------------

void BikeControl::setThrottle(float amount) { throttle = amount; }
void BikeControl::setBrakePedal(float amount) { brakePedal = amount; }
void BikeControl::setLift(bool on) { lift = on; }
void BikeControl::setSteerAmount(float amount) { steerAmount = amount; }
void BikeControl::setHandBrake(bool on) { handBrake = on; }
void BikeControl::setSecondShift(bool on) { secondShift = on; }
void BikeControl::setThrottleSlider(int slider) { throttleSlider = slider; }

bool BikeControl::fireNitro(float amount) {
    // A second press while the charge burns would add the burn's speed
    // bonus twice and take only one back at the end.
    if (nitro != 0) return false;
    activatenos();
    nitro = amount;
    return true;
}

// ---- the gearbox ------------------------------------------------------------------

void BikeControl::ShiftUp() {
    neutral = false;
    const int n = static_cast<int>(setting_.gears.size());
    if (currentGear + 1 < n) {
        if (motorRPM > 5000) {
            if (grip < 50) {
                spinning = 1;
            } else {
                lift = lifting = true;
                wheelie = 10;
            }
        } else if (motorRPM > 2800) {
            if (rigid_) rigid_->addForce(object().forward() * 24000, ForceMode::Impulse);
        }
        motorRPM = 700;
    }
    const double now = scene().time();
    if (now < shiftDelay) return;
    if (currentGear < n - 1) {
        ++events.gearChanges;
        currentGear += 1;
        if (wheelie > 10) wheelie -= 5;
        shiftDelay = static_cast<float>(now + 0.5);
        shiftTime = 0.5f;
    }
    applyGearFigures();
}

void BikeControl::ShiftDown() {
    if (motorRPM > 5000) spinning = 1;
    const double now = scene().time();
    if (now < shiftDelay) return;
    if (currentGear > 0 || neutral) {
        ++events.gearChanges;
        if (currentGear == 0) {
            neutral = false;  // from neutral into reverse
        } else if (currentGear == 1) {
            if (!neutral) {
                currentGear = 0;
                neutral = true;
            }
        } else {
            currentGear -= 1;
        }
        shiftTime = 0.5f;
        shiftDelay = static_cast<float>(now + 0.1);
    }
    applyGearFigures();
}

// ---- the clutch ---------------------------------------------------------------------

void BikeControl::clutchPress() {
    neutral = true;
    lift = false;
}

void BikeControl::clutchRelease() {
    paastaakytkimen();
    neutral = false;
}

// The clutch let out: above 5000 rpm the tyre spins, above 3000 the front
// wheel lifts; from a standstill the moped jumps off the line.
void BikeControl::paastaakytkimen() {
    if (motorRPM > 5000) {
        spinning = 1;
    } else if (motorRPM > 3000) {
        lift = lifting = true;
        wheelie = 10;
    }
    if (speed < 10 && rigid_) rigid_->addForce(object().forward() * 14000, ForceMode::Impulse);
    ++events.clutchReleases;
}

// The throttle let go: the engine drops to 5000 rpm at most.
void BikeControl::loysaanyt() {
    if (motorRPM > 5000) motorRPM = 5000;
}

// ---- the nitro -----------------------------------------------------------------------

void BikeControl::activatenos() {
    setting_.LimitForwardSpeed += 20;
    keys::partInUse(kNitroSlot).set(runtime().store(), 0);
}

void BikeControl::stepNitro() {
    if (nitro != 1) return;
    lastStep.nitroBurned = true;
    nitroTank -= nitroBurn(nitroLevel);
    if (nitroTank < 1) {
        nitro = 0;
        setting_.LimitForwardSpeed -= 20;
        lastStep.nitroBurntOut = true;
    }
}

}  // namespace fd
