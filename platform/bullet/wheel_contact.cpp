// The wheel contact: a ray cast suspension and a slip-based tyre on a rigid
// body (docs/tyre_model.md describes the model step by step).
#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

namespace {
constexpr float kTwoPi = 6.2831853071795864f;
// Below this speed slips are measured against it, so that a tyre at rest
// grips like a stiff damper instead of dividing by zero.
constexpr float kSlipSpeed = 1.0f;
// Bearing and air losses of the spinning wheel, newton metre seconds.
constexpr float kSpinDamping = 0.25f;
// The bump stop is this many times stiffer than the spring.
constexpr float kBumpStop = 10.0f;

float sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }
float peak(const FrictionCurve& c) { return std::max(c.extremumValue, c.asymptoteValue) * c.stiffness; }
}  // namespace

WheelContact::WheelContact() = default;

WheelContact::~WheelContact() {
    if (world_) world_->removeWheel(*this);
}

void WheelContact::onCreated() {
    world_ = &scene().system<PhysicsWorld>();
    world_->addWheel(*this);
}

void WheelContact::onRemoved() {
    if (world_) world_->removeWheel(*this);
    world_ = nullptr;
    body_ = nullptr;
}

bool WheelContact::acceptOrLog(float v, const char* what) const {
    if (std::isfinite(v)) return true;
    physicsLog(object(), std::string("refused a non-finite wheel ") + what);
    return false;
}

bool WheelContact::acceptCurve(const FrictionCurve& c, const char* what) const {
    const float all[] = {c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness};
    for (float v : all) {
        if (!std::isfinite(v) || v < 0) {
            physicsLog(object(), std::string("refused a ") + what + " friction curve with a negative or non-finite value");
            return false;
        }
    }
    return true;
}

void WheelContact::setRadius(float r) {
    if (acceptOrLog(r, "radius") && r > 0) radius_ = r;
    else if (std::isfinite(r)) physicsLog(object(), "refused wheel radius " + std::to_string(r));
}

void WheelContact::setMass(float kg) {
    if (acceptOrLog(kg, "mass") && kg > 0) mass_ = kg;
    else if (std::isfinite(kg)) physicsLog(object(), "refused wheel mass " + std::to_string(kg));
}

void WheelContact::setSuspensionDistance(float d) {
    if (acceptOrLog(d, "suspension distance")) travel_ = std::max(d, 0.0f);
}

void WheelContact::setSpring(float s) {
    if (acceptOrLog(s, "spring")) spring_ = std::max(s, 0.0f);
}

void WheelContact::setDamper(float d) {
    if (acceptOrLog(d, "damper")) damper_ = std::max(d, 0.0f);
}

void WheelContact::setTargetPosition(float t) {
    if (acceptOrLog(t, "target position")) target_ = std::clamp(t, 0.0f, 1.0f);
}

void WheelContact::setMotorTorque(float nm) {
    if (acceptOrLog(nm, "motor torque")) motorTorque_ = nm;
}

void WheelContact::setBrakeTorque(float nm) {
    if (acceptOrLog(nm, "brake torque")) brakeTorque_ = std::max(nm, 0.0f);
}

void WheelContact::setSteerAngle(float deg) {
    if (acceptOrLog(deg, "steer angle")) steerAngle_ = deg;
}

void WheelContact::setForwardFriction(const FrictionCurve& c) {
    if (acceptCurve(c, "forward")) forward_ = c;
}

void WheelContact::setSidewaysFriction(const FrictionCurve& c) {
    if (acceptCurve(c, "sideways")) sideways_ = c;
}

float WheelContact::rpm() const { return omega_ * 60.0f / kTwoPi; }

bool WheelContact::getGroundHit(WheelHit& hit) const {
    const WheelHit* h = groundHit();
    if (!h) return false;
    hit = *h;
    return true;
}

const WheelHit* WheelContact::groundHit() const { return grounded_ && live() ? &hit_ : nullptr; }

