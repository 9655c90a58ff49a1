#include "ride/camera_clearance.hpp"

#include <algorithm>

#include "platform/physics.hpp"

namespace fd {

Vec3 clearCameraSpot(PhysicsWorld& world, const CameraClearance& c, const Vec3& pivot, const Vec3& wanted,
                     const RigidBody* ignore) {
    Vec3 spot = wanted;
    RaycastHit hit;
    const Vec3 sight = wanted - pivot;
    const float reach = sight.length();
    // Both rays lie in one box: the line of sight runs from the pivot to
    // offWalls past the wanted spot, and the ground ray goes down from a
    // point of that line to aboveGround + 2 under the lower end of it (with
    // a centimetre of room for rounding).
    const Vec3 past = reach > 1e-4f ? pivot + sight * ((reach + c.offWalls) / reach) : wanted;
    const float room = 0.01f;
    world.gatherRays({std::min(pivot.x, past.x) - room, std::min({pivot.y, past.y, wanted.y}) - c.aboveGround - 2 - room,
                      std::min(pivot.z, past.z) - room},
                     {std::max(pivot.x, past.x) + room, std::max({pivot.y, past.y, wanted.y}) + room,
                      std::max(pivot.z, past.z) + room});
    if (reach > 1e-4f) {
        const Vec3 dir = sight * (1 / reach);
        if (world.raycastGathered(pivot, dir, reach + c.offWalls, hit, c.solidLayers, false, ignore))
            spot = pivot + dir * std::max(0.0f, hit.distance - c.offWalls);
    }
    // The ground under the spot, looked for from the moped's height (or
    // from the spot, if that is higher) so that a spot already under the
    // road still finds the road's top.
    const float top = std::max(spot.y, pivot.y);
    const Vec3 from{spot.x, top, spot.z};
    const float depth = top - spot.y + c.aboveGround + 2;
    if (world.raycastGathered(from, {0, -1, 0}, depth, hit, c.solidLayers, false, ignore))
        spot.y = std::max(spot.y, hit.point.y + c.aboveGround);
    return spot;
}

}  // namespace fd
