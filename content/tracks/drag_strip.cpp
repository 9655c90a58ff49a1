#include "content/tracks/drag_strip.hpp"

#include "content/mesh_kit.hpp"
#include "content/opponent_tables.hpp"
#include "content/paint_palette.hpp"
#include "modes/opponent.hpp"
#include "platform/physics.hpp"
#include "state/names.hpp"

namespace fd::dragstrip {

namespace {
using kit::merge;

// The strip's own meshes; they depend on the track's origin alone.
struct StripMeshes {
    Mesh road, lines, ground, bulb, lampHousing, gantry;
};

StripMeshes stripMeshes(const Vec3& o) {
    const float x0 = kStartX - 80, len = kEndX - x0, mid = x0 + len * 0.5f;
    StripMeshes m;
    m.road = makeBox({len, 0.1f, kRoadWidth});
    const Mesh edge = makeBox({len, 0.012f, 0.16f});
    merge(m.lines, edge, local(o, mid, 0.006f, kRoadWidth * 0.5f - 0.25f));
    merge(m.lines, edge, local(o, mid, 0.006f, -kRoadWidth * 0.5f + 0.25f));
    merge(m.lines, makeBox({len, 0.012f, 0.12f}), local(o, mid, 0.006f, 0));
    // Start line, the eighth, the quarter and the mile painted across.
    const Mesh across = makeBox({0.5f, 0.014f, kRoadWidth});
    for (float x : {kStartX, kEighthX, kQuarterX, kMileX}) merge(m.lines, across, local(o, x, 0.007f, 0));
    // Distance boards every 50 m.
    const Mesh board = makeBox({0.2f, 0.013f, 1.2f});
    for (float x = kStartX + 50; x < kEndX; x += 50) merge(m.lines, board, local(o, x, 0.0065f, 0));
    m.ground = makeBox({len + 400, 1, 600});

    m.bulb = makeSphere(0.24f, 5, 8);
    Mesh housing = makeBox({0.3f, 1.7f, 0.65f}, 0.04f);
    merge(housing, makeCylinder(0.06f, 1.9f, 6), {0, -1.7f, 0});
    Mesh dark;
    const Mesh glass = makeSphere(0.22f, 4, 6);
    for (int i = 0; i < 3; ++i) merge(dark, glass, {-0.03f, 0.45f - 0.5f * static_cast<float>(i), 0});
    m.lampHousing = kit::slots({&housing, &dark});

    Mesh frame;
    for (float z : {kRoadWidth * 0.5f + 0.6f, -kRoadWidth * 0.5f - 0.6f}) merge(frame, makeBox({0.3f, 5, 0.3f}), {0, 0.5f, z});
    merge(frame, makeBox({0.4f, 0.8f, kRoadWidth + 1.6f}, 0.05f), {0, 2.6f, 0});
    Mesh checks;
    const Mesh check = makeBox({0.42f, 0.38f, 0.9f});
    for (int i = 0; i < 10; ++i)
        merge(checks, check, {0, 2.6f + (i % 2 ? 0.2f : -0.2f), -kRoadWidth * 0.5f + 0.45f + static_cast<float>(i) * 0.95f});
    m.gantry = kit::slots({&frame, &checks});
    return m;
}

using Strip = std::shared_ptr<const StripMeshes>;

void road(Scene& s, Object& root, const Vec3& o, const Look& look, const Strip& m) {
    const float x0 = kStartX - 80, len = kEndX - x0, mid = x0 + len * 0.5f;
    auto asphalt = Material::make("strip", look.asphalt);
    Object& r = kit::part(s, root, "road", kit::piece(m, m->road), {asphalt}, local(o, mid, -0.05f, 0));
    r.setTag(names::kGroundTag);
    r.add<BoxCollider>(Vec3{len, 0.1f, kRoadWidth});

    auto& l = kit::part(s, root, "stripmarks", kit::piece(m, m->lines), {Material::make("marks", look.lines)});
    l.get<MeshRenderer>()->castShadows = false;

    Object& g = kit::part(s, root, "ground", kit::piece(m, m->ground), {Material::make("ground", look.ground)},
                          local(o, mid, -0.62f, 0));
    g.setTag(look.groundTag);
    g.add<BoxCollider>(Vec3{len + 400, 1, 600});

    // A sand trap and a wall at the far end.
    solidBox(s, root, "runoffwall", local(o, kEndX - 10, 1, 0), {1, 2, kRoadWidth + 6},
             Material::make("wall", look.gantry));
}

// The lamp tree between the lanes, ahead of the start line: three bulbs
// (children 0, 1, 2; the last one green), hidden until the countdown lights
// them. Nine metres out and sunk half a metre (bulbs from 1.1 to 2.1 m) it
// stands in the picture of every view that looks ahead, below the HUD's top
// row.
void lampTree(Scene& s, Object& root, const Vec3& o, const Strip& m) {
    Object& tree = kit::node(s, root, "dragvalo", local(o, kStartX + 9, -0.5f, 0));
    auto bulbOn = [](Color c) { return Material::make("bulb", c, "Unlit"); };
    const Color colours[3] = {{1, 0.75f, 0.1f, 1}, {1, 0.75f, 0.1f, 1}, {0.2f, 1, 0.3f, 1}};
    for (int i = 0; i < 3; ++i) {
        Object& b = kit::part(s, tree, "lamp" + std::to_string(i), kit::piece(m, m->bulb), {bulbOn(colours[i])},
                              {-0.05f, 2.6f - 0.5f * static_cast<float>(i), 0});
        b.get<MeshRenderer>()->castShadows = false;
        b.setActive(false);
    }
    kit::part(s, tree, "housing", kit::piece(m, m->lampHousing),
              {Material::make("lamphousing", {0.15f, 0.15f, 0.17f, 1}), Material::make("lampglass", {0.30f, 0.28f, 0.25f, 1})},
              {0, 2.15f, 0});
}

// The finish trigger with its gantry; the race moves it to the distance.
void finish(Scene& s, Object& root, const Vec3& o, const Look& look, const Strip& m) {
    Object& f = kit::node(s, root, "maali", local(o, kEighthX, 2, 0));
    f.setTag(names::kFinishLine);
    // From 3 m under the road to 5 m over it: a moped's centre of mass rides
    // 0.3 m under the road's surface (it sits low, under the body), and a
    // body that crosses the line within one step is found by the path of
    // its centre of mass, so the box must hold that path as well as the
    // opponent's body, at any speed.
    auto& box = f.add<BoxCollider>(Vec3{1, 8, kRoadWidth + 2}, Vec3{0, -1, 0});
    box.setTrigger(true);
    kit::part(s, f, "finishgantry", kit::piece(m, m->gantry),
              {Material::make("gantry", look.gantry), Material::make("checks", {0.08f, 0.08f, 0.08f, 1})}, {0, -2, 0});
}

void opponent(Scene& s, Object& root, const Vec3& o) {
    // The body moves along +x: the push goes along its right axis times a
    // negative amount, so it is turned half round.
    Object& e = kit::node(s, root, "enemy", local(o, kStartX, 0.9f, kEnemyLaneZ), {0, 180, 0});
    auto& body = e.add<RigidBody>();
    body.setMass(1);
    body.setUseGravity(false);
    body.setDrag(0);
    auto& box = e.add<BoxCollider>(Vec3{1.8f, 1.0f, 0.6f});
    box.setTrigger(true);
    kit::node(s, e, "enemyplacee", {0, -0.9f, 0}, {0, 180, 0});
    auto& en = e.add<Opponent>();
    fillOpponentTables(en, gameOpponents());
    en.palette = paintPalette();
}
}  // namespace

Object& solidBox(Scene& s, Object& parent, const char* name, const Vec3& pos, const Vec3& size,
                 const std::shared_ptr<Material>& mat, const char* tag) {
    Object& b = kit::part(s, parent, name, kit::box(s, size, 0.04f), {mat}, pos);
    b.setTag(tag);
    b.add<BoxCollider>(size);
    return b;
}

Object& build(Scene& s, const char* name, const Vec3& origin, const Look& look) {
    Object& root = s.create(name);
    const Strip m = kit::cachedMeshes<StripMeshes>(s, AssetKey(names::kDragStripScenery).add(origin), [&] { return stripMeshes(origin); });
    road(s, root, origin, look, m);
    lampTree(s, root, origin, m);
    finish(s, root, origin, look, m);
    kit::node(s, root, "spawnplace", local(origin, kStartX, 0.3f, kPlayerLaneZ), {0, 90, 0});
    kit::node(s, root, "spawnplace3", local(origin, kQuarterX, 0.3f, kPlayerLaneZ), {0, 90, 0});
    kit::node(s, root, "spawnplace4", local(origin, kMileX, 0.3f, kPlayerLaneZ), {0, 90, 0});
    opponent(s, root, origin);
    auto& rs = s.system<RenderSettings>();
    rs.skyTop = look.skyTop;
    rs.skyHorizon = look.skyHorizon;
    rs.fogColor = look.fog;
    rs.fogEnd = look.fogEnd;
    // The scene's sun takes the light of the place.
    if (Object* sun = s.find(names::kSun)) {
        sun->setEuler({look.sunPitch, look.sunYaw, 0});
        if (auto* l = sun->get<Light>()) l->color = look.sun;
    }
    return root;
}

}  // namespace fd::dragstrip
