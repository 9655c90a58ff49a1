// The city's modes, placed on its street plan (content/tracks/city_layout.hpp):
// the time attack "mapwood" with its goal line and three checkpoints on the
// circuit, the wheelie challenge's target, starting point, "challengepoint1"
// and five points, the arrow on the camera, the daily event's four variants
// and the texts they write. The city's builder calls buildCityModes with the
// city's root once its streets exist.
#pragma once

namespace fd {

class Object;
class Runtime;
class Scene;

namespace city_modes {
// The scene of its own that rides the modes on flat ground at the city's
// road height (the ride scene, the ground and the modes): index and name.
inline constexpr int kFlatScene = 10;
inline constexpr const char* kFlatSceneName = "citymodes";
// Where the wheelie chain starts and where its first target stands (x, z).
inline constexpr float kWheelieStartX = 331.0f, kWheelieStartZ = 130.0f;
inline constexpr float kFirstPointX = 181.0f, kFirstPointZ = 224.0f;
// Where the flat scene's moped starts: on the circuit's z = 74 street,
// heading east towards the first checkpoint.
inline constexpr float kFlatSpawnX = 200.0f, kFlatSpawnZ = 74.0f;
}  // namespace city_modes

// `cityRoot` is the root of the city's template "pelicity": built at the
// origin, then moved by the track placement to the track table's place for
// the city, (331, -5.39, 87). The modes stand on the street plan's
// coordinates in the world once it is there.
void buildCityModes(Scene& scene, Object& cityRoot);

// The daily event "dailyeventride" under `parent`: four variants of cones
// on the street plan's coordinates, one shown, and its 30-second countdown.
// It is on only in world code 0, the daily event's ride; buildCityModes
// places it, and the town objects of that world may place it as well.
void buildDailyEvent(Scene& scene, Object& parent);
// The same on the drag strip of the ride of world code 0, the one the
// options panel's daily event entry starts.
void buildDailyEventOnStrip(Scene& scene);

// The flat ground scene: the ride scene, a ground box the size of the
// street plan at the road height, the spawn place and buildCityModes.
void buildCityModesFlatScene(Scene& scene);

// "ghostmoped": the see-through moped and rider the time attack replays
// its best lap with (content/ghost.cpp).
void registerGhostTemplate(Runtime& rt);

}  // namespace fd
