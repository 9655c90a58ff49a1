// The showroom camera's touch rules: one finger turns the pivot, two
// fingers zoom. Plain functions of the touch and the pivot's angles.
#pragma once
#include "engine/math.hpp"

namespace fd {

// Screen points here are in the runtime's touch convention: pixels with
// the origin at the bottom-left, y up.
struct OrbitDrag {
    Vec2 begin;   // where the touch began
    Vec2 latest;  // where it is now
};

// The pivot's local Euler angles (degrees, read back in 0..360) after one
// frame in which the touch moved. It turns only when turning is allowed,
// the touch lies in the lower half of the screen and either offset from
// the begin point exceeds 30 pixels; the larger offset picks the axis: the
// yaw grows by 0.02 degrees per pixel across, the pitch by 0.02 per pixel
// up, and the pitch is then held between 331 and 19 degrees. The roll
// becomes 0.
Vec3 orbitTurn(const Vec3& pivotEuler, const OrbitDrag& drag, int screenHeight, bool allowed);

// The pitch limit on its own: above 20 and below 300 gives 19, above 320
// and below 330 gives 331.
float limitPitch(float pitch);

// Pinch zoom: `change` is the fingers' previous distance less the current
// one (positive when they close in). A perspective camera's field of view
// grows by change * speed and stays in 40..90 degrees; an orthographic
// camera's size grows by change * speed and stays at 0.1 or more.
float zoomFieldOfView(float fieldOfView, float change, float speed);
float zoomOrthographicSize(float size, float change, float speed);

}  // namespace fd
