/*
 * Works out the pivot's angles for a one-finger drag and the zoom for a pinch, from the arguments
 * alone. orbitTurn hands the angles back unchanged when a drag does not count, and sends a new
 * pitch through limitPitch.
 */
#include "garage/showroom_orbit.hpp"

#include <algorithm>
#include <cmath>

namespace fd {
namespace {

float wrap360(float a) {
    // fmod keeps the sign, so -10 stays -10 here and becomes 350 below.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

float limitPitch(float pitch) {
    const float p = wrap360(pitch);
    if (p > 20 && p < 300) return 19;
    if (p > 320 && p < 330) return 331;
    return p;
}

Vec3 orbitTurn(const Vec3& pivotEuler, const OrbitDrag& drag, int screenHeight, bool allowed) {
    const float dx = drag.latest.x - drag.begin.x;
    const float dy = drag.latest.y - drag.begin.y;
    if (!allowed || !(drag.latest.y < static_cast<float>(screenHeight / 2))) return pivotEuler;
    if (!(std::fabs(dx) > 30 || std::fabs(dy) > 30)) return pivotEuler;
    Vec3 e = pivotEuler;
    e.z = 0;
    if (std::fabs(dx) > std::fabs(dy)) {
        // The offset runs from the begin point, so a finger 100 pixels across adds 2 degrees in
        // each frame it moves.
        e.y = wrap360(e.y + dx * 0.02f);
    } else {
        e.x = limitPitch(e.x + dy * 0.02f);
    }
    return e;
}

float zoomFieldOfView(float fieldOfView, float change, float speed) {
    return std::clamp(fieldOfView + change * speed, 40.0f, 90.0f);
}

float zoomOrthographicSize(float size, float change, float speed) { return std::max(size + change * speed, 0.1f); }

}  // namespace fd
