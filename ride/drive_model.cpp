// BikeControl: the drive model. Every frame the steering, the lean and the
// wheelie angle (which only tilts the visual body); every physics step the
// wheelie build-up, the steering torques, the pushes on the body, the
// throttle and wheelspin rules, the two wheels (wheel_model.cpp), the
// engine speed and the motor torque.
#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/physics.hpp"
#include "ride/bike_control.hpp"
#include "ride/drive_forces.hpp"
#include "ride/gyro.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {

constexpr float kStep = Time::kPhysicsStep;

// The engine's efficiency, one entry per 250 rpm from 0 rpm: full at 1750
// to 2249 rpm.
constexpr float kEfficiencyStep = 250;
constexpr std::array<float, 22> kEfficiency{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f,
                                            1.0f, 0.95f, 0.8f, 0.7f,  0.6f, 0.5f,  0.45f, 0.4f,
                                            0.36f, 0.33f, 0.3f, 0.2f, 0.1f, 0.05f};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Moves angle a towards b by the fraction t along the shortest way round.
float lerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d < 0) d += 360;
    if (d > 180) d -= 360;
    return a + d * clamp01(t);
}

// Moves v towards 0 by `by` without passing it.
float fallTowardsZero(float v, float by) {
    if (!(by < v)) return 0;  // also when `by` is not finite
    return v - by;
}

RevBand revBandOf(float rpm) {
    if (rpm > 5000) return RevBand::Over;
    if (rpm > 3000) return RevBand::Launch;
    return RevBand::Low;
}

}  // namespace

float engineEfficiency(float motorRPM) {
    const int index = std::clamp(static_cast<int>(std::floor(motorRPM / kEfficiencyStep)), 0, 21);
    return kEfficiency[static_cast<size_t>(index)];
}

float motorTorqueStep(float power, float gearRatio, float efficiency, float previousTorque) {
    return power * gearRatio * efficiency + 0.9f * previousTorque;
}

float drivePushForce(const DrivePushState& s) {
    const float S = s.limitForwardSpeed - 5;
    const float A = static_cast<float>(s.accelerationFigure / 30);
    const bool free = s.speed < S && !s.braking && !s.clutchHeld;
    if (s.nitroBurning) return free && s.speed > 1 ? A * (s.spinning ? 22000.0f : 29000.0f) : 0.0f;
    if (free && s.speed > 1 && s.throttle > 0.1f) {
        if (s.spinning) return s.throttleSlider ? s.throttle * 10000 * A : A * 15000;
        return s.throttle * 21000 * A;
    }
    if (free && s.speed > 5 && s.throttle == 0) return 17000;
    return 0;
}

float shiftTimeAfterStep(float t) {
    if (t > 0.1f) return t - 0.1f;
    if (t < -0.1f) return t + 0.1f;
    return 0;
}

float BikeControl::tiltInput() const {
    if (!tiltSource_) return 0;
    if (auto* g = tiltSource_->get<Gyro>()) return g->tilt;
    return 0;
}

// ---- every frame ----------------------------------------------------------------

void BikeControl::onUpdate(float dt) {
    brake = throttle > 0.1f && brakePedal == -1;
    if (brake) spinning = 1;
    frameSteer(dt);
    if (crashed) {
        if (Object* body = setting_.MainBody) body->setLocalRotation(Quat::identity());
        wheelie = 0;
        return;
    }
    frameWheelie(dt);
    frameSpeedRecords();
}

void BikeControl::frameSteer(float dt) {
    const BikeSetting& s = setting_;
    steerSmoothed = lerpAngle(steerSmoothed, -steer * s.maxSteerAngle, 10 * dt);
    lean = lerpAngle(lean, steerSmoothed * s.maxTurn * clamp01(speed / 100), 5 * dt);
    if (s.bikeSteer && !wheelRecords_.empty() && wheelRecords_[0].collider) {
        const Vec3 angle{wheelRecords_[0].collider->steerAngle(), 0, 0};
        if (!steerTurn_.holds(*s.bikeSteer, angle)) {
            s.bikeSteer->setLocalRotation(steerStartRot_ * Quat::axisAngle({0, 1, 0}, angle.x));
            steerTurn_.keep(*s.bikeSteer, angle);
        }
    }
}

