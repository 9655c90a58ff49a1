/*
 * Lays out a straight road world under one root object: buildRoad makes the surfaces that can be
 * ridden on, then buildScenery adds what stands beside them. Asphalt tops lie at y 0 and grass at
 * y -0.06, and the drawn shapes and their colliders are kept level by matching numbers, not by any
 * shared value. The long and the random shapes come from functions without arguments that
 * highwayMesh caches by name, so they rest on constants and fixed seeds alone. Where several parts
 * are appended into one mesh, their order must match the material list in buildScenery.
 */
#include "content/highway.hpp"

#include <cmath>
#include <vector>

#include "content/mesh_kit.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

using kit::MatPtr;
using kit::merge;

struct Palette {
    MatPtr asphalt = Material::make("asphalt", {0.33f, 0.34f, 0.36f, 1});
    MatPtr lines = Material::make("lines", {0.96f, 0.96f, 0.93f, 1});
    MatPtr verge = Material::make("verge", {0.36f, 0.60f, 0.25f, 1});
    MatPtr gravel = Material::make("gravel", {0.55f, 0.52f, 0.46f, 1});
    MatPtr fieldGreen = Material::make("field", {0.46f, 0.68f, 0.30f, 1});
    MatPtr fieldYellow = Material::make("rapeseed", {0.86f, 0.80f, 0.30f, 1});
    MatPtr fieldBrown = Material::make("ploughed", {0.52f, 0.42f, 0.30f, 1});
    MatPtr bark = Material::make("birch", {0.93f, 0.92f, 0.88f, 1});
    MatPtr leaves = Material::make("leaves", {0.40f, 0.66f, 0.25f, 1});
    MatPtr leavesDark = Material::make("leaves2", {0.28f, 0.52f, 0.20f, 1});
    MatPtr barnRed = Material::make("barn", {0.64f, 0.12f, 0.09f, 1});
    MatPtr roof = Material::make("roof", {0.24f, 0.24f, 0.27f, 1});
    MatPtr trim = Material::make("trim", {0.95f, 0.94f, 0.90f, 1});
    MatPtr post = Material::make("post", {0.92f, 0.92f, 0.90f, 1});
    MatPtr reflector = Material::make("reflector", {1.0f, 0.55f, 0.10f, 1}, "Unlit");
    MatPtr hay = Material::make("hay", {0.90f, 0.88f, 0.80f, 1});
};

// With the header's values this is -60 + 8000 + 60 = 8000, so the road is 8060 m long and its
// middle, where the long boxes are centred, lies at x 3970.
constexpr float kRoadEnd = highway::kStartX + highway::kLength + 60;
constexpr float kRoadMid = (highway::kStartX + kRoadEnd) * 0.5f;
constexpr float kRoadLen = kRoadEnd - highway::kStartX;
constexpr float kHalfRoad = highway::kRoadWidth * 0.5f;
constexpr float kTwoPiF = 6.2831853f;

// A static box collider with a tag, sized in world metres.
Object& groundBox(Scene& s, Object& parent, std::string name, const std::string& tag, const Vec3& centre,
                  const Vec3& size) {
    // No renderer is added, so the caller draws the matching surface itself and must keep the two
    // at the same height.
    Object& o = kit::node(s, parent, std::move(name), centre);
    o.setTag(tag);
    o.add<BoxCollider>(size);
    return o;
}

// The highway's meshes depend on nothing but the constants above: each is
// built once per process (and not at all headless) under its own name.
kit::MeshPtr highwayMesh(Scene& s, const char* name, Mesh (*make)()) {
    // The name is what tells the track's meshes apart in the cache, so two different shapes must
    // not share one. A plain function pointer cannot capture anything that changes between calls.
    return kit::cachedMesh(s, AssetKey(names::kHighwayTrack).add(name), make);
}

Mesh roadLines() {
    // Edge lines and the dashed centre line: 3 m dashes, 9 m gaps.
    Mesh lines;
    // The lines are 12 mm high and centred at 6 mm, so they stand on the asphalt's top at y 0
    // instead of sharing its plane and flickering.
    const Mesh edge = makeBox({kRoadLen, 0.012f, 0.15f});
    merge(lines, edge, {kRoadMid, 0.006f, kHalfRoad - 0.3f});
    merge(lines, edge, {kRoadMid, 0.006f, -kHalfRoad + 0.3f});
    const Mesh dash = makeBox({3, 0.012f, 0.14f});
    // x is where a dash begins, hence the 1.5 m to its centre: the first runs from -60 to -57 and
    // the next starts at -48.
    for (float x = highway::kStartX; x < kRoadEnd; x += 12) merge(lines, dash, {x + 1.5f, 0.006f, 0});
    return lines;
}

