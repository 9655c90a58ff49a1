#include "progress/stunt_counter.hpp"

#include <cmath>

namespace fd {
namespace {

constexpr float kDegrees = 57.2957795f;

// a - b wrapped into -180..180 degrees.
float angleStep(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Adds the step from `last` to `now` to `turned`; false (and the count
// started again) for a jump.
bool follow(float now, float& last, bool& has, float& turned) {
    const float d = has ? angleStep(now, last) : 0;
    has = true;
    last = now;
    if (std::fabs(d) > StuntCounter::kTeleportDegrees) {
        turned = 0;
        return false;
    }
    turned += d;
    return true;
}

// Takes whole turns out of `turned` and returns how many.
int wholeTurns(float& turned) {
    int n = 0;
    while (turned >= 360) {
        turned -= 360;
        ++n;
    }
    while (turned <= -360) {
        turned += 360;
        ++n;
    }
    return n;
}

}  // namespace

StuntStep StuntCounter::step(const Quat& rotation, float speedKmh, bool onGround, bool crashed) {
    StuntStep out;
    if (!rotation.finite()) return out;
    const Quat q = rotation.normalized();
    // The world's up in the body's frame: its angle in the body's
    // front-and-up plane turns once per flip.
    const Vec3 up = q.conjugate() * Vec3{0, 1, 0};
    if (std::hypot(up.y, up.z) > 0.5f && follow(std::atan2(up.z, up.y) * kDegrees, lastPitch_, hasPitch_, pitch_))
        out.flips = wholeTurns(pitch_);
    // The heading: the body's forward over the ground.
    const Vec3 fwd = q * Vec3{0, 0, 1};
    const bool donutPace = onGround && !crashed && std::fabs(speedKmh) < kDonutTopSpeed;
    if (std::hypot(fwd.x, fwd.z) > 0.5f) {
        float turned = heading_;
        const bool smooth = follow(std::atan2(fwd.x, fwd.z) * kDegrees, lastHeading_, hasHeading_, turned);
        heading_ = smooth && donutPace ? turned : 0;
        out.donuts = wholeTurns(heading_);
    } else if (!donutPace) {
        heading_ = 0;
    }
    return out;
}

}  // namespace fd
