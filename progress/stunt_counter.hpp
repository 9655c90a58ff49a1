// Counts the moped body's flips and donuts from its rotation, one physics
// step at a time. A rule core with no scene access.
//
// - A flip is a full turn (360 degrees) about the body's own side axis,
//   front over back or back over front, in the air or not.
// - A donut is a full turn of the heading (about the world's up axis) while
//   the moped is on the ground, up and not crashed, below kDonutTopSpeed;
//   going faster ends the donut and starts the count again.
// Both are angles of the body's pose (the world's up seen from the body for
// the flip, the forward direction over the ground for the heading), so a
// leaning turn adds nothing to the flip. A pose too close to the angle's
// blind spot (the body on its side for the flip, the nose straight up for
// the heading) is skipped, and a step that turns either angle by more than
// kTeleportDegrees is a reset of the moped, not a turn: that count starts
// again.
#pragma once
#include "engine/math.hpp"

namespace fd {

struct StuntStep {
    int flips = 0;
    int donuts = 0;
};

class StuntCounter {
public:
    static constexpr float kDonutTopSpeed = 30;     // km/h
    static constexpr float kTeleportDegrees = 90;  // one step's largest turn

    // The body's rotation and speed after a step; the first call only
    // takes the starting rotation.
    StuntStep step(const Quat& rotation, float speedKmh, bool onGround, bool crashed);

    float pitchTurned() const { return pitch_; }
    float headingTurned() const { return heading_; }

private:
    bool hasPitch_ = false, hasHeading_ = false;
    float lastPitch_ = 0, lastHeading_ = 0;
    float pitch_ = 0;    // degrees about the side axis since the last flip
    float heading_ = 0;  // degrees of heading of the donut going on
};

}  // namespace fd