Mesh shoulderStrips() {
    Mesh shoulders;
    // Centred at -0.03 and 0.06 high, the gravel is flush with the asphalt and covers 4.0 to 4.8 m
    // from the centre line.
    const Mesh strip = makeBox({kRoadLen, 0.06f, 0.8f});
    merge(shoulders, strip, {kRoadMid, -0.03f, kHalfRoad + 0.4f});
    merge(shoulders, strip, {kRoadMid, -0.03f, -kHalfRoad - 0.4f});
    return shoulders;
}

constexpr float kLoopRadius = 30;  // the turning loops' outer edge
constexpr float kLoopIsland = 18;  // their grass island
// 80 m: the 60 m a loop measures across plus 20 m to spare. buildRoad lengthens the grass by it at
// each end, so a larger radius takes the ground along.
constexpr float kLoopReach = 2 * kLoopRadius + 20;

// A ring of road round a grass island, centred on the road's line at x.
void turningLoop(Scene& s, Object& root, const Palette& p, float x, const char* name) {
    Object& loop = kit::node(s, root, name, {x, 0, 0});
    // Both loops ask for the same mesh names and so share the shapes; only the x of their node
    // differs.
    kit::part(s, loop, "looproad", highwayMesh(s, "loop", [] {
                  Mesh m;
                  m.append(makeCylinder(kLoopRadius, 0.1f, 40), {0, -0.05f, 0});
                  return m;
              }),
              {p.asphalt})
        .get<MeshRenderer>()
        ->castShadows = false;
    // 0.16 high and centred at y 0, so the lower half is sunk in the road and the top stands at
    // 0.08, the height given to the collider's points below.
    kit::part(s, loop, "loopisland", highwayMesh(s, "island", [] {
                  Mesh m;
                  m.append(makeCylinder(kLoopIsland, 0.16f, 32), {0, 0.0f, 0});
                  return m;
              }),
              {p.fieldGreen})
        .get<MeshRenderer>()
        ->castShadows = false;
    // The ring is flat road to the moped; its island is grass a kerb high.
    groundBox(s, loop, "loopground", names::kGroundTag, {0, -0.05f, 0}, {2 * kLoopRadius, 0.1f, 2 * kLoopRadius});
    // The island's collider is a flat 24-sided disc. A square box of the same width would push its
    // corners about 25 m out, onto the ring.
    std::vector<Vec3> v;
    std::vector<int> tri;
    constexpr int kSides = 24;
    for (int i = 0; i < kSides; ++i) {
        const float a = kTwoPiF * static_cast<float>(i) / kSides;
        v.push_back({std::cos(a) * kLoopIsland, 0.08f, std::sin(a) * kLoopIsland});
    }
    // The centre goes in last and so has index kSides; the modulo closes the fan, whose last
    // triangle is 24, 23, 0.
    v.push_back({0, 0.08f, 0});
    for (int i = 0; i < kSides; ++i) tri.insert(tri.end(), {kSides, i, (i + 1) % kSides});
    Object& island = kit::node(s, loop, "islandground");
    island.setTag(names::kGrassTag);
    island.add<MeshCollider>(std::move(v), std::move(tri));
}

