// BikeCamera: the five views that follow the moped and the HUD readouts
// (speed, gear, tachometer needle), every frame.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "ride/bike_camera.hpp"
#include "ride/bike_control.hpp"
#include "state/numbers.hpp"

namespace fd {

namespace {

// The shortest signed turn from a to b, degrees in -180..180.
float deltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d < 0) d += 360;
    return d > 180 ? d - 360 : d;
}

// Critically damped smoothing of an angle towards `target` over about
// `smoothTime` seconds, along the shortest turn; `velocity` is its state.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    target = current + deltaAngle(current, target);
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

std::string BikeCamera::speedText(float speed, bool miles) {
    if (!std::isfinite(speed) || speed < 0) speed = 0;
    const long long whole = static_cast<long long>(std::min(speed, 1e9f));
    if (!miles) return std::to_string(whole);
    return formatNumber(static_cast<float>(whole) / 1.6f, "#");
}

std::string BikeCamera::gearText(int gear, bool neutral) {
    if (neutral) return "N";
    if (gear == 0) return "R";
    return std::to_string(gear);
}

Color BikeCamera::gearColor(int gear, bool neutral) {
    if (neutral) return {1, 1, 1, 1};
    if (gear == 0) return {1, 0.25f, 0.2f, 1};
    return {0.35f, 1, 0.4f, 1};
}

float BikeCamera::needleAngle(float motorRPM) {
    if (!std::isfinite(motorRPM)) motorRPM = 0;
    return std::clamp(motorRPM / 27 - 160, -180.0f, 90.0f);
}

void BikeCamera::onUpdate(float dt) {
    if (!target) return;
    relink();
    resetCooldown = std::max(0.0f, resetCooldown - dt);
    updateHud();
    if (bike && bike->state().crashed) return;
    follow(dt);
    keepClear();
}

void BikeCamera::updateHud() {
    if (!bike) return;
    const BikeState& b = bike->state();
    shownGear = b.currentGear;
    if (BikeUI.speedText) BikeUI.speedText->text = speedText(b.speed, miles != 0);
    if (BikeUI.GearText) {
        BikeUI.GearText->text = gearText(shownGear, b.neutral);
        BikeUI.GearText->color = gearColor(shownGear, b.neutral);
    }
    needle = needleAngle(b.motorRPM);
    if (BikeUI.tachometerNeedle) needleTurn.setLocalEuler(*BikeUI.tachometerNeedle, {0, 0, -needle});
}

void BikeCamera::chaseYaw(float dt) {
    Object& cam = object();
    // The camera and the moped turn every frame: only their yaws are read,
    // not all three angles.
    const float yaw = smoothDampAngle(camYaw_.of(cam.rotation()), targetYaw_.of(target->rotation()), yVelocity, smooth, dt);
    const Quat rot = Quat::euler(Angle, yaw, 0);
    cam.setRotation(rot);
    direction = rot * Vec3{0, 0, -1};
}

void BikeCamera::placeAt(Object& vp, float dt) {
    Object& cam = object();
    cam.setPosition(vp.position());
    cam.setRotation(slerp(cam.rotation(), vp.rotation(), std::clamp(5 * dt, 0.0f, 1.0f)));
}

void BikeCamera::pitchViewpoint2() {
    Object* vp = viewpoint(2);
    if (vp && bike) vp->setLocalEuler({bike->state().wheelie / 3 + 5, 0, 0});
}

void BikeCamera::placeCloseView(Object& vp, float dt) {
    // The viewpoint is read as if the body stood level: on the body, a
    // wheelie swings the spot behind the rear axle under the road.
    Vec3 spot = vp.position();
    Object* body = bike ? bike->setting().MainBody : nullptr;
    if (body && body->parent() == target)
        spot = target->transformPoint(body->localPosition() + body->inverseTransformPoint(vp.position()));
    Vec3 back = target->forward() * -1.0f;
    back.y = 0;
    if (back.length() > 1e-4f) back = back.normalized();
    Object& cam = object();
    cam.setPosition(spot + back * closeViewBack + Vec3{0, closeViewLift, 0});
    // Level too, the view tilts up after the raised front by a sixth of
    // the wheelie: the moped standing on its rear wheel stays in the middle
    // of the picture, where the body's own pitch would turn it to the sky.
    const float wheelie = bike ? bike->state().wheelie : 0;
    const Quat turn = target->rotation() * Quat::euler(5 - wheelie / 6, 0, 0);
    cam.setRotation(slerp(cam.rotation(), turn, std::clamp(5 * dt, 0.0f, 1.0f)));
}

void BikeCamera::keepClear() {
    PhysicsWorld* world = scene().findSystem<PhysicsWorld>();
    if (!world) return;
    Object& cam = object();
    const Vec3 pivot = target->position() + Vec3{0, sightHeight, 0};
    cam.setPosition(clearCameraSpot(*world, clearance, pivot, cam.position(), bikeBody));
}

void BikeCamera::follow(float dt) {
    Object& cam = object();
    const Vec3 bike = target->position();
    switch (mode) {
        case 0: {
            const Vec3 origin = bike + Vec3{0, height, 0};
            float reach = distance;
            // The ray goes along last frame's direction, before it turns.
            PhysicsWorld* world = scene().findSystem<PhysicsWorld>();
            RaycastHit hit;
            if (lineOfSightMask != 0 && world && direction.length() > 0 &&
                world->raycast(origin, direction, distance, hit, lineOfSightMask, false, bikeBody))
                reach = hit.distance;
            chaseYaw(dt);
            cam.setPosition(origin + direction * reach);
            break;
        }
        case 1:
            if (Object* vp = viewpoint(0)) {
                placeAt(*vp, dt);
                const Vec3 p = vp->position();
                vp->setPosition({p.x, bike.y + 2, p.z});
                const Vec3 look = bike + Vec3{0, 1, 0} - cam.position();
                if (look.length() > 1e-4f) cam.setRotation(Quat::lookRotation(look));
            }
            break;
        case 2:
            if (Object* vp = viewpoint(1)) placeAt(*vp, dt);
            pitchViewpoint2();
            break;
        case 3:
            chaseYaw(dt);
            cam.setPosition(bike + direction * 2 + Vec3{0, 0, 1});
            break;
        case 4:
            pitchViewpoint2();
            if (Object* vp = viewpoint(2)) placeCloseView(*vp, dt);
            break;
        default:
            break;
    }
}

}  // namespace fd
