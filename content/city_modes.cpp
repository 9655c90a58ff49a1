#include "content/city_modes.hpp"

#include <string>

#include "content/mesh_kit.hpp"
#include "content/ride_scene.hpp"
#include "content/tracks/city_layout.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "modes/checkpoint.hpp"
#include "modes/daily_event.hpp"
#include "modes/time_attack.hpp"
#include "modes/wheelie_challenge.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

using city_layout::kGroundY;
using city_layout::Point;

// A trigger reaches across the street and both pavements.
constexpr float kAcross = city_layout::kStreetWidth + 2 * city_layout::kPavementWidth;
constexpr float kTriggerHeight = 6;
constexpr float kTriggerDepth = 3;
constexpr float kGateHeight = 4.6f;

struct Paints {
    kit::MatPtr goal = Material::make("citygoal", {0.95f, 0.95f, 0.95f, 1});
    kit::MatPtr goalDark = Material::make("citygoaldark", {0.08f, 0.08f, 0.1f, 1});
    kit::MatPtr checkpoint = Material::make("citycheckpoint", {1.0f, 0.55f, 0.1f, 1});
    kit::MatPtr post = Material::make("citygatepost", {0.25f, 0.27f, 0.3f, 1});
    kit::MatPtr target = Material::make("citywheelietarget", {0.3f, 1.0f, 0.45f, 0.45f}, "Unlit");
    kit::MatPtr arrow = Material::make("citywheeliearrow", {1.0f, 0.85f, 0.15f, 1}, "Unlit");
    kit::MatPtr cone = Material::make("citycone", {1.0f, 0.4f, 0.05f, 1});
};

Vec3 onGround(Point p, float up = 0) { return {p.x, kGroundY + up, p.z}; }

// Whether the street at `p` runs along z (a north-south street) rather than x.
bool alongZ(Point p) {
    for (float x : city_layout::kStreetX)
        if (p.x == x) return true;
    return false;
}

// A gate across the street: two posts, a banner and the trigger that
// tells `Checkpoint` when the moped passes.
Object& gate(Scene& s, Object& parent, const char* name, Point at, int isGoal, const Paints& p) {
    // Facing along the street: the gate's local x runs across it.
    Object& g = kit::node(s, parent, name, onGround(at), {0, alongZ(at) ? 0.0f : 90.0f, 0});
    auto& trigger = g.add<BoxCollider>(Vec3{kAcross, kTriggerHeight, kTriggerDepth}, Vec3{0, kTriggerHeight / 2, 0});
    trigger.setTrigger(true);
    g.add<Checkpoint>().isgoal = isGoal;
    const auto postMesh = kit::box(s, {0.35f, kGateHeight, 0.35f});
    for (float side : {-1.0f, 1.0f})
        kit::part(s, g, "post", postMesh, {p.post}, {side * (kAcross / 2 - 0.5f), kGateHeight / 2, 0});
    kit::part(s, g, "banner", kit::box(s, {kAcross - 0.6f, 0.8f, 0.2f}), {isGoal ? p.goal : p.checkpoint},
              {0, kGateHeight - 0.2f, 0});
    if (isGoal) {
        // A chequered line on the road.
        const auto square = kit::box(s, {1, 0.02f, 1});
        for (int i = 0; i < 16; ++i)
            for (int row = 0; row < 2; ++row)
                kit::part(s, g, "goalsquare", square, {(i + row) % 2 ? p.goal : p.goalDark},
                          {-7.5f + i, 0.01f, row - 0.5f})
                    .get<MeshRenderer>()
                    ->castShadows = false;
    }
    return g;
}

void timeAttack(Scene& s, Object& root, const Paints& p) {
    Object& laps = kit::node(s, root, names::kTimeAttack, onGround(city_layout::kCircuitGoal));
    laps.add<TimeAttack>();
    gate(s, root, "timeattackgoal", city_layout::kCircuitGoal, 1, p);
    int k = 1;
    for (Point c : city_layout::kCircuitCheckpoints) gate(s, root, ("timeattackcheckpoint" + std::to_string(k++)).c_str(), c, 0, p);
}

// The arrow on the camera, its first child, hidden until a chain starts.
void wheelieArrow(Scene& s, const Paints& p) {
    Object* cam = s.find(names::kMainCamera);
    if (!cam) return;
    Object& arrow = kit::node(s, *cam, "wheeliearrow", {0, 1.7f, 4.5f});
    arrow.setFirstSibling();
    // The cone's tip on the arrow's forward axis.
    kit::part(s, arrow, "arrowhead", kit::cachedMesh(s, AssetKey(names::kCityTrack).add("wheeliearrowhead"), [] { return makeCone(0.22f, 0.55f); }),
              {p.arrow}, {0, 0, 0.1f}, {90, 0, 0});
    kit::part(s, arrow, "arrowshaft", kit::box(s, {0.12f, 0.12f, 0.5f}), {p.arrow}, {0, 0, -0.15f});
    arrow.setActive(false);
}