void BikeControl::frameWheelie(float dt) {
    const BikeSetting& s = setting_;
    const float roll = bodyRoll_.of(object().localRotation());
    flipRoll = (roll > 90 && roll < 270) ? 180.0f : 0.0f;

    wheelie = std::clamp(wheelie, 0.0f, s.maxWheelie);
    if (!lifting || spinning) {
        wheelie = fallTowardsZero(wheelie, s.speedWheelie * 2 * dt * 11.9f / wheelieHold);
    } else if (throttle > 0.1f && (wheelie > 0 || speed > 10)) {
        // Faster at low speed; a moped at a standstill rises as at a crawl.
        const float pace = std::max(speed, 0.01f) / 50;
        wheelie += throttleBuildUp * throttle * (s.speedWheelie * dt / pace * 2.5f);
        // A slow frame must not carry the angle past the moped's limit (and
        // into a wheelie crash) in one go: the limit holds within the frame.
        wheelie = std::min(wheelie, s.maxWheelie);
    } else {
        const float f = wheelie > 70 ? 2.9f : 5.9f;
        wheelie = fallTowardsZero(wheelie, s.speedWheelie * 2 * dt * f / wheelieHold);
    }

    // Keep the rigid body upright (or fully upside down) and show the
    // wheelie and the lean on the visual body.
    float turn = std::fmod(flipRoll - roll, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    // Only a real turn moves the body (a moved body is re-read by the physics).
    const bool turned = std::fabs(turn) > 1e-3f;
    if (turned) object().setLocalRotation(object().localRotation() * Quat::axisAngle({0, 0, 1}, turn));
    // Unturned, the body's roll is the one read above.
    const float nowRoll = turned ? bodyRoll_.of(object().localRotation()) : roll;
    if (Object* body = s.MainBody) bodyTurn_.setLocalEuler(*body, {-wheelie, 0, lean + flipRoll - nowRoll});
}

// ---- every physics step -------------------------------------------------------------

void BikeControl::onPhysicsStep() {
    ++events.steps;
    lastStep.prompts.clear();
    lastStep.nitroBurned = lastStep.nitroBurntOut = lastStep.engineFailing = false;
    const float t = tiltInput();
    stepWheelieBuildUp();
    if (accel == 0 && driftSteps > 29) driftEnd();
    stepSteering(t);
    stepEngineStrain();
    stepPauseGrace();
    stepNitro();
    stepDrivePush();
    if (rigid_) speed = rigid_->velocity().length() * 2.5f;
    stepWheelieCrash();
    stepOffTheWorld();
    stepWheelieDistance();
    stepCentreOfMass();

    stepThrottle(t);
    reversing = (reversing || speed < 1) && currentGear == 0;
    if (currentGear == 0 && reversing && (worldCode == worlds::kCity || worldCode == worlds::kHighway)) accel = -accel;
    wantedRPM = accel * 550 + wantedRPM * 0.9f;

    stepWheels();
    stepMotorTorque();
    // The half second after a gear change counts down while the ride is live.
    if (ready == 1) shiftTime = shiftTimeAfterStep(shiftTime);
}

void BikeControl::stepPauseGrace() {
    if (pauseGrace != 1) return;
    pauseGraceSteps += 1;
    if (pauseGraceSteps >= 200) {
        pauseGraceSteps = 0;
        pauseGrace = 0;
    }
}

void BikeControl::stepWheelieBuildUp() {
    if (accel > 0.1f && wheelie > 0) {
        throttleBuildUp = throttleBuildUp < 5 ? throttleBuildUp * 1.1f + accel * 0.01f : 5.0f;
        wheelieHold = 5;
    } else {
        throttleBuildUp = wheelie > 30 ? 0.1f : 0.01f;
        wheelieHold = wheelieHold > 0.5f ? wheelieHold * 0.9f - 0.01f : 0.5f;
    }
}

void BikeControl::stepSteering(float t) {
    if (turnMode == 1) {
        tilt = steer = t + 0.01f;
        return;
    }
    tilt = t;
    if (t > 0.5f)
        steer = 1;
    else if (t < -0.5f)
        steer = -1;
    else if (std::fabs(t) > 0.1f)
        steer = t;
    else
        steer = 0;
    if (!rigid_) return;
    const Vec3 up{0, 1, 0};
    if (brake && std::fabs(t) > 0.2f) rigid_->addTorque(up * (t * 30000));
    if (spinning == 1 && speed > 3) rigid_->addTorque(up * (throttleSlider == 1 ? t * 40000 * throttle : t * 5000));
    if (speed > 200) rigid_->addTorque(up * (t * 30000));
    if (std::fabs(t) > 0.5f && brakePedal != 0 && speed > 40) rigid_->addTorque(up * (t * 20000));
}

void BikeControl::stepEngineStrain() {
    if (started == 0 || neutral) {
        if (motorRPM > 5000) durability -= 0.1f;
        stepEngineFailure();
    }
    lastStep.revBand = revBandOf(motorRPM);
}

void BikeControl::stepDrivePush() {
    if (!rigid_) return;
    DrivePushState p;
    p.accelerationFigure = accelerationFigure;
    p.limitForwardSpeed = setting_.LimitForwardSpeed;
    p.speed = speed;
    p.throttle = throttle;
    p.throttleSlider = throttleSlider == 1;
    p.nitroBurning = nitro != 0;
    p.spinning = spinning != 0;
    p.braking = brakePedal != 0;
    p.clutchHeld = neutral;
    const float push = drivePushForce(p);
    if (push != 0) rigid_->addForce(object().forward() * push);
}

void BikeControl::stepCentreOfMass() {
    if (!rigid_) return;
    if (crashed) {
        rigid_->releaseAll();
        if (rigid_->centreOfMass() != Vec3{}) rigid_->setCentreOfMass({0, 0, 0});
    } else if (!rigid_->centreOfMassSet() || rigid_->centreOfMass() != setting_.shiftCentre) {
        rigid_->setCentreOfMass(setting_.shiftCentre);
    }
}

void BikeControl::stepThrottle(float t) {
    if (throttle <= 0.1f) {
        accel = brakePedal;
        return;
    }
    accel = throttle;
    if (!neutral) {
        const bool spins = (grip < 30 && speed > 10 && speed < 100 && currentGear <= 2) ||
                           (grip < 50 && speed > 10 && speed < 60 && currentGear <= 2) ||
                           (grip < 70 && speed > 10 && speed < 20 && currentGear <= 1);
        if (spins) spinning = 1;
    }
    const bool willing = (wheelieFigure > 40 && currentGear <= 1) || (wheelieFigure > 60 && currentGear <= 2) ||
                         (wheelieFigure > 80 && currentGear <= 3);
    if (spinning == 0 && speed > 10 && !brake && !neutral && std::fabs(t) < 0.3f && willing)
        lift = true;
    else if (wheelie < 5)
        lift = false;
}

void BikeControl::revOnClutch() {
    // Throttle on the clutch: more than half throttle climbs to the
    // 5600-5700 band, half throttle or less settles between 3900 and 4000.
    const float rev = static_cast<float>(mopedNumber + 100);
    if (throttle > 0.5f) {
        motorRPM += throttle * rev;
        if (motorRPM > 5700) motorRPM = 5600;
    } else if (motorRPM > 4000) {
        motorRPM -= 10;
    } else {
        motorRPM += throttle * rev;
        if (motorRPM > 4000) motorRPM = 3900;
    }
}

void BikeControl::stepEngineSpeed(float rpmSum, int rpmCount) {
    if (started != 1) {
        stepTyreWarmUp();
        return;
    }
    const float R = rpmCount >= 2 ? rpmSum / static_cast<float>(rpmCount) : rpmSum;
    if (throttle != 0) {
        if (!neutral) {
            motorRPM += gearWheelieFactor * static_cast<float>(accelerationFigure);
            if (motorRPM > 5700) motorRPM = 5600;
        } else {
            revOnClutch();
        }
    } else if (motorRPM > 1000) {
        motorRPM = motorRPM * 0.95f + std::fabs(R * gearRatio()) * 0.025f;
    } else {
        motorRPM = setting_.idleRPM;
    }
}

// Before the start: the engine falls back unless it is revved on the clutch
// or held in a burnout, which warms the tyre.
void BikeControl::stepTyreWarmUp() {
    const bool burnout = brake && !neutral;
    const bool revving = neutral && throttle != 0;
    if (!burnout && !revving) {
        if (tyreTemperature > 1) tyreTemperature -= 1;
        if (motorRPM > 1000)
            motorRPM -= 40;
        else
            motorRPM = setting_.idleRPM;
    } else {
        revOnClutch();
        if (burnout) tyreTemperature += motorRPM * 0.01f;
    }
}

void BikeControl::stepMotorTorque() {
    const BikeSetting& s = setting_;
    const float E = engineEfficiency(motorRPM);
    const float G = gearRatio();
    for (WheelComponent& w : wheelRecords_) {
        WheelContact* c = w.collider.get();
        if (!c) continue;
        if (w.drive) {
            if (std::fabs(c->rpm()) > std::fabs(wantedRPM) || brake || accel == 0 || neutral) {
                c->setMotorTorque(0);
            } else if ((currentGear >= 1 && speed < s.LimitForwardSpeed) ||
                       (currentGear == 0 && speed < s.LimitBackwardSpeed)) {
                c->setMotorTorque(motorTorqueStep(torque, G, E, c->motorTorque()));
            } else {
                c->setMotorTorque(0);
                c->setBrakeTorque(2000);
            }
        }
        c->setSteerAngle(steer * w.maxSteer / std::clamp(speed / s.maxSteerAngle, 1.0f, s.maxSteerAngle));
    }
}

float BikeControl::gearRatio() const {
    const auto& g = setting_.gears;
    if (currentGear < 0 || static_cast<size_t>(currentGear) >= g.size()) return 0;
    return g[static_cast<size_t>(currentGear)];
}

}  // namespace fd
