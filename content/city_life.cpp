// The town's life: its vehicles and figures (city_vehicles.cpp,
// city_figures.cpp), the pig herd and the car group that triggers send
// off, parked cars and street furniture in random variants, the wind
// turbine in the park with its service depot, the one-time hint, and the
// ride scene's "townmaster" with the daily event's dressing.
#include <string>
#include <vector>

#include "content/city_figures.hpp"
#include "content/city_triggers.hpp"
#include "content/city_vehicles.hpp"
#include "content/city_world.hpp"
#include "content/mesh_kit.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "modes/animated_car.hpp"
#include "modes/town_props.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd::city {
namespace {

constexpr const char* kHerdTrigger = "sikalaan";
constexpr const char* kCarGroupTrigger = "tunneliin";

Object& triggerBox(Scene& s, Object& parent, const char* name, const Vec3& at, const Vec3& size, const char* target,
                   const char* op) {
    Object& o = kit::node(s, parent, name, at);
    o.add<BoxCollider>(size, Vec3{0, size.y * 0.5f, 0}).setTrigger(true);
    o.add<TriggerSend>(target, op);
    return o;
}

// The herd comes out onto the z = 224 street ahead of a moped riding east
// past x = 420; the car group starts down the z = -76 street at x = 120.
void buildSpawners(Scene& s, Object& plan) {
    using city_layout::kStreetX;
    using city_layout::kStreetZ;
    Object& herd = kit::node(s, plan, kHerdTrigger);
    herd.add<OneShotSpawner>(kPigHerdTemplate, names::kPigPlace, names::kPigHerd);
    kit::node(s, plan, names::kPigPlace, {kStreetX[3] + 40, 0, kStreetZ[4]});
    triggerBox(s, plan, "herdtrigger", {kStreetX[3] - 60, 0, kStreetZ[4]}, {4, 3, 16}, kHerdTrigger, "hitnow");

    Object& group = kit::node(s, plan, kCarGroupTrigger);
    group.add<OneShotSpawner>(kCarGroupTemplate, names::kCarPlace, names::kCarGroup);
    kit::node(s, plan, names::kCarPlace, {kStreetX[0] + 60, 0, kStreetZ[1] - 4});
    triggerBox(s, plan, "cargrouptrigger", {kStreetX[0] + 30, 0, kStreetZ[1]}, {4, 3, 16}, kCarGroupTrigger, "hitnow");
}

// Parked cars by the kerb (one of three looks each) and street furniture
// (one of six pieces each) along the pavements of the middle streets.
void buildVariants(Scene& s, Object& plan) {
    Object& parked = kit::node(s, plan, "parkedcars");
    Random rnd(21);
    const Color looks[3] = {{0.55f, 0.10f, 0.12f, 1}, {0.85f, 0.85f, 0.82f, 1}, {0.16f, 0.30f, 0.48f, 1}};
    for (float x : {city_layout::kStreetX[1], city_layout::kStreetX[3]})
        for (float z = -330; z < 200; z += rnd.rangeFloat(35, 60)) {
            Object& spot = kit::node(s, parked, "randomautot", {x + kHalfStreet - 1.3f, 0, z}, {0, 90, 0});
            for (const Color& c : looks) carModel(s, spot, "parkedcar", {}, 0, c, false).hide();
            spot.add<BoxCollider>(Vec3{4.4f, 1.5f, 1.9f}, Vec3{0, 0.85f, 0}).setTrigger(false);
            spot.setTag(names::kCarTag);
            spot.add<RandomVariant>(3);
        }

    Object& furniture = kit::node(s, plan, "streetfurniture");
    const auto dark = Material::make("cityfurniture", {0.22f, 0.28f, 0.24f, 1});
    const auto wood = Material::make("citybench", {0.55f, 0.38f, 0.22f, 1});
    const auto red = Material::make("citypostbox", {0.80f, 0.12f, 0.10f, 1});
    const auto green = Material::make("cityplanter", {0.30f, 0.55f, 0.25f, 1});
    for (float z : {city_layout::kStreetZ[2], city_layout::kStreetZ[3]})
        for (float x = 60; x < 620; x += rnd.rangeFloat(40, 70)) {
            Object& spot = kit::node(s, furniture, "randomjutut", {x, kKerb, z + kHalfStreet + 1.2f});
            kit::part(s, spot, "bench", kit::box(s, {1.8f, 0.45f, 0.5f}), {wood}, {0, 0.45f, 0}).hide();
            kit::part(s, spot, "bin", kit::box(s, {0.5f, 0.9f, 0.5f}), {dark}, {0, 0.45f, 0}).hide();
            kit::part(s, spot, "postbox", kit::box(s, {0.5f, 1.2f, 0.4f}), {red}, {0, 0.6f, 0}).hide();
            kit::part(s, spot, "planter", kit::box(s, {1.2f, 0.7f, 1.2f}), {green}, {0, 0.35f, 0}).hide();
            kit::part(s, spot, "bollard", kit::box(s, {0.25f, 0.9f, 0.25f}), {dark}, {0, 0.45f, 0}).hide();
            kit::part(s, spot, "phonebox", kit::box(s, {1.0f, 2.3f, 1.0f}), {red}, {0, 1.15f, 0}).hide();
            spot.add<RandomVariant>(6);
        }
}

// The turbine's mast is solid.
void solidPost(Scene& s, Object& at) {
    Object& o = kit::node(s, at, "post", {0, 15, 0});
    o.setTag(names::kObstacleTag);
    o.add<BoxCollider>(Vec3{1.4f, 30, 1.4f});
}

// The park's wind turbine turns slowly; riding past the park's south gate
// brings out its two service vans.
void buildTurbine(Scene& s, Object& plan) {
    const Block park = block(1, 2);
    const Vec3 base{park.x0 + 30, kKerb, park.z1 - 30};
    const auto white = Material::make("cityturbine", {0.94f, 0.94f, 0.95f, 1});
    Object& turbine = kit::node(s, plan, "windturbine", base);
    kit::part(s, turbine, "mast", kit::cachedMesh(s, AssetKey("citymast"), [] {
                  Mesh m;
                  m.append(makeCylinder(0.7f, 30, 8), {0, 15, 0});
                  return m;
              }),
              {white});
    Object& hub = kit::part(s, turbine, "rotor", kit::cachedMesh(s, AssetKey("cityrotor"), [] {
                                Mesh m;
                                for (int b = 0; b < 3; ++b)
                                    m.append(makeBox({0.6f, 11, 0.2f}), Quat::euler(0, 0, b * 120.0f) * Vec3{0, 5.5f, 0},
                                             Quat::euler(0, 0, b * 120.0f), b > 0);
                                m.append(makeSphere(0.9f, 4, 8), {}, {}, true);
                                return m;
                            }),
                            {white}, {0, 30, -1.2f});
    auto& spin = hub.add<PathAnimation>();
    spin.spinRate = 60;
    turbine.add<WindTurbine>();
    turbine.addLabel("Anim_WindTurbine_Play");
    solidPost(s, turbine);

    Object& depot = kit::node(s, plan, "turbinevarikko", base + Vec3{12, 0, 0});
    Random rnd(2);
    for (int v = 0; v < 2; ++v)
        carModel(s, depot, "servicevan", {0, 0, v * 3.0f}, 90, {0.95f, 0.55f, 0.10f, 1}, true).hide();
    depot.add<TurbineDepot>();
    triggerBox(s, plan, "depottrigger", {(park.x0 + park.x1) * 0.5f, 0, park.z0 - kHalfStreet}, {16, 3, 4},
               "turbinevarikko", "activatee");
}

}  // namespace

