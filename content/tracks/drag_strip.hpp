// What every drag track has: the strip from the start line at world x 300
// past the mile, the lanes, the lamp tree "dragvalo", the spawn places
// ("spawnplace" for the player, "spawnplace3" at the quarter mile,
// "spawnplace4" at the mile), the finish trigger "maali" at the eighth mile,
// and the opponent body "enemy" with its display place "enemyplacee".
#pragma once
#include <memory>

#include "engine/scene.hpp"
#include "platform/render.hpp"

namespace fd::dragstrip {

constexpr float kStartX = 300;
constexpr float kEighthX = kStartX + 201.2f;
constexpr float kQuarterX = kStartX + 402.3f;
constexpr float kMileX = kStartX + 1609.3f;
constexpr float kEndX = kMileX + 250;
constexpr float kPlayerLaneZ = -2.0f;
constexpr float kEnemyLaneZ = 2.0f;
constexpr float kRoadWidth = 9;

struct Look {
    Color asphalt{0.30f, 0.31f, 0.33f, 1};
    Color lines{0.96f, 0.96f, 0.93f, 1};
    Color ground{0.40f, 0.62f, 0.28f, 1};
    const char* groundTag = "Grass";
    Color gantry{0.95f, 0.75f, 0.10f, 1};
    // Sky and fog of the place.
    Color skyTop{0.30f, 0.55f, 0.90f, 1};
    Color skyHorizon{0.80f, 0.88f, 0.95f, 1};
    Color fog{0.80f, 0.88f, 0.95f, 1};
    float fogEnd = 450;
    float sunPitch = 50, sunYaw = -30;
    Color sun{1.0f, 0.96f, 0.88f, 1};
};

// The track's root object; `origin` is where the track template is placed
// (world), so that the strip lands on the same world x for every track.
Object& build(Scene& s, const char* name, const Vec3& origin, const Look& look);

// Local position on a track placed at `origin` of a point at world x,
// height y and lateral offset z from the strip's centre line.
inline Vec3 local(const Vec3& origin, float worldX, float y, float z) { return {worldX - origin.x, y, z}; }

// A static solid box with a mesh, merged into nothing (for landmarks).
Object& solidBox(Scene& s, Object& parent, const char* name, const Vec3& pos, const Vec3& size,
                 const std::shared_ptr<Material>& mat, const char* tag = "este");

}  // namespace fd::dragstrip