void buildRoad(Scene& s, Object& root, const Palette& p) {
    Object& r = kit::part(s, root, "road", kit::box(s, {kRoadLen, 0.1f, highway::kRoadWidth}), {p.asphalt},
                          {kRoadMid, -0.05f, 0});
    r.setTag(names::kGroundTag);
    r.get<MeshRenderer>()->castShadows = false;  // flat ground only receives
    r.add<BoxCollider>(Vec3{kRoadLen, 0.1f, highway::kRoadWidth});

    auto& l = kit::part(s, root, "roadlines", highwayMesh(s, "lines", roadLines), {p.lines});
    l.get<MeshRenderer>()->castShadows = false;

    // Gravel shoulders and grass verges, then the ground beyond them.
    kit::part(s, root, "shoulders", highwayMesh(s, "shoulders", shoulderStrips), {p.gravel})
        .get<MeshRenderer>()
        ->castShadows = false;
    kit::part(s, root, "verges", kit::box(s, {kRoadLen, 0.1f, 400}), {p.verge}, {kRoadMid, -0.11f, 0})
        .get<MeshRenderer>()
        ->castShadows = false;
    // One slab of grass lies under everything, its top at -0.56 + 0.5 = -0.06: level with the
    // drawn verges and below the asphalt, so on the road the road's own collider is met first. It
    // runs from x -140 to 8080, past the loops' outer edges at -118 and 8058.
    groundBox(s, root, "ground", "Grass", {kRoadMid, -0.56f, 0}, {kRoadLen + 2 * kLoopReach, 1, 400});
    // The verge drawn above stops where the road does; this piece and the next carry the grass on
    // around the loops at the same height.
    kit::part(s, root, "farverges", kit::box(s, {2 * kLoopReach, 0.1f, 400}), {p.verge}, {kRoadEnd + kLoopReach, -0.11f, 0})
        .get<MeshRenderer>()
        ->castShadows = false;
    kit::part(s, root, "nearverges", kit::box(s, {2 * kLoopReach, 0.1f, 400}), {p.verge}, {highway::kStartX - kLoopReach, -0.11f, 0})
        .get<MeshRenderer>()
        ->castShadows = false;

    // Both ends of the road run into a turning loop, so the ride never
    // runs out of road: round the island and back the other way.
    turningLoop(s, root, p, kRoadEnd + kLoopRadius - 2, "farloop");
    // The centre is at x -88, so the rim reaches -58, two metres over the road's start at -60. The
    // overlap hides the curve: at the road's edge, 4 m off the centre line, the rim has drawn back
    // by only 0.27 m.
    turningLoop(s, root, p, highway::kStartX - kLoopRadius + 2, "nearloop");
}

// Posts with orange reflectors every 50 m on both sides.
Mesh postsMesh() {
    Mesh posts, tops;
    const Mesh post = makeBox({0.12f, 1.0f, 0.12f});
    // A little wider than the post, so that the reflector's faces lie outside the post's and do
    // not fight with them.
    const Mesh top = makeBox({0.13f, 0.12f, 0.13f});
    for (float x = highway::kStartX; x < kRoadEnd; x += 50) {
        for (float z : {kHalfRoad + 1.1f, -kHalfRoad - 1.1f}) {
            merge(posts, post, {x, 0.5f, z});
            merge(tops, top, {x, 0.9f, z});
        }
    }
    Mesh both;
    both.append(posts);
    both.append(tops);
    return both;
}

Mesh fieldsMesh() {
    Mesh green, yellow, brown;
    // The fixed seed gives the same fields on each build. Adding, dropping or reordering a draw in
    // the loop changes everything that follows it.
    Random rnd(1001);
    for (float x = highway::kStartX; x < kRoadEnd; x += 160) {
        for (float side : {1.0f, -1.0f}) {
            Mesh* pick[3] = {&green, &yellow, &brown};
            Mesh* m = pick[rnd.rangeExclusive(0, 3)];
            float depth = rnd.rangeFloat(60, 110);
            // Adding half the depth keeps the near edge at 49 m from the centre line: a field 80 m
            // deep is centred at 89 and ends at 129. Each is 150 m long in a step of 160, which
            // leaves 10 m between neighbours.
            merge(*m, makeBox({150, 0.04f, depth}), {x + 80, -0.04f, side * (kHalfRoad + 45 + depth * 0.5f)});
        }
    }
    Mesh all;
    all.append(green);
    all.append(yellow);
    all.append(brown);
    return all;
}

// Birch groves between the verge and the fields: white trunks with round
// crowns of leaves, merged into one mesh with three material slots.
Mesh birchesMesh() {
    Mesh trunks, crowns, crownsDark;
    Random rnd(77);
    for (float x = highway::kStartX; x < kRoadEnd;) {
        float side = rnd.rangeInclusive(0, 1) ? 1.0f : -1.0f;
        int trees = rnd.rangeInclusive(2, 5);
        float gx = x, gz = side * rnd.rangeFloat(kHalfRoad + 9, kHalfRoad + 30);
        for (int t = 0; t < trees; ++t) {
            // Trees stand 9 to 42 m from the centre line, short of the fields at 49. Values in
            // braces are evaluated left to right, so x is drawn before z with any compiler;
            // function arguments would not promise that.
            Vec3 at{gx + rnd.rangeFloat(-6, 6), 0, gz + side * rnd.rangeFloat(-4, 8)};
            float h = rnd.rangeFloat(6, 10);
            merge(trunks, makeCylinder(0.16f, h, 5), at + Vec3{0, h * 0.5f, 0});
            Mesh* crown = rnd.rangeInclusive(0, 1) ? &crowns : &crownsDark;
            float r = rnd.rangeFloat(1.5f, 2.3f);
            // The crown sits at 72% of the trunk's height: on an 8 m trunk with a 2 m radius the
            // leaves span 3.76 to 7.76 m, and the tip shows above them.
            merge(*crown, makeSphere(r, 4, 7), at + Vec3{0, h * 0.72f, 0});
        }
        x += rnd.rangeFloat(18, 45);
    }
    Mesh all;
    all.append(trunks);
    all.append(crowns);
    all.append(crownsDark);
    return all;
}

