// BikeControl: the drive model. Every frame the steering, the lean and the
// wheelie angle (which only tilts the visual body); every physics step the
// wheelie build-up, the steering torques, the pushes on the body, the
// throttle and wheelspin rules, the two wheels, the engine speed and the
// motor torque, and at the end the engine sound.
#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"
#include "ride/gyro.hpp"

namespace fd {

namespace {

constexpr float kStep = Time::kPhysicsStep;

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

void setText(Object* o, const char* text) {
    if (!o) return;
    if (auto* t = o->get<UiText>()) t->text = text;
}

}  // namespace

float BikeControl::tiltInput() const {
    if (!cameraa) return 0;
    if (auto* g = cameraa->get<gyro>()) return g->gyropower;
    return 0;
}

// ---- every frame ----------------------------------------------------------------

void BikeControl::onUpdate(float dt) {
    brake = accelFwd > 0.1f && accelBack == -1;
    if (brake) suttaa = 1;
    frameSteer(dt);
    if (crash) {
        if (Object* body = bikeSetting.MainBody) body->setLocalRotation(Quat::identity());
        Wheelie = 0;
        return;
    }
    frameWheelie(dt);
    frameSpeedRecords();
}

void BikeControl::frameSteer(float dt) {
    const BikeSetting& s = bikeSetting;
    steer2 = lerpAngle(steer2, -steer * s.maxSteerAngle, 10 * dt);
    MotorRotation = lerpAngle(MotorRotation, steer2 * s.maxTurn * clamp01(speed / 100), 5 * dt);
    if (s.bikeSteer && !wheels.empty() && wheels[0].collider)
        s.bikeSteer->setLocalRotation(steerStartRot_ *
                                      Quat::axisAngle({0, 1, 0}, wheels[0].collider->steerAngle()));
}

void BikeControl::frameWheelie(float dt) {
    const BikeSetting& s = bikeSetting;
    const float roll = object().localEuler().z;
    flipRotate = (roll > 90 && roll < 270) ? 180.0f : 0.0f;

    Wheelie = std::clamp(Wheelie, 0.0f, s.maxWheelie);
    if (!shifting || suttaa) {
        Wheelie = fallTowardsZero(Wheelie, s.speedWheelie * 2 * dt * 11.9f / nollalaskuri);
    } else if (accelFwd > 0.1f && (Wheelie > 0 || speed > 10)) {
        // Faster at low speed; a moped at a standstill rises as at a crawl.
        const float pace = std::max(speed, 0.01f) / 50;
        Wheelie += kaasulaskuri3 * accelFwd * (s.speedWheelie * dt / pace * 2.5f);
        // A slow frame must not carry the angle past the moped's limit (and
        // into a wheelie crash) in one go: the limit holds within the frame.
        Wheelie = std::min(Wheelie, s.maxWheelie);
    } else {
        const float f = Wheelie > 70 ? 2.9f : 5.9f;
        Wheelie = fallTowardsZero(Wheelie, s.speedWheelie * 2 * dt * f / nollalaskuri);
    }

    // Keep the rigid body upright (or fully upside down) and show the
    // wheelie and the lean on the visual body.
    float turn = std::fmod(flipRotate - roll, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    // Only a real turn moves the body (a moved body is re-read by the physics).
    if (std::fabs(turn) > 1e-3f) object().setLocalRotation(object().localRotation() * Quat::axisAngle({0, 0, 1}, turn));
    const float nowRoll = object().localEuler().z;
    if (Object* body = s.MainBody) body->setLocalEuler({-Wheelie, 0, MotorRotation + flipRotate - nowRoll});
}

// ---- every physics step -------------------------------------------------------------

void BikeControl::onPhysicsStep() {
    const float tilt = tiltInput();
    stepWheelieBuildUp();
    if (accel == 0 && suttauslaskuri > 29) driftEnd();
    stepSteering(tilt);
    stepEngineStrain();
    if (olipaussil == 1) {
        paussitimer += 1;
        if (paussitimer >= 200) {
            paussitimer = 0;
            olipaussil = 0;
        }
    }
    stepNitro();
    stepDrivePush();
    if (rigid_) speed = rigid_->velocity().length() * 2.5f;
    stepWheelieCrash();
    stepWheelieDistance();

    if (rigid_) {
        if (crash) {
            rigid_->releaseAll();
            if (rigid_->centreOfMass() != Vec3{}) rigid_->setCentreOfMass({0, 0, 0});
        } else if (!rigid_->centreOfMassSet() || rigid_->centreOfMass() != bikeSetting.shiftCentre) {
            rigid_->setCentreOfMass(bikeSetting.shiftCentre);
        }
    }

    stepThrottle(tilt);
    Backward = (Backward || speed < 1) && currentGear == 0;
    if (currentGear == 0 && Backward && (maa == 1000 || maa == 1001)) accel = -accel;
    wantedRPM = accel * 550 + wantedRPM * 0.9f;

    float rpmSum = 0;
    int rpmCount = 0;
    for (size_t i = 0; i < wheels.size(); ++i) stepWheel(wheels[i], i, rpmSum, rpmCount);
    stepEngineSpeed(rpmSum, rpmCount);
    stepMotorTorque();
    if (ready == 1) EngineSound();
}

void BikeControl::stepWheelieBuildUp() {
    if (accel > 0.1f && Wheelie > 0) {
        kaasulaskuri3 = kaasulaskuri3 < 5 ? kaasulaskuri3 * 1.1f + accel * 0.01f : 5.0f;
        nollalaskuri = 5;
    } else {
        kaasulaskuri3 = Wheelie > 30 ? 0.1f : 0.01f;
        nollalaskuri = nollalaskuri > 0.5f ? nollalaskuri * 0.9f - 0.01f : 0.5f;
    }
}

void BikeControl::stepSteering(float t) {
    if (kaantaa == 1) {
        kallistusarvo = steer = t + 0.01f;
        return;
    }
    kallistusarvo = t;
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
    if (suttaa == 1 && speed > 3) rigid_->addTorque(up * (sliderison == 1 ? t * 40000 * accelFwd : t * 5000));
    if (speed > 200) rigid_->addTorque(up * (t * 30000));
    if (std::fabs(t) > 0.5f && accelBack != 0 && speed > 40) rigid_->addTorque(up * (t * 20000));
}

void BikeControl::stepEngineStrain() {
    if (alko == 0 || NeutralGear) {
        if (motorRPM > 5000) dura -= 0.1f;
        stepEngineFailure();
    }
    if (tachometer) {
        if (auto* img = tachometer->get<UiImage>()) {
            if (motorRPM > 5000)
                img->color = Color{1, 0, 0, 1};
            else if (motorRPM > 3000)
                img->color = Color{0, 1, 0, 1};
            else
                img->color = Color{1, 1, 1, 1};
        }
    }
}

void BikeControl::stepDrivePush() {
    if (!rigid_) return;
    const float S = bikeSetting.LimitForwardSpeed - 5;
    const float A = static_cast<float>(acc / 30);
    const bool free = speed < S && accelBack == 0 && !NeutralGear;
    float push = 0;
    if (nos != 0) {
        if (free && speed > 1) push = A * (suttaa ? 22000.0f : 29000.0f);
    } else if (free && speed > 1 && accelFwd > 0.1f) {
        if (suttaa)
            push = sliderison == 1 ? accelFwd * 10000 * A : A * 15000;
        else
            push = accelFwd * 21000 * A;
    } else if (free && speed > 5 && accelFwd == 0) {
        push = 17000;
    }
    if (push != 0) rigid_->addForce(object().forward() * push);
}

void BikeControl::stepThrottle(float tilt) {
    if (accelFwd <= 0.1f) {
        accel = accelBack;
        return;
    }
    accel = accelFwd;
    if (!NeutralGear) {
        const bool spins = (grip < 30 && speed > 10 && speed < 100 && currentGear <= 2) ||
                           (grip < 50 && speed > 10 && speed < 60 && currentGear <= 2) ||
                           (grip < 70 && speed > 10 && speed < 20 && currentGear <= 1);
        if (spins) suttaa = 1;
    }
    const bool willing = (wheeliearvo > 40 && currentGear <= 1) || (wheeliearvo > 60 && currentGear <= 2) ||
                         (wheeliearvo > 80 && currentGear <= 3);
    if (suttaa == 0 && speed > 10 && !brake && !NeutralGear && std::fabs(tilt) < 0.3f && willing)
        shift = true;
    else if (Wheelie < 5)
        shift = false;
}

void BikeControl::stepWheel(WheelComponent& w, size_t index, float& rpmSum, int& rpmCount) {
    WheelContact* c = w.collider;
    if (!c) return;
    const BikeSetting& s = bikeSetting;
    const bool rear = index != 0;

    if (w.drive) {
        float sample;
        if (NeutralGear)
            sample = s.idleRPM * 2 * accel;
        else if (brake && currentGear <= 1)
            sample = accel * s.idleRPM;
        else
            sample = c->rpm();
        rpmSum += sample;
        rpmCount += 1;
    }

    if (c->enabled() == crash) c->setEnabled(!crash);
    if (w.wheel)
        if (auto* col = w.wheel->get<Collider>())
            if (col->enabled() != crash) col->setEnabled(crash);

    auto recoverSlip = [&] {
        if (speed > 200 && !suttaa)
            slip = 0.5f;
        else if (speed > 120 && !suttaa)
            slip = 1;
        else
            slip += (1 - slip) * 0.02f;
    };
    bool brakesOn = false;
    if (brake && !rear && accel >= 0) {
        // the front wheel takes no part in a burnout
    } else if (brake && accel > 0) {
        slip += clamp01(accel * 0.01f) * (s.slipBrake - slip);
        brakesOn = true;
    } else if (!brake && accel >= 0) {
        c->setBrakeTorque(accel == 0 ? 3000.0f : 0.0f);
        recoverSlip();
        w_rotate = w.rotation;
    } else {
        recoverSlip();
        brakesOn = true;
    }
    if (brakesOn) {
        wantedRPM = 0;
        c->setBrakeTorque(s.brakePower);
        w.rotation = w_rotate;
        if (speed > 30 && rigid_) rigid_->addForce(-object().forward() * s.brakePower);
    }

    if (rear && slip > 0) {
        FrictionCurve fwd = c->forwardFriction();
        FrictionCurve side = c->sidewaysFriction();
        fwd.stiffness = side.stiffness = s.stiffness / slip;
        c->setForwardFriction(fwd);
        c->setSidewaysFriction(side);
    }

    shifting = shift && speed > 3;
    curTorque = shifting ? s.shiftPower : s.bikePower;

    if (brake) {
        if (rear) {
            w.rotation = wrapDegrees(w.rotation + motorRPM * -0.01f);
            if (Object* dust = Particle[index]) {
                if (auto* a = dust->get<AudioSource>()) {
                    if (!s.hitGround.empty()) a->clip = s.hitGround[0].brakeSound;
                    a->volume = 1;
                    if (!a->isPlaying()) a->play();
                }
                if (auto* e = dust->get<ParticleEmitter>()) e->play();
            }
        }
    } else if (alko == 1) {
        w.rotation = wrapDegrees(w.rotation + c->rpm() * 6 * kStep);
    }
    if (w.wheel) w.wheel->setLocalEuler({w.rotation, 0, 0});

    WheelHit hit;
    if (c->getGroundHit(hit) && (rear || Wheelie == 0)) {
        stepWheelGround(w, index, hit);
    } else {
        grounded = false;
        if (auto* marks = c->object().get<SkidMarks>())
            if (!suttaa && ismultiplayer == 0) marks->end();
        if (Object* dust = Particle[index])
            if (auto* e = dust->get<ParticleEmitter>()) e->stop();
        if (w.axle) {
            Vec3 p = w.axle->localPosition();
            w.axle->setLocalPosition({p.x, w.startPos.y - bikeWheels.setting.Distance, p.z});
        }
        bool any = false;
        for (const WheelComponent& o : wheels)
            if (o.collider && o.collider->isGrounded()) any = true;
        if (!any && rigid_) rigid_->addForce({0, -10000, 0});
    }
}


void BikeControl::stepWheelGround(WheelComponent& w, size_t index, const WheelHit& hit) {
    const BikeSetting& s = bikeSetting;
    const bool rear = index != 0;
    WheelContact& c = *w.collider;
    onflyy = 0;

    Object*& dust = Particle[index];
    if (!dust) {
        const Vec3 at = w.wheel ? w.wheel->position() : c.object().position();
        if (!bikeParticles.brakeDustTemplate.empty())
            dust = scene().instantiate(bikeParticles.brakeDustTemplate, at, object().rotation());
        if (!dust) {
            dust = &scene().create("WheelParticle");
            dust->setPosition(at);
            dust->add<ParticleEmitter>(ParticlePreset::WheelDust, 7 + index);
        }
        dust->setName("WheelParticle");
        dust->setParent(&object());
        if (!dust->get<AudioSource>()) dust->add<AudioSource>();
    }
    auto* sound = dust->get<AudioSource>();
    auto* emitter = dust->get<ParticleEmitter>();

    if (suttaa == 1) {
        if (accelFwd < 0.1f && suttauslaskuri < 30) {
            suttaa = 0;
            kaantaa = 0;
            slip = 0.8f;
            suttauslaskuri = 0;
            setCurrentWheelieText("");
        } else {
            shift = false;
            driftAdvance();
            if (sound) {
                sound->volume = 1;
                if (!sound->isPlaying()) sound->play();
            }
            if (rear) {
                if (emitter) emitter->play();
                if (ismultiplayer == 0)
                    if (auto* marks = c.object().get<SkidMarks>()) marks->addPoint(hit.point, hit.normal, 1);
                slip = sliderison == 1 ? accelFwd * 3 : 2.0f;
            }
        }
    }

    bool dustSurface = false;
    for (const HitGround& g : s.hitGround) {
        if (g.tag != hit.tag) continue;
        if (sound) {
            if (suttaa == 1)
                sound->clip = g.brakeSound;
            else if (sound->clip != g.groundSound && !sound->isPlaying())
                sound->clip = g.groundSound;
        }
        if (emitter) {
            emitter->startColor = g.brakeColor;
            emitter->endColor = Color{g.brakeColor.r, g.brakeColor.g, g.brakeColor.b, 0};
        }
        dustSurface = g.grounded;
    }

    const bool sliding = std::fabs(hit.sidewaysSlip) > 0.6f;
    if (dustSurface && speed > 5 && !brake) {
        if (emitter && !suttaa) emitter->play();
        if (sound) {
            sound->volume = 0.5f;
            if (!sound->isPlaying()) sound->play();
        }
    } else {
        const float u = (brake || sliding) ? speed : 0.0f;
        if (u <= 1) {
            if (emitter) emitter->stop();
            if (sound && !(accelFwd > 0)) sound->volume += (0 - sound->volume) * clamp01(10 * kStep);
        } else if (accel < 0 || (rear && (brake || sliding))) {
            if (sound) {
                if (!sound->isPlaying()) sound->play();
                sound->volume = clamp01(speed / 60);
            }
            if (emitter && !suttaa) emitter->play();
        }
    }

    if (w.axle) {
        const float reach = dot(c.object().up(), (w.wheel ? w.wheel->position() : c.object().position()) - hit.point);
        const float start = w.startPos.y;
        const float travel = bikeWheels.setting.Distance;
        Vec3 p = w.axle->localPosition();
        const float y = std::clamp(p.y - (reach - c.radius()), start - travel, start + travel);
        w.axle->setLocalPosition({p.x, y, p.z});
    }

    if (rigid_) rigid_->setAngularDrag(crash ? 0.0f : 10.0f);
    grounded = true;
    if (!suttaa && ismultiplayer == 0 && hit.tag != "Grass")
        if (auto* marks = c.object().get<SkidMarks>()) {
            // The mark darkens with the tyre's slip; a rolling tyre leaves none.
            const float slide = std::max(std::fabs(hit.forwardSlip), std::fabs(hit.sidewaysSlip));
            const float intensity = clamp01((slide - 0.3f) * 2);
            if (intensity > 0)
                marks->addPoint(hit.point, hit.normal, intensity);
            else
                marks->end();
        }
}

void BikeControl::stepEngineSpeed(float rpmSum, int rpmCount) {
    const BikeSetting& s = bikeSetting;
    const float R = rpmCount >= 2 ? rpmSum / static_cast<float>(rpmCount) : rpmSum;
    const float G = gearRatio();
    const float rev = static_cast<float>(mopo + 100);
    const float t = accelFwd;
    // Throttle on the clutch: more than half throttle climbs to the 5600-5700
    // band, half throttle or less settles between 3900 and 4000.
    auto revOnClutch = [&] {
        if (t > 0.5f) {
            motorRPM += t * rev;
            if (motorRPM > 5700) motorRPM = 5600;
        } else if (motorRPM > 4000) {
            motorRPM -= 10;
        } else {
            motorRPM += t * rev;
            if (motorRPM > 4000) motorRPM = 3900;
        }
    };

    if (alko == 1) {
        if (t != 0) {
            if (!NeutralGear) {
                motorRPM += keulintavaihekerroin * static_cast<float>(acc);
                if (motorRPM > 5700) motorRPM = 5600;
            } else {
                revOnClutch();
            }
        } else if (motorRPM > 1000) {
            motorRPM = motorRPM * 0.95f + std::fabs(R * G) * 0.025f;
        } else {
            motorRPM = s.idleRPM;
        }
        return;
    }

    const bool burnout = brake && !NeutralGear;
    const bool revving = NeutralGear && t != 0;
    if (!burnout && !revving) {
        if (tyretemperature > 1) tyretemperature -= 1;
        if (motorRPM > 1000)
            motorRPM -= 40;
        else
            motorRPM = s.idleRPM;
    } else {
        revOnClutch();
        if (burnout) tyretemperature += motorRPM * 0.01f;
    }
    if (tyreslider)
        if (auto* sl = tyreslider->get<UiSlider>()) sl->setValueWithoutNotify(tyretemperature);
    const char* word = tyretemperature > 3000   ? "Too hot!"
                       : tyretemperature > 2000 ? "Perfect"
                       : tyretemperature > 1000 ? "Medium"
                                                : "Cold";
    setText(tyretext, word);
}

void BikeControl::stepMotorTorque() {
    const BikeSetting& s = bikeSetting;
    const int index = std::clamp(static_cast<int>(std::floor(motorRPM / efficiencyTableStep)), 0, 21);
    const float E = efficiencyTable[static_cast<size_t>(index)];
    const float G = gearRatio();
    for (WheelComponent& w : wheels) {
        WheelContact* c = w.collider;
        if (!c) continue;
        if (w.drive) {
            if (std::fabs(c->rpm()) > std::fabs(wantedRPM) || brake || accel == 0 || NeutralGear) {
                c->setMotorTorque(0);
            } else if ((currentGear >= 1 && speed < s.LimitForwardSpeed) ||
                       (currentGear == 0 && speed < s.LimitBackwardSpeed)) {
                c->setMotorTorque(curTorque * G * E + 0.9f * c->motorTorque());
            } else {
                c->setMotorTorque(0);
                c->setBrakeTorque(2000);
            }
        }
        c->setSteerAngle(steer * w.maxSteer / std::clamp(speed / s.maxSteerAngle, 1.0f, s.maxSteerAngle));
    }
}

float BikeControl::gearRatio() const {
    const auto& g = bikeSetting.gears;
    if (currentGear < 0 || static_cast<size_t>(currentGear) >= g.size()) return 0;
    return g[static_cast<size_t>(currentGear)];
}

}  // namespace fd
