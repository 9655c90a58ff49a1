// The town's life: its vehicles and figures (city_vehicles.cpp,
// city_figures.cpp), the pig herd and the car group that triggers send
// off, parked cars and street furniture in random variants, the wind
// turbine in the park with its service depot, the one-time hint, and the
// ride scene's "townmaster" with the daily event's dressing.
#include <string>
#include <vector>

#include "content/city_figures.hpp"
#include "content/city_palette.hpp"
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
    const Paint looks[3] = {Paint::Car0, Paint::Car2, Paint::Car1};
    for (float x : {city_layout::kStreetX[1], city_layout::kStreetX[3]})
        for (float z = -330; z < 200; z += rnd.rangeFloat(60, 100)) {
            if (onAvenue(x + kHalfStreet, z - 3) || onAvenue(x + kHalfStreet, z + 3)) continue;
            Object& spot = kit::node(s, parked, "randomautot", {x + kHalfStreet - 1.3f, 0, z}, {0, 90, 0});
            for (Paint c : looks) parkedCar(s, spot, "parkedcar", c).hide();
            spot.add<BoxCollider>(Vec3{4.4f, 1.5f, 1.9f}, Vec3{0, 0.85f, 0}).setTrigger(false);
            spot.setTag(names::kCarTag);
            spot.add<RandomVariant>(3);
        }

    Object& furniture = kit::node(s, plan, "streetfurniture");
    for (float z : {city_layout::kStreetZ[2], city_layout::kStreetZ[3]})
        for (float x = 60; x < 620; x += rnd.rangeFloat(40, 70)) {
            const float side = onAvenue(x, z + kHalfStreet + 1.2f) ? kAvenueZ1 + 1.2f : z + kHalfStreet + 1.2f;
            Object& spot = kit::node(s, furniture, "randomjutut", {x, kKerb, side});
            paletted(s, spot, "bench", paintedBox(s, {1.8f, 0.45f, 0.5f}, Paint::Wood), {0, 0.45f, 0}).hide();
            paletted(s, spot, "bin", paintedBox(s, {0.5f, 0.9f, 0.5f}, Paint::Furniture), {0, 0.45f, 0}).hide();
            paletted(s, spot, "postbox", paintedBox(s, {0.5f, 1.2f, 0.4f}, Paint::PostRed), {0, 0.6f, 0}).hide();
            paletted(s, spot, "planter", paintedBox(s, {1.2f, 0.7f, 1.2f}, Paint::Planter), {0, 0.35f, 0}).hide();
            paletted(s, spot, "bollard", paintedBox(s, {0.25f, 0.9f, 0.25f}, Paint::Furniture), {0, 0.45f, 0}).hide();
            paletted(s, spot, "phonebox", paintedBox(s, {1.0f, 2.3f, 1.0f}, Paint::PostRed), {0, 1.15f, 0}).hide();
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
    Object& turbine = kit::node(s, plan, "windturbine", base);
    paletted(s, turbine, "mast", kit::cachedMesh(s, AssetKey(names::kCityTrack).add("mast"), [] {
                 Mesh m;
                 m.append(makeCylinder(0.7f, 30, 8), {0, 15, 0});
                 return painted(std::move(m), Paint::Turbine);
             }));
    Object& hub = paletted(s, turbine, "rotor", kit::cachedMesh(s, AssetKey(names::kCityTrack).add("rotor"), [] {
                                Mesh m;
                                for (int b = 0; b < 3; ++b)
                                    m.append(makeBox({0.6f, 11, 0.2f}), Quat::euler(0, 0, b * 120.0f) * Vec3{0, 5.5f, 0},
                                             Quat::euler(0, 0, b * 120.0f), b > 0);
                                m.append(makeSphere(0.9f, 4, 8), {}, {}, true);
                                return painted(std::move(m), Paint::Turbine);
                            }),
                            {0, 30, -1.2f});
    auto& spin = hub.add<PathAnimation>();
    spin.spinRate = 60;
    turbine.add<WindTurbine>();
    turbine.addLabel("Anim_WindTurbine_Play");
    solidPost(s, turbine);

    Object& depot = kit::node(s, plan, "turbinevarikko", base + Vec3{12, 0, 0});
    Random rnd(2);
    for (int v = 0; v < 2; ++v)
        carModel(s, depot, "servicevan", {0, 0, v * 3.0f}, 90, Paint::VanOrange, true).hide();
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
    uiLabel(s, hint, "movetext", {0, 12}, {720, 40}, "Faster than 70 and the police give chase!", 26);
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
    const Paint flags[] = {Paint::FlagRed, Paint::FlagYellow, Paint::FlagBlue};
    int f = 0;
    for (float x = -8; x <= 40; x += 8)
        for (float z : {-7.5f, 7.5f}) {
            paletted(s, dressing, "flagpole", paintedBox(s, {0.12f, 6, 0.12f}, Paint::FlagPole), {x, 3, z});
            paletted(s, dressing, "flag", paintedBox(s, {1.4f, 0.9f, 0.04f}, flags[f++ % 3]), {x + 0.75f, 5.4f, z});
        }
    paletted(s, dressing, "banner", paintedBox(s, {0.2f, 1.4f, 14}, Paint::Banner), {-4, 6.2f, 0});
    master.add<TownMaster>();
    master.add<FollowSpawn>();
}

}  // namespace fd::city
