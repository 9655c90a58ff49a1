// The city "pelicity" (world code 1000): a small town on the street grid of
// content/tracks/city_layout.hpp. Its builder is split by what it builds:
// the streets, the ground, the colliders and the navigation mesh's surfaces
// (tracks/city.cpp), the blocks with their buildings, the square, the park
// and the ramps (tracks/city_blocks.cpp), and the town's life: the police
// car, the traffic, the pedestrians and animals (city_life.cpp).
//
// Every piece hangs under the node "streetplan", which sits so that its
// children are placed in world x and z and in height above the road: the
// template itself is placed at the spawn (331, -5.39, 87).
#pragma once
#include <array>

#include "content/tracks/city_layout.hpp"
#include "engine/math.hpp"

namespace fd {

class Object;
class Runtime;
class Scene;

namespace city {

constexpr Vec3 kOrigin{city_layout::kSpawnX, city_layout::kSpawnY, city_layout::kSpawnZ};
constexpr float kHalfStreet = city_layout::kStreetWidth * 0.5f;
constexpr float kKerb = 0.15f;  // the pavements' height above the road
// The town ends a row of houses beyond its outer streets.
constexpr float kEdgeDepth = 40;
constexpr float kTownWest = city_layout::kStreetX.front() - kHalfStreet - kEdgeDepth;
constexpr float kTownEast = city_layout::kStreetX.back() + kHalfStreet + kEdgeDepth;
constexpr float kTownSouth = city_layout::kStreetZ.front() - kHalfStreet - kEdgeDepth;
constexpr float kTownNorth = city_layout::kStreetZ.back() + kHalfStreet + kEdgeDepth;
// Two east-west streets run on out of town as country roads, for the
// traffic that keeps reappearing 350 ahead of and behind the moped.
constexpr std::array<float, 2> kThroughZ = {-76.0f, 74.0f};
constexpr float kRoadWest = -1500, kRoadEast = 3200;
// East of the spawn the z = 74 street widens into an avenue up to z = 95,
// through the town and out across the fields: the ride starts facing down
// it, with the better part of a mile of road ahead.
constexpr float kAvenueZ0 = city_layout::kStreetZ[3] - kHalfStreet, kAvenueZ1 = 95;
constexpr float kAvenueX0 = city_layout::kSpawnX;
// The square east of the spawn: paved at road level, open to the streets.
constexpr float kSquareX0 = 339, kSquareX1 = 473, kSquareZ0 = 82, kSquareZ1 = 216;

// A block of the grid: the ground between four streets' edges (i, j count
// the gaps between the x and z lines; -1 and 4 are the town's edge rows).
struct Block {
    int i, j;
    float x0, x1, z0, z1;
    float width() const { return x1 - x0; }
    float depth() const { return z1 - z0; }
};
Block block(int i, int j);
bool isSquare(const Block& b);
// On the avenue east of the spawn (x, z of the street plan).
bool onAvenue(float x, float z);
bool isPark(const Block& b);

Object& buildCity(Scene& s);
void registerCityTemplate(Runtime& rt);

void buildCityBlocks(Scene& s, Object& plan);
void buildCityLife(Scene& s, Object& plan);
void registerCityLifeTemplates(Runtime& rt);
// The one-time hint "move" on the ride's canvas.
void buildTownHint(Scene& s);
// The ride scene's "townmaster" with the daily event's dressing (world code 0).
void buildTownObjects(Scene& s);

}  // namespace city
}  // namespace fd