void buildCityLife(Scene& s, Object& plan) {
    buildCityVehicles(s, plan);
    buildFigures(s, plan);
    buildSpawners(s, plan);
    buildVariants(s, plan);
    buildTurbine(s, plan);
    buildTownHint(s);
}

void buildTownHint(Scene& s) {
    Object* canvas = s.find(names::kCanvas);
    if (!canvas || s.find(names::kTownHint)) return;
    Object& hint = uiPanel(s, *canvas, names::kTownHint, {0, 250}, {760, 96});
    uiLabel(s, hint, "movetext", {0, 12}, {720, 40}, "Ride the town: faster than 70 and the police give chase!", 26);
    uiLabel(s, hint, "movetext2", {0, -26}, {720, 30}, "Tap to close", 20);
    hint.add<TownHint>();
}

void registerCityLifeTemplates(Runtime& rt) {
    registerFigureTemplates(rt);
    rt.registerTemplate(kCarGroupTemplate, [](Scene& s) -> Object& { return buildCarGroup(s); });
}

// "townmaster" stands at the start of every drag track; in world code 0
// (the daily event) its first child shows: flags and a banner over the
// start.
void buildTownObjects(Scene& s) {
    Object& master = s.create(names::kTownMaster);
    Object& dressing = s.create("dailyeventdressing", &master);
    dressing.hide();
    const auto pole = Material::make("cityflagpole", {0.85f, 0.85f, 0.86f, 1});
    const Color flags[] = {{0.90f, 0.15f, 0.15f, 1}, {0.98f, 0.80f, 0.10f, 1}, {0.15f, 0.45f, 0.90f, 1}};
    int f = 0;
    for (float x = -8; x <= 40; x += 8)
        for (float z : {-7.5f, 7.5f}) {
            kit::part(s, dressing, "flagpole", kit::box(s, {0.12f, 6, 0.12f}), {pole}, {x, 3, z});
            kit::part(s, dressing, "flag", kit::box(s, {1.4f, 0.9f, 0.04f}), {Material::make("cityflag", flags[f++ % 3])},
                      {x + 0.75f, 5.4f, z});
        }
    kit::part(s, dressing, "banner", kit::box(s, {0.2f, 1.4f, 14}), {Material::make("citybanner", {0.95f, 0.60f, 0.10f, 1})},
              {-4, 6.2f, 0});
    master.add<TownMaster>();
    master.add<FollowSpawn>();
}

}  // namespace fd::city
