// The highway free-ride track (world code 1001): a long straight two-lane
// road running along world +x from the origin, with white lines, grass
// verges, birch groves, fields and red barns, and a turning loop at each
// end so the road never runs out. The scenery is merged into a
// handful of meshes so that the whole track draws in a few calls.
#pragma once

namespace fd {

class Runtime;
class Object;
class Scene;

namespace highway {
constexpr float kLength = 8000;     // metres of road ahead of the start
constexpr float kRoadWidth = 8;     // two lanes
constexpr float kStartX = -60;      // the road begins a little behind the start
}  // namespace highway

// Builds the track template; its root is named "highway".
Object& buildHighway(Scene& s);
// Registers the template "highway".
void registerHighwayTemplate(Runtime& rt);

}  // namespace fd
