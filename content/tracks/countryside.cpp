// Two countryside strips: a sunny field road with red barns and birches, and
// a lakeside evening with pines and hay bales.
#include "content/mesh_kit.hpp"
#include "content/tracks/drag_strip.hpp"
#include "content/tracks/drag_tracks.hpp"
#include "content/tracks/scenery.hpp"
#include "state/names.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {
using dragstrip::local;

// The scenery meshes of either strip, in the order their parts are made.
struct CountryMeshes {
    // No strip fills all five: countrysideMeshes leaves lake and bales empty, and lakesideMeshes
    // leaves fields empty.
    Mesh fields, lake, bales, trees, barns;
};

// Lays one patch on each side every 140 m, 130 m long, so a 10 m gap stays between neighbours.
// Half the depth is added to 22, which holds the near edge at 22 m whatever the depth: a depth of
// 60 is centred at 52 and spans 22 to 82.
Mesh fieldsMesh(const Vec3& o, Random& rnd) {
    Mesh green, yellow, brown;
    for (float x = dragstrip::kStartX - 100; x < dragstrip::kEndX; x += 140)
        for (float side : {1.0f, -1.0f}) {
            Mesh* m[3] = {&green, &yellow, &brown};
            float depth = rnd.rangeFloat(50, 100);
            m[rnd.rangeExclusive(0, 3)]->append(makeBox({130, 0.04f, depth}),
                                                local(o, x + 70, -0.08f, side * (22 + depth * 0.5f)), {}, true);
        }
    // The slot order must match the material list of the "fields" part: field, rapeseed, ploughed.
    return kit::slots({&green, &yellow, &brown});
}

// Draws from the caller's generator, so whatever was drawn before it shifts each tree and barn.
// Trees stand 9 to 18 m from the centre line and barns are centred 35 to 60 m out, behind them.
void treesAndBarns(CountryMeshes& out, const Vec3& o, Random& rnd, bool pines) {
    scenery::Batch trees, barns;
    scenery::alongStrip(rnd, dragstrip::kStartX - 80, dragstrip::kEndX, 12, 30, [&](float x, float side) {
        Vec3 at = local(o, x, 0, side * rnd.rangeFloat(9, 18));
        // Both kinds put trunks in trees.a and foliage in trees.b, so the slots mean the same for
        // either strip.
        if (pines)
            scenery::pine(trees.a, trees.b, at, rnd.rangeFloat(7, 12));
        else
            scenery::birch(trees.a, trees.b, at, rnd.rangeFloat(6, 10));
    });
    for (float x = dragstrip::kStartX + 60; x < dragstrip::kEndX; x += rnd.rangeFloat(180, 320)) {
        float side = rnd.rangeInclusive(0, 1) ? 1.0f : -1.0f;
        scenery::barn(barns.a, barns.b, barns.c, local(o, x, 0, side * rnd.rangeFloat(35, 60)), {14, 6, 9},
                      rnd.rangeFloat(-20, 20));
    }
    out.trees = kit::slots({&trees.a, &trees.b});
    out.barns = kit::slots({&barns.a, &barns.b, &barns.c});
}

// The seed and the order of the draws fix the layout: a draw added to fieldsMesh would move the
// trees and barns too.
CountryMeshes countrysideMeshes(const Vec3& o) {
    Random rnd(11);
    CountryMeshes m;
    m.fields = fieldsMesh(o, rnd);
    treesAndBarns(m, o, rnd, false);
    return m;
}

CountryMeshes lakesideMeshes(const Vec3& o) {
    Random rnd(12);
    CountryMeshes m;
    // With kEndX at 2159.3 the lake is 1959.3 long. buildLakeside centres it at x 1229.65, so it
    // runs from x 250 to 2209.3.
    m.lake = makeBox({dragstrip::kEndX - 200, 0.05f, 120});
    // Radius 0.8 and height 1.2; turned 90 degrees about x, the bale lies on its round side, and
    // its centre at 0.8 rests it on y = 0.
    const Mesh bale = makeCylinder(0.8f, 1.2f, 8);
    for (float x = dragstrip::kStartX - 40; x < dragstrip::kEndX; x += rnd.rangeFloat(25, 60))
        m.bales.append(bale, local(o, x, 0.8f, -rnd.rangeFloat(14, 40)), Quat::euler(90, 0, 0), true);
    treesAndBarns(m, o, rnd, true);
    return m;
}

