#pragma once
// The city's street plan, shared by the city's builder (streets, buildings,
// the navigation mesh, traffic) and the modes that ride in it (the time
// attack circuit, the wheelie points). Space is y up, z forward, x right.
//
// Streets run on a grid: north-south streets along z at the x lines below,
// east-west streets along x at the z lines below, each kStreetWidth wide,
// with pavements either side. The road surface is at kGroundY; the ride
// spawns at (331, -5.39, 87) on the x = 331 street and the police car waits
// at (316, -4.83, -226) on the z = -226 street.
#include <array>

namespace city_layout {

inline constexpr float kGroundY = -5.4f;
inline constexpr float kStreetWidth = 16.0f;
inline constexpr float kPavementWidth = 4.0f;

inline constexpr std::array<float, 5> kStreetX = {31.0f, 181.0f, 331.0f, 481.0f, 631.0f};
inline constexpr std::array<float, 5> kStreetZ = {-376.0f, -226.0f, -76.0f, 74.0f, 224.0f};

struct Point {
    float x, z;
};

// The time attack circuit: the rectangle of streets x 181..481, z -226..74,
// ridden clockwise seen from above (north along x = 181, east along z = 74,
// south along x = 481, west along z = -226). The goal line crosses the
// x = 181 street at z = -76; one checkpoint sits in the middle of each of the
// other three sides.
inline constexpr std::array<Point, 4> kCircuitCorners = {{{181.0f, -226.0f}, {181.0f, 74.0f}, {481.0f, 74.0f}, {481.0f, -226.0f}}};
inline constexpr Point kCircuitGoal = {181.0f, -76.0f};
inline constexpr std::array<Point, 3> kCircuitCheckpoints = {{{331.0f, 74.0f}, {481.0f, -76.0f}, {331.0f, -226.0f}}};

// The wheelie challenge's five points, all on street centre lines and away
// from the circuit's goal line.
inline constexpr std::array<Point, 5> kWheeliePoints = {{{331.0f, 160.0f}, {31.0f, -150.0f}, {631.0f, -300.0f}, {256.0f, 224.0f}, {556.0f, -376.0f}}};

// Where the ride starts and where the police car waits.
inline constexpr float kSpawnX = 331.0f, kSpawnY = -5.39f, kSpawnZ = 87.0f;
inline constexpr float kPoliceX = 316.0f, kPoliceY = -4.83f, kPoliceZ = -226.0f;

}  // namespace city_layout
