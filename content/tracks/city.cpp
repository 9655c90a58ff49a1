// The city's template "pelicity": the streets with their markings, the
// ground, the colliders the moped rides on, the navigation mesh's streets,
// the light and fog of the town, and the spawn.
#include <vector>

#include "content/city_modes.hpp"
#include "content/city_palette.hpp"
#include "content/city_world.hpp"
#include "content/mesh_kit.hpp"
#include "engine/runtime.hpp"
#include "platform/navigation.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "state/names.hpp"

namespace fd::city {

using city_layout::kStreetX;
using city_layout::kStreetZ;

Block block(int i, int j) {
    Block b{i, j, 0, 0, 0, 0};
    b.x0 = i < 0 ? kTownWest : kStreetX[static_cast<size_t>(i)] + kHalfStreet;
    b.x1 = i >= 4 ? kTownEast : kStreetX[static_cast<size_t>(i + 1)] - kHalfStreet;
    b.z0 = j < 0 ? kTownSouth : kStreetZ[static_cast<size_t>(j)] + kHalfStreet;
    b.z1 = j >= 4 ? kTownNorth : kStreetZ[static_cast<size_t>(j + 1)] - kHalfStreet;
    if (j == 3 && i >= 3) b.z0 = kAvenueZ1;  // the blocks north of the avenue
    return b;
}
bool onAvenue(float x, float z) { return x >= kAvenueX0 && z > kAvenueZ0 - 0.5f && z < kAvenueZ1 + 0.5f; }
bool isSquare(const Block& b) { return b.i == 2 && b.j == 3; }
bool isPark(const Block& b) { return b.i == 1 && b.j == 2; }

namespace {

constexpr float kTownMidX = (kTownWest + kTownEast) * 0.5f, kTownMidZ = (kTownSouth + kTownNorth) * 0.5f;
constexpr float kTownW = kTownEast - kTownWest, kTownD = kTownNorth - kTownSouth;
constexpr float kLineY = 0.008f;
// Street lines inside the town: from the town's edge to its edge.
constexpr float kStreetX0 = kStreetX.front() - kHalfStreet, kStreetX1 = kStreetX.back() + kHalfStreet;
constexpr float kStreetZ0 = kStreetZ.front() - kHalfStreet, kStreetZ1 = kStreetZ.back() + kHalfStreet;

bool isThrough(float z) {
    for (float t : kThroughZ)
        if (t == z) return true;
    return false;
}

// The stretches of a street between its junctions, as (from, to) along it.
template <class F>
void eachStretch(const std::array<float, 5>& crossing, float from, float to, F&& f) {
    float a = from;
    for (float c : crossing) {
        if (c - kHalfStreet > a) f(a, c - kHalfStreet);
        a = c + kHalfStreet;
    }
    if (to > a) f(a, to);
}

// The ground in plain colours, no texture: it fills half the screen, and
// a texture read per pixel costs the software renderer more than the two
// draws more per ground cell.
struct StreetMeshes {
    Mesh fields, asphalt, lines;  // the lines with the crossings
};

// Dashed centre lines between the junctions, a stop line and a zebra
// crossing at each end of every stretch.
StreetMeshes streetMeshes() {
    StreetMeshes m;
    // Each piece of ground lies where no other does: the software renderer
    // pays for every layer it shades. The fields round the town, the
    // asphalt of the streets (the blocks and the square lie between them).
    const float fx0 = kRoadWest - 1000, fx1 = kRoadEast + 1000;
    const float fz0 = kTownMidZ - kTownD * 0.5f - 1000, fz1 = kTownMidZ + kTownD * 0.5f + 1000;
    auto field = [&](float x0, float x1, float z0, float z1) {
        kit::merge(m.fields, makeBox({x1 - x0, 0.1f, z1 - z0}), {(x0 + x1) * 0.5f, -0.11f, (z0 + z1) * 0.5f});
    };
    field(fx0, fx1, fz0, kTownSouth);
    field(fx0, fx1, kTownNorth, fz1);
    field(fx0, kTownWest, kTownSouth, kTownNorth);
    field(kTownEast, fx1, kTownSouth, kTownNorth);
    auto asphalt = [&](float x0, float x1, float z0, float z1) {
        kit::merge(m.asphalt, makeBox({x1 - x0, 0.1f, z1 - z0}), {(x0 + x1) * 0.5f, -0.05f, (z0 + z1) * 0.5f});
    };
    for (float x : kStreetX) asphalt(x - kHalfStreet, x + kHalfStreet, kTownSouth, kTownNorth);
    for (float z : kStreetZ) {
        float a = kTownWest;
        for (float x : kStreetX) {  // between the north-south streets only
            asphalt(a, x - kHalfStreet, z - kHalfStreet, z + kHalfStreet);
            a = x + kHalfStreet;
        }
        asphalt(a, kTownEast, z - kHalfStreet, z + kHalfStreet);
    }
    asphalt(kSquareX1, kTownEast, kAvenueZ0 + city_layout::kStreetWidth, kAvenueZ1);
    for (float z : kThroughZ)
        for (auto [x0, x1] : {std::pair{kRoadWest, kTownWest}, std::pair{kTownEast, kRoadEast}})
            kit::merge(m.asphalt, makeBox({x1 - x0, 0.1f, city_layout::kStreetWidth}), {(x0 + x1) * 0.5f, -0.05f, z});
    kit::merge(m.asphalt, makeBox({kRoadEast - kTownEast, 0.1f, kAvenueZ1 - kAvenueZ0}),
               {(kTownEast + kRoadEast) * 0.5f, -0.04f, (kAvenueZ0 + kAvenueZ1) * 0.5f});

    const Mesh dashX = makeBox({3, 0.01f, 0.15f}), dashZ = makeBox({0.15f, 0.01f, 3});
    const Mesh stripeX = makeBox({0.6f, 0.01f, 3.2f}), stripeZ = makeBox({3.2f, 0.01f, 0.6f});
    auto crossingX = [&](float x, float z) {  // across an east-west street at x
        for (float d = -kHalfStreet + 1; d < kHalfStreet - 0.5f; d += 1.2f) kit::merge(m.lines, stripeX, {x, kLineY, z + d});
    };
    auto crossingZ = [&](float x, float z) {
        for (float d = -kHalfStreet + 1; d < kHalfStreet - 0.5f; d += 1.2f) kit::merge(m.lines, stripeZ, {x + d, kLineY, z});
    };
    for (float z : kStreetZ) {
        const float from = isThrough(z) ? kRoadWest : kStreetX0, to = isThrough(z) ? kRoadEast : kStreetX1;
        eachStretch(kStreetX, from, to, [&](float a, float b) {
            for (float x = a + 4; x + 3 < b - 4; x += 9) kit::merge(m.lines, dashX, {x + 1.5f, kLineY, z});
            if (a > kStreetX0) crossingX(a + 3, z);
            if (b < kStreetX1) crossingX(b - 3, z);
        });
    }
    for (float x : kStreetX) {
        eachStretch(kStreetZ, kStreetZ0, kStreetZ1, [&](float a, float b) {
            for (float z = a + 4; z + 3 < b - 4; z += 9) kit::merge(m.lines, dashZ, {x, kLineY, z + 1.5f});
            if (a > kStreetZ0) crossingZ(x, a + 3);
            if (b < kStreetZ1) crossingZ(x, b - 3);
        });
    }
    return m;
}

void buildStreets(Scene& s, Object& plan) {
    const auto streets =
        kit::cachedMeshes<StreetMeshes>(s, AssetKey(names::kCityTrack).add("streets"), streetMeshes);
    auto flat = [&](const char* name, const Mesh& mesh, const char* material, Color c) {
        kit::part(s, plan, name, kit::piece(streets, mesh), {Material::make(material, c)}).get<MeshRenderer>()->castShadows = false;
    };
    flat("fieldground", streets->fields, "cityfields", {0.42f, 0.62f, 0.28f, 1});
    flat("asphalt", streets->asphalt, "cityasphalt", {0.30f, 0.31f, 0.33f, 1});
    flat("streetlines", streets->lines, "citylines", {0.95f, 0.95f, 0.90f, 1});

    // The road the moped rides: the whole town at road level, and the two
    // country roads; the fields around lie a little lower.
    Object& road = kit::node(s, plan, "streets", {kTownMidX, -0.5f, kTownMidZ});
    road.setTag(names::kGroundTag);
    road.add<BoxCollider>(Vec3{kTownW, 1, kTownD});
    for (float z : kThroughZ) {
        for (auto [x0, x1] : {std::pair{kRoadWest, kTownWest}, std::pair{kTownEast, kRoadEast}}) {
            Object& r = kit::node(s, plan, "countryroad", {(x0 + x1) * 0.5f, -0.5f, z});
            r.setTag(names::kGroundTag);
            r.add<BoxCollider>(Vec3{x1 - x0, 1, city_layout::kStreetWidth});
        }
    }
    Object& avenue = kit::node(s, plan, "countryavenue", {(kTownEast + kRoadEast) * 0.5f, -0.5f, (kAvenueZ0 + kAvenueZ1) * 0.5f});
    avenue.setTag(names::kGroundTag);
    avenue.add<BoxCollider>(Vec3{kRoadEast - kTownEast, 1, kAvenueZ1 - kAvenueZ0});
    Object& fields = kit::node(s, plan, "fields", {(kRoadWest + kRoadEast) * 0.5f, -0.55f, kTownMidZ});
    fields.setTag(names::kGrassTag);
    fields.add<BoxCollider>(Vec3{kRoadEast - kRoadWest + 2000, 1, kTownD + 2000});
}

// The police car's ground: every street of the town and the square.
void buildNavigation(Scene& s, Object& plan) {
    Object& o = kit::node(s, plan, "navstreets");
    auto& nav = o.add<NavSurface>();
    for (float x : kStreetX) nav.addBox({x, -0.25f, kTownMidZ}, {city_layout::kStreetWidth, 0.5f, kStreetZ1 - kStreetZ0});
    for (float z : kStreetZ) nav.addBox({kTownMidX, -0.25f, z}, {kStreetX1 - kStreetX0, 0.5f, city_layout::kStreetWidth});
    nav.addBox({(kAvenueX0 + kStreetX1) * 0.5f, -0.25f, (kAvenueZ0 + kAvenueZ1) * 0.5f},
               {kStreetX1 - kAvenueX0, 0.5f, kAvenueZ1 - kAvenueZ0});
    nav.addBox({(kSquareX0 + kSquareX1) * 0.5f, -0.25f, (kSquareZ0 + kSquareZ1) * 0.5f},
               {kSquareX1 - kSquareX0, 0.5f, kSquareZ1 - kSquareZ0});
    NavMeshSettings ns;
    ns.cellSize = 1.0f;
    ns.cellHeight = 0.2f;
    ns.agentRadius = 1.5f;
    ns.agentHeight = 2.0f;
    ns.searchExtent = {4, 4, 4};
    s.system<NavMeshSystem>().setSettings(ns);
}

void lightAndFog(Scene& s) {
    auto& rs = s.system<RenderSettings>();
    rs.skyTop = {0.36f, 0.58f, 0.88f, 1};
    rs.skyHorizon = {0.86f, 0.88f, 0.90f, 1};
    rs.fogColor = {0.80f, 0.84f, 0.88f, 1};
    rs.fogEnd = 420;
    if (Object* sun = s.find(names::kSun)) {
        sun->setEuler({52, -40, 0});
        if (auto* l = sun->get<Light>()) l->color = {1.0f, 0.95f, 0.86f, 1};
    }
}

}  // namespace

Object& buildCity(Scene& s) {
    Object& root = s.create(names::kCityTrack);
    // Children of "streetplan" are placed in world x, z and height above the
    // road once the template stands at the spawn.
    Object& plan = kit::node(s, root, "streetplan",
                             {-kOrigin.x, city_layout::kGroundY - kOrigin.y, -kOrigin.z});
    lightAndFog(s);
    buildStreets(s, plan);
    buildNavigation(s, plan);
    buildCityBlocks(s, plan);
    buildCityLife(s, plan);
    // The city's modes (time attack, wheelie points, the daily event), on
    // the same street plan.
    buildCityModes(s, root);

    // The start: on the x = 331 street facing east, down the avenue.
    kit::node(s, root, names::kSpawnPlace, {}, {0, 90, 0});
    // Where loose parts (the tail light) settle on the ground.
    kit::node(s, plan, names::kBottom, {kOrigin.x, 0, kOrigin.z});
    return root;
}

void registerCityTemplate(Runtime& rt) {
    rt.registerTemplate(names::kCityTrack, [](Scene& s) -> Object& { return buildCity(s); });
    registerCityLifeTemplates(rt);
}

}  // namespace fd::city