void WheelContact::step(PhysicsWorld& world, RigidBody* sitsOn, float dt, int wheelsOnBody, float sprungMass) {
    sprungMass_ = sprungMass;
    const float inertia = std::max(0.5f * mass_ * radius_ * radius_, 1e-4f);
    body_ = sitsOn && !sitsOn->kinematic() ? sitsOn : nullptr;
    // The brake slows the wheel but never turns it backwards. It works on
    // the motor's torque first (a brake stronger than the motor holds the
    // wheel still, so it never drives), and what is left of it on the
    // tyre's reaction.
    float brakeLeft = brakeTorque_ * dt / inertia;
    auto brake = [&] {
        float used = std::min(std::fabs(omega_), brakeLeft);
        omega_ -= sign(omega_) * used;
        brakeLeft -= used;
    };
    auto spinAndBrake = [&](float tyreForce) {
        omega_ -= tyreForce * radius_ * dt / inertia;
        brake();
        omega_ /= 1.0f + kSpinDamping * dt / inertia;
    };

    const Object& o = object();
    const Vec3 up = o.up();
    const Vec3 origin = o.position();
    RaycastHit ray;
    const bool touch = body_ && wheelsOnBody > 0 &&
                       world.raycast(origin, -up, travel_ + radius_, ray, kAllLayers, false, body_);
    omega_ += motorTorque_ * dt / inertia;
    brake();
    if (!touch) {
        grounded_ = false;
        length_ = travel_;
        hit_ = WheelHit{};
        spinAndBrake(0);
        return;
    }
    grounded_ = true;
    RigidBody& body = *body_;
    const float n = static_cast<float>(wheelsOnBody);
    length_ = std::clamp(ray.distance - radius_, 0.0f, travel_);

    // Suspension: carries the wheel's share of the weight at the target
    // position, spring and damper around it, a bump stop past full travel.
    const Vec3 vrel = body.pointVelocity(ray.point) - (ray.body ? ray.body->pointVelocity(ray.point) : Vec3{});
    const float compression = travel_ - length_;
    const float closing = -dot(vrel, up);
    const float gUp = std::max(0.0f, -dot(world.gravity(), up));
    float damping = damper_ * closing;
    const float mUp = effectiveMass(body, ray.point, up) / n;
    if (mUp > 0) {
        float limit = mUp * std::fabs(closing) / dt;
        damping = std::clamp(damping, -limit, limit);
    }
    float load = sprungMass * gUp + spring_ * (compression - target_ * travel_) + damping;
    if (ray.distance < radius_) load += kBumpStop * spring_ * (radius_ - ray.distance);
    load = std::max(load, 0.0f);

    // Tyre frame on the ground: forward turned by the steer angle, sideways
    // to its right.
    const Vec3 normal = ray.normal;
    const Vec3 heading = Quat::axisAngle(up, steerAngle_) * o.forward();
    Vec3 fwd = (heading - normal * dot(heading, normal)).normalized();
    if (fwd == Vec3{}) fwd = heading;
    const Vec3 side = cross(normal, fwd).normalized();
    const float vLong = dot(vrel, fwd);
    const float vLat = dot(vrel, side);
    const float surface = omega_ * radius_;
    const float ref = std::max(std::fabs(vLong), kSlipSpeed);
    const float slipX = (surface - vLong) / ref;
    const float slipY = vLat / ref;

    // Load sensitivity: a tyre pressed harder than its share of the weight
    // grips a little less per newton.
    const float nominal = sprungMass * gUp;
    const float loadRatio = nominal > 0 ? load / nominal : 1.0f;
    const float grip = std::clamp(1.1f - 0.1f * loadRatio, 0.7f, 1.1f);
    float fx = sign(slipX) * frictionCurveValue(forward_, slipX) * load * grip;
    float fy = -sign(slipY) * frictionCurveValue(sideways_, slipY) * load * grip;
    // Friction ellipse: a tyre that spins or locks has less left for the
    // sideways grip, and the other way round.
    const float px = peak(forward_) * load * grip, py = peak(sideways_) * load * grip;
    if (px > 0 && py > 0) {
        float e = (fx / px) * (fx / px) + (fy / py) * (fy / py);
        if (e > 1) {
            e = std::sqrt(e);
            fx /= e;
            fy /= e;
        }
    }
    // Never more than what stops the slip within this step (the body's
    // share and the wheel's own spin), so that a tyre at rest does not
    // shake.
    const float mFwd = effectiveMass(body, ray.point, fwd) / n;
    const float invX = (mFwd > 0 ? 1.0f / mFwd : 0.0f) + radius_ * radius_ / inertia;
    const float stickX = (surface - vLong) / (dt * invX);
    if (std::fabs(fx) > std::fabs(stickX)) fx = stickX;
    const float mSide = effectiveMass(body, ray.point, side) / n;
    const float stickY = -vLat * mSide / dt;
    if (std::fabs(fy) > std::fabs(stickY)) fy = stickY;

    spinAndBrake(fx);
    const Vec3 force = up * load + fwd * fx + side * fy;
    body.addForceAtPosition(force, ray.point);
    if (ray.body && !ray.body->kinematic()) ray.body->addForceAtPosition(-force, ray.point);

    hit_.point = ray.point;
    hit_.normal = normal;
    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    hit_.collider = ray.object;
    // Copied into the kept string (the same tag every step on one road).
    if (ray.object)
        hit_.tag = ray.object->tag();
    else
        hit_.tag.clear();
    hit_.forwardSlip = slipX;
    hit_.sidewaysSlip = slipY;
    hit_.force = load;
}

}  // namespace fd
