// BikeControl: the two wheels in every physics step, front then rear: the
// engine speed they give, the brakes and the tyre slip, the visual spin
// and suspension, and on the ground the end or the count of a drift. What
// each wheel met is kept in the step record for the wheels' dust, sound
// and skid marks (WheelEffects).
#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/physics.hpp"
#include "ride/bike_control.hpp"

namespace fd {

namespace {

constexpr float kStep = Time::kPhysicsStep;

float clampToUnit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// An object's world position from its parent's pose alone, the very value
// position() gives: the visual wheel turns every step, and its own world
// rotation is not needed to know where it is.
Vec3 placeOf(const Object& o) { return o.parent() ? o.parent()->transformPoint(o.localPosition()) : o.localPosition(); }

}  // namespace

void BikeControl::stepWheels() {
    float rpmSum = 0;
    int rpmCount = 0;
    for (WheelStep& rec : lastStep.wheels) {
        // The flags say which of the record holds for this step (the hit is
        // kept only while the wheel is on the ground).
        rec.stepped = rec.onGround = rec.spinning = rec.drifting = rec.firstContact = false;
    }
    for (size_t i = 0; i < wheelRecords_.size(); ++i) stepWheel(wheelRecords_[i], i, rpmSum, rpmCount);
    stepEngineSpeed(rpmSum, rpmCount);
}

float BikeControl::wheelEngineSample(const WheelContact& c) const {
    if (neutral) return setting_.idleRPM * 2 * accel;
    if (brake && currentGear <= 1) return accel * setting_.idleRPM;
    return c.rpm();
}

void BikeControl::stepWheel(WheelComponent& w, size_t index, float& rpmSum, int& rpmCount) {
    WheelContact* c = w.collider.get();
    if (!c) return;
    const bool rear = index != 0;
    if (index < lastStep.wheels.size()) lastStep.wheels[index].stepped = true;

    if (w.drive) {
        rpmSum += wheelEngineSample(*c);
        rpmCount += 1;
    }
    stepWheelColliders(w);
    stepWheelBrakes(w, rear);
    if (rear && slip > 0) stepRearFriction(*c);

    lifting = lift && speed > 3;
    torque = lifting ? setting_.shiftPower : setting_.bikePower;
    stepWheelSpin(w, rear);

    const WheelHit* hit = c->groundHit();
    if (hit && (rear || wheelie == 0))
        stepWheelGround(w, index, *hit);
    else
        stepWheelAir(w);
    if (index < lastStep.wheels.size()) lastStep.wheels[index].spinning = spinning == 1;
}

// The wheel contact rolls while the moped is up; after a crash the visual
// wheel's own collider takes over.
void BikeControl::stepWheelColliders(WheelComponent& w) {
    WheelContact& c = *w.collider;
    if (c.enabled() == crashed) c.setEnabled(!crashed);
    if (w.wheel)
        if (auto* col = w.wheel->get<Collider>())
            if (col->enabled() != crashed) col->setEnabled(crashed);
}

void BikeControl::recoverSlip() {
    if (speed > 200 && !spinning)
        slip = 0.5f;
    else if (speed > 120 && !spinning)
        slip = 1;
    else
        slip += (1 - slip) * 0.02f;
}

void BikeControl::stepWheelBrakes(WheelComponent& w, bool rear) {
    WheelContact& c = *w.collider;
    const BikeSetting& s = setting_;
    bool brakesOn = false;
    if (brake && !rear && accel >= 0) {
        // the front wheel takes no part in a burnout
    } else if (brake && accel > 0) {
        slip += clampToUnit(accel * 0.01f) * (s.slipBrake - slip);
        brakesOn = true;
    } else if (!brake && accel >= 0) {
        c.setBrakeTorque(accel == 0 ? 3000.0f : 0.0f);
        recoverSlip();
        heldWheelRotation = w.rotation;
    } else {
        recoverSlip();
        brakesOn = true;
    }
    if (!brakesOn) return;
    wantedRPM = 0;
    c.setBrakeTorque(s.brakePower);
    w.rotation = heldWheelRotation;
    if (speed > 30 && rigid_) rigid_->addForce(-object().forward() * s.brakePower);
}

void BikeControl::stepRearFriction(WheelContact& c) {
    FrictionCurve fwd = c.forwardFriction();
    FrictionCurve side = c.sidewaysFriction();
    fwd.stiffness = side.stiffness = setting_.stiffness / slip;
    c.setForwardFriction(fwd);
    c.setSidewaysFriction(side);
}

// The visual wheel's spin: the rear one spins with the engine in a burnout,
// both roll with their contacts once the ride has started.
void BikeControl::stepWheelSpin(WheelComponent& w, bool rear) {
    if (brake) {
        if (rear) w.rotation = wrapDegrees(w.rotation + motorRPM * -0.01f);
    } else if (started == 1) {
        w.rotation = wrapDegrees(w.rotation + w.collider->rpm() * 6 * kStep);
    }
    if (w.wheel) w.spinTurn.setLocalEuler(*w.wheel, {w.rotation, 0, 0});
}

void BikeControl::stepWheelAir(WheelComponent& w) {
    grounded = false;
    if (w.axle) {
        Vec3 p = w.axle->localPosition();
        w.axle->setLocalPosition({p.x, w.startPos.y - wheels_.setting.Distance, p.z});
    }
    bool any = false;
    for (const WheelComponent& o : wheelRecords_)
        if (o.collider && o.collider->isGrounded()) any = true;
    if (!any && rigid_) rigid_->addForce({0, -10000, 0});
}

void BikeControl::stepWheelGround(WheelComponent& w, size_t index, const WheelHit& hit) {
    const bool rear = index != 0;
    if (index < lastStep.wheels.size()) {
        WheelStep& rec = lastStep.wheels[index];
        rec.onGround = true;
        rec.hit = hit;
        if (!metGround_[index]) {
            metGround_[index] = true;
            rec.firstContact = true;
            rec.wheelAt = w.wheel ? w.wheel->position() : w.collider->object().position();
        }
    }
    if (spinning == 1) {
        const bool drifting = !(throttle < 0.1f && driftSteps < 30);
        stepWheelSpinEnd(rear);
        if (index < lastStep.wheels.size()) lastStep.wheels[index].drifting = drifting;
    }
    placeAxle(w, hit);
    if (rigid_) rigid_->setAngularDrag(crashed ? 0.0f : 10.0f);
    grounded = true;
}

// A spinning tyre on the ground: a short spin ends once the throttle is
// let go; otherwise the drift goes on and the rear tyre slides.
void BikeControl::stepWheelSpinEnd(bool rear) {
    if (throttle < 0.1f && driftSteps < 30) {
        spinning = 0;
        turnMode = 0;
        slip = 0.8f;
        driftSteps = 0;
        prompt(PromptChange::Clear);
        return;
    }
    lift = false;
    driftAdvance();
    if (rear) slip = throttleSlider == 1 ? throttle * 3 : 2.0f;
}

void BikeControl::placeAxle(WheelComponent& w, const WheelHit& hit) {
    if (!w.axle) return;
    WheelContact& c = *w.collider;
    const float reach = dot(c.object().up(), (w.wheel ? placeOf(*w.wheel) : c.object().position()) - hit.point);
    const float start = w.startPos.y;
    const float travel = wheels_.setting.Distance;
    Vec3 p = w.axle->localPosition();
    const float y = std::clamp(p.y - (reach - c.radius()), start - travel, start + travel);
    w.axle->setLocalPosition({p.x, y, p.z});
}

}  // namespace fd
