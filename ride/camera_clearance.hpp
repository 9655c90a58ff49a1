// Keeps a ride camera where it can see: never inside the world's solid
// colliders as seen from the moped, and never below the ground under it.
// A viewpoint that rides on the moped's pitched body (a wheelie swings a
// spot behind the rear wheel under the road; a shift kick dips it) would
// otherwise show the underside of the road or a black frame.
#pragma once
#include <cstdint>

#include "engine/math.hpp"

namespace fd {

class PhysicsWorld;
class RigidBody;

struct CameraClearance {
    // The layers of the world's own colliders: road, ground, walls,
    // buildings and cars sit on the default layer 0.
    uint32_t solidLayers = 1u << 0;
    float aboveGround = 0.45f;  // least height over the ground below the camera
    float offWalls = 0.25f;     // kept between the camera and a collider in the way
};

// The spot for a camera that wants to be at `wanted`, looking at the moped
// from `pivot` (a point on the moped): pulled in along the line of sight
// where a solid collider stands between, then raised to `aboveGround` over
// the ground under it. `ignore` is the moped's own body.
Vec3 clearCameraSpot(PhysicsWorld& world, const CameraClearance& c, const Vec3& pivot, const Vec3& wanted,
                     const RigidBody* ignore);

}  // namespace fd
