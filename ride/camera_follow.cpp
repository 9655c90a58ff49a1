/*
 * Glides the camera object towards its target's x and z plus the offsets measured at start.
 */
#include "ride/camera_follow.hpp"

#include <algorithm>

#include "engine/object.hpp"

namespace fd {

void CameraFollow::onStart() {
    if (!target) return;
    const Vec3 p = object().position(), t = target->position();
    XOffset = p.x - t.x;
    ZOffset = p.z - t.z;
}

void CameraFollow::onUpdate(float dt) {
    if (!target) return;
    const Vec3 p = object().position(), t = target->position();
    const Vec3 wanted{t.x + XOffset, p.y, t.z + ZOffset};
    // From dt 0.05 up the factor stays at 1, so a slow frame can't overshoot.
    object().setPosition(lerp(p, wanted, std::clamp(20 * dt, 0.0f, 1.0f)));
}

}  // namespace fd