// Red barns with dark roofs and white corners, and hay bales by the verge.
Mesh farmsMesh() {
    Mesh walls, roofs, trims, bales;
    Random rnd(7);
    for (float x = 120; x < kRoadEnd - 200; x += rnd.rangeFloat(380, 640)) {
        float side = rnd.rangeInclusive(0, 1) ? 1.0f : -1.0f;
        float z = side * rnd.rangeFloat(kHalfRoad + 45, kHalfRoad + 90);
        float len = rnd.rangeFloat(14, 22), wid = rnd.rangeFloat(8, 11), hgt = rnd.rangeFloat(4.5f, 6);
        Vec3 base{x, 0, z};
        merge(walls, makeBox({len, hgt, wid}), base + Vec3{0, hgt * 0.5f, 0});
        // Gable roof: two slabs leaning on each other.
        float slope = 32, half = wid * 0.5f / std::cos(slope * kDegToRad) + 0.4f;
        Mesh slab = makeBox({len + 0.8f, 0.25f, half});
        // Height of the middle of a roof side above the wall, a quarter of the width in from the
        // eave. For a barn 10 m wide it is 1.56 m, with the ridge at 3.12; each slab is then 5.9 m
        // along the slope plus 0.4 m, shared between eave and ridge.
        float rise = std::tan(slope * kDegToRad) * wid * 0.25f;
        merge(roofs, slab, base + Vec3{0, hgt + rise, wid * 0.25f}, Quat::euler(slope, 0, 0));
        merge(roofs, slab, base + Vec3{0, hgt + rise, -wid * 0.25f}, Quat::euler(-slope, 0, 0));
        for (float cx : {-len * 0.5f, len * 0.5f})
            for (float cz : {-wid * 0.5f, wid * 0.5f})
                merge(trims, makeBox({0.3f, hgt, 0.3f}), base + Vec3{cx, hgt * 0.5f, cz});
        // The minus sign puts this panel on the wall facing the road, whichever side the barn is
        // on. It sinks 5 cm into the wall and stands out 15.
        merge(trims, makeBox({3.2f, 3.4f, 0.2f}), base + Vec3{0, 1.7f, -side * (wid * 0.5f + 0.05f)});
        for (int b = 0; b < 3; ++b)
            merge(bales, makeCylinder(0.7f, 1.2f, 8),
                  Vec3{x + 20 + b * 1.6f, 0.7f, side * (kHalfRoad + 6)}, Quat::euler(90, 0, 0));
    }
    // These four become slots 0 to 3, matched by position with barnRed, roof, trim and hay.
    Mesh all;
    all.append(walls);
    all.append(roofs);
    all.append(trims);
    all.append(bales);
    return all;
}

void buildScenery(Scene& s, Object& root, const Palette& p) {
    kit::part(s, root, "posts", highwayMesh(s, "posts", postsMesh), {p.post, p.reflector});
    auto& f = kit::part(s, root, "fields", highwayMesh(s, "fields", fieldsMesh),
                        {p.fieldGreen, p.fieldYellow, p.fieldBrown});
    f.get<MeshRenderer>()->castShadows = false;
    kit::part(s, root, "birches", highwayMesh(s, "birches", birchesMesh), {p.bark, p.leaves, p.leavesDark});
    kit::part(s, root, "barns", highwayMesh(s, "barns", farmsMesh), {p.barnRed, p.roof, p.trim, p.hay});
}

}  // namespace

Object& buildHighway(Scene& s) {
    // Made on the first call and kept until the process ends, so later builds reuse the same
    // materials.
    static const Palette palette;
    Object& root = s.create(names::kHighwayTrack);
    buildRoad(s, root, palette);
    buildScenery(s, root, palette);
    // The start: the moped stands in the right-hand lane facing +x.
    kit::node(s, root, "spawnplace", {0, 0.05f, -kHalfRoad * 0.5f}, {0, 90, 0});
    // Where loose parts (the tail light) settle on the ground.
    kit::node(s, root, "Bottom");
    return root;
}

void registerHighwayTemplate(Runtime& rt) {
    rt.registerTemplate(names::kHighwayTrack, [](Scene& s) -> Object& { return buildHighway(s); });
}

}  // namespace fd