void wheelieChallenge(Scene& s, Object& root, const Paints& p) {
    const Point start{city_modes::kWheelieStartX, city_modes::kWheelieStartZ};
    kit::node(s, root, names::kFirstWheeliePoint, onGround({city_modes::kFirstPointX, city_modes::kFirstPointZ}));
    Object& target = kit::node(s, root, names::kWheelieTarget, onGround(start));
    auto& trigger = target.add<SphereCollider>(4.0f, Vec3{0, 1.5f, 0});
    trigger.setTrigger(true);
    kit::part(s, target, "targetring",
              kit::cachedMesh(s, AssetKey(names::kCityTrack).add("wheelietargetring"), [] { return makeCylinder(4.0f, 3.0f, 24); }), {p.target},
              {0, 1.5f, 0})
        .get<MeshRenderer>()
        ->castShadows = false;
    auto& chain = target.add<WheelieChallenge>();
    for (size_t i = 0; i < chain.points.size(); ++i) chain.points[i] = onGround(city_layout::kWheeliePoints[i]);
}

// The texts the modes write, first on the canvas so they are found before
// any the scene is taking away.
void modeTexts(Scene& s) {
    Object* canvas = s.find(names::kCanvas);
    if (!canvas) return;
    // Top left, where the drag race shows its running time.
    Object& box = uiObject(s, *canvas, "citymodetexts", {-330, 300}, {560, 90});
    box.setFirstSibling();
    uiLabel(s, box, names::kLapTime, {0, 14}, {560, 44}, "", 30);
    uiLabel(s, box, names::kLapRecordText, {0, -24}, {560, 30}, "", 22);
}

}  // namespace

// Four rows of cones, one per variant, standing at `places` on ground at
// height `groundY`; the event shows one.
void buildDailyEventAt(Scene& s, Object& parent, const Point (&places)[DailyEvent::kVariants], float groundY) {
    const Paints p;
    Object& event = kit::node(s, parent, names::kDailyEvent);
    const auto cone = kit::cachedMesh(s, AssetKey(names::kCityTrack).add("cone"), [] { return makeCone(0.3f, 0.8f); });
    for (int v = 0; v < DailyEvent::kVariants; ++v) {
        const Vec3 at{places[v].x, groundY, places[v].z};
        Object& variant = kit::node(s, event, "dailyvariant" + std::to_string(v), at,
                                    {0, alongZ(places[v]) ? 0.0f : 90.0f, 0});
        for (int i = -3; i <= 3; ++i) kit::part(s, variant, "cone", cone, {p.cone}, {i * 2.0f, 0, 0});
    }
    event.add<DailyEvent>();
    // The daily event's ride is world code 0; in every other ride it stays
    // off and its countdown never runs.
    if (keys::worldCode.get(s.runtime().store()) != 0) event.setActive(false);
}

void buildDailyEvent(Scene& s, Object& parent) {
    const Point places[DailyEvent::kVariants] = {{331, 20}, {256, -76}, {481, 150}, {106, -226}};
    buildDailyEventAt(s, parent, places, kGroundY);
}

void buildDailyEventOnStrip(Scene& s) {
    // Rows of cones across the drag strip's lanes, beyond the start line.
    const Point places[DailyEvent::kVariants] = {{340, 0}, {380, 0}, {420, 0}, {460, 0}};
    buildDailyEventAt(s, s.create("dailyeventstrip"), places, 0.0f);
}

void buildCityModes(Scene& scene, Object& cityRoot) {
    const Paints paints;
    // The track placement moves the city's root to the track table's place
    // once the city is built; this node takes that back, so the street
    // plan's coordinates are the world's.
    Object& root = kit::node(scene, cityRoot, "citymodes", -trackPosition(names::kCityTrack));
    modeTexts(scene);
    timeAttack(scene, root, paints);
    wheelieArrow(scene, paints);
    wheelieChallenge(scene, root, paints);
    buildDailyEvent(scene, root);
}

void buildCityModesFlatScene(Scene& s) {
    buildRideScene(s);
    // Built as the city's template is, at the origin, with its ground on the
    // street plan's coordinates, then moved where the track placement puts
    // the city.
    Object& root = s.create("flatcity");
    const Vec3 placed = trackPosition(names::kCityTrack);
    Object& city = kit::node(s, root, "flatcityplan", -placed);
    const float midX = 331, midZ = -76, size = 900;
    Object& ground = kit::part(s, city, "ground", kit::box(s, {size, 1, size}),
                               {Material::make("flatcityground", {0.33f, 0.35f, 0.33f, 1})},
                               {midX, kGroundY - 0.5f, midZ});
    ground.setTag(names::kGroundTag);
    ground.get<MeshRenderer>()->castShadows = false;
    ground.add<BoxCollider>(Vec3{size, 1, size});
    // The street grid drawn on the ground.
    const auto street = Material::make("flatcitystreet", {0.17f, 0.17f, 0.19f, 1});
    for (float x : city_layout::kStreetX)
        kit::part(s, city, "streetns", kit::box(s, {city_layout::kStreetWidth, 0.02f, size}), {street}, {x, kGroundY + 0.005f, midZ})
            .get<MeshRenderer>()
            ->castShadows = false;
    for (float z : city_layout::kStreetZ)
        kit::part(s, city, "streetew", kit::box(s, {size, 0.02f, city_layout::kStreetWidth}), {street}, {midX, kGroundY + 0.006f, z})
            .get<MeshRenderer>()
            ->castShadows = false;
    kit::node(s, city, names::kSpawnPlace, {city_modes::kFlatSpawnX, kGroundY + 0.05f, city_modes::kFlatSpawnZ}, {0, 90, 0});
    buildCityModes(s, root);
    root.setPosition(placed);
}

}  // namespace fd