// The pines flag only picks colours here, so it must be the one the meshes were made with, or
// pines would get birch bark.
void treesAndBarnsParts(Scene& s, Object& root, const std::shared_ptr<const CountryMeshes>& m, bool pines) {
    kit::part(s, root, "trees", kit::piece(m, m->trees),
              {Material::make(pines ? "pinebark" : "birch", pines ? Color{0.40f, 0.28f, 0.18f, 1} : Color{0.93f, 0.92f, 0.88f, 1}),
               Material::make("leaves", pines ? Color{0.16f, 0.38f, 0.20f, 1} : Color{0.40f, 0.66f, 0.25f, 1})});
    kit::part(s, root, "barns", kit::piece(m, m->barns),
              {Material::make("barn", {0.64f, 0.12f, 0.09f, 1}), Material::make("roof", {0.24f, 0.24f, 0.27f, 1}),
               Material::make("trim", {0.95f, 0.94f, 0.90f, 1})});
}
}  // namespace

Object& buildCountryside(Scene& s) {
    const Vec3 o = trackPosition("rata1maalais");
    dragstrip::Look look;
    Object& root = dragstrip::build(s, "rata1maalais", o, look);
    // The origin belongs in the key because local() writes x minus origin.x into the vertices;
    // meshes made for one origin would sit wrong under another.
    const auto m = kit::cachedMeshes<CountryMeshes>(s, AssetKey(names::kCountrysideTrack).add(o), [&] { return countrysideMeshes(o); });
    auto& f = kit::part(s, root, "fields", kit::piece(m, m->fields),
                        {Material::make("field", {0.46f, 0.68f, 0.30f, 1}), Material::make("rapeseed", {0.86f, 0.80f, 0.30f, 1}),
                         Material::make("ploughed", {0.52f, 0.42f, 0.30f, 1})});
    f.get<MeshRenderer>()->castShadows = false;
    treesAndBarnsParts(s, root, m, false);
    return root;
}

// The look has to be complete before dragstrip::build, which reads it for the strip's materials,
// the scene's sky and fog, and the sun.
Object& buildLakeside(Scene& s) {
    const Vec3 o = trackPosition("rata1maalais2");
    dragstrip::Look look;
    look.skyTop = {0.22f, 0.30f, 0.62f, 1};
    look.skyHorizon = {0.98f, 0.70f, 0.45f, 1};
    look.fog = {0.90f, 0.68f, 0.52f, 1};
    look.sun = {1.0f, 0.78f, 0.55f, 1};
    look.sunPitch = 18;
    look.sunYaw = 60;
    look.ground = {0.30f, 0.50f, 0.26f, 1};
    Object& root = dragstrip::build(s, "rata1maalais2", o, look);
    const auto m = kit::cachedMeshes<CountryMeshes>(s, AssetKey(names::kLakesideTrack).add(o), [&] { return lakesideMeshes(o); });
    // The lake along the left side and hay bales on the right.
    auto& lake = kit::part(s, root, "lake", kit::piece(m, m->lake), {Material::make("lake", {0.20f, 0.42f, 0.62f, 1})},
                           local(o, (dragstrip::kStartX + dragstrip::kEndX) * 0.5f, -0.09f, 90));
    lake.get<MeshRenderer>()->castShadows = false;
    kit::part(s, root, "haybales", kit::piece(m, m->bales), {Material::make("hay", {0.90f, 0.85f, 0.70f, 1})});
    treesAndBarnsParts(s, root, m, true);
    return root;
}

}  // namespace fd
