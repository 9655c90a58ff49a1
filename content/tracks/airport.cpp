// A concrete airport apron: the strip runs down a runway with hangars, a
// control tower and a parked airliner beside it.
#include "content/mesh_kit.hpp"
#include "content/tracks/drag_strip.hpp"
#include "content/tracks/drag_tracks.hpp"
#include "content/tracks/scenery.hpp"
#include "state/worlds.hpp"
#include "state/names.hpp"

namespace fd {

namespace {
using dragstrip::local;

// Kept as two meshes because the lamps are drawn unlit and without shadows, while the buildings
// share one part with a material per slot.
struct AirportMeshes {
    Mesh lights, buildings;
};

// Every position is offset by the track's origin `o`, so the result fits that origin only.
AirportMeshes airportMeshes(const Vec3& o) {
    AirportMeshes out;
    // Runway edge lights every 30 m.
    const Mesh lamp = makeBox({0.3f, 0.3f, 0.3f});
    for (float x = dragstrip::kStartX - 80; x < dragstrip::kEndX; x += 30)
        for (float side : {1.0f, -1.0f}) out.lights.append(lamp, local(o, x, 0.15f, side * 14), {}, true);
    // Hangars with curved-looking roofs, the tower, and an airliner.
    Mesh hangar, roof, tower, glass, plane, tail;
    // Hangars are 60 long and start every 90, leaving gaps of 30. The roof is a cylinder laid on
    // its side at wall height, its radius of 20 half the hangar's depth; only the upper half shows
    // as an arch.
    for (float x = dragstrip::kStartX + 40; x < dragstrip::kQuarterX + 300; x += 90) {
        Vec3 at = local(o, x, 0, -60);
        hangar.append(makeBox({60, 14, 40}), at + Vec3{0, 7, 0}, {}, true);
        roof.append(makeCylinder(20, 60, 8), at + Vec3{0, 14, 0}, Quat::euler(0, 0, 90), true);
    }
    // The tower stacks without gaps: shaft from 0 to 30, glass cab to 35, cap to 36.
    Vec3 t = local(o, dragstrip::kStartX + 120, 0, 55);
    tower.append(makeCylinder(3, 30, 8), t + Vec3{0, 15, 0}, {}, true);
    glass.append(makeCylinder(6, 5, 8), t + Vec3{0, 32.5f, 0}, {}, true);
    tower.append(makeCylinder(6.5f, 1, 8), t + Vec3{0, 35.5f, 0}, {}, true);
    // The airliner's parts are offsets from `p`, with the tail towards negative x. The engines
    // reach up to 3.6 and so touch the wing, whose underside is at 3.3. The fin has its own mesh
    // to get its own colour.
    Vec3 p = local(o, dragstrip::kEighthX + 60, 0, 48);
    plane.append(makeCapsule(3, 40, 10), p + Vec3{0, 4.5f, 0}, Quat::euler(0, 0, 90), true);
    plane.append(makeBox({8, 0.6f, 36}), p + Vec3{2, 3.6f, 0}, {}, true);
    plane.append(makeBox({4, 0.4f, 12}), p + Vec3{-17, 6.5f, 0}, {}, true);
    tail.append(makeBox({5, 7, 0.5f}), p + Vec3{-17, 9.5f, 0}, {}, true);
    for (float z : {-7.0f, 7.0f}) plane.append(makeCylinder(1.2f, 3.5f, 8), p + Vec3{3, 2.4f, z}, Quat::euler(0, 0, 90), true);
    // The slot order must match the material list in buildAirport; swapping two here alone would
    // swap their colours.
    out.buildings = kit::slots({&hangar, &roof, &tower, &glass, &plane, &tail});
    return out;
}
}  // namespace

Object& buildAirport(Scene& s) {
    const Vec3 o = trackPosition("rata5lentokentta");
    dragstrip::Look look;
    look.asphalt = {0.50f, 0.50f, 0.50f, 1};
    look.ground = {0.62f, 0.63f, 0.62f, 1};
    look.groundTag = names::kGroundTag;
    look.lines = {0.98f, 0.85f, 0.20f, 1};
    look.skyTop = {0.35f, 0.60f, 0.92f, 1};
    look.skyHorizon = {0.85f, 0.90f, 0.96f, 1};
    // Same colour as the horizon, so distant hangars fade into the sky instead of standing out
    // against it.
    look.fog = {0.85f, 0.90f, 0.96f, 1};
    look.fogEnd = 800;
    Object& root = dragstrip::build(s, "rata5lentokentta", o, look);
    // The origin is part of the key because it is baked into the vertices; without it, a mesh
    // built for another origin could be reused.
    const auto m = kit::cachedMeshes<AirportMeshes>(s, AssetKey(names::kAirportTrack).add(o), [&] { return airportMeshes(o); });
    auto& lr = kit::part(s, root, "runwaylights", kit::piece(m, m->lights),
                         {Material::make("runwaylight", {1.0f, 0.95f, 0.70f, 1}, "Unlit")});
    lr.get<MeshRenderer>()->castShadows = false;
    kit::part(s, root, "airport", kit::piece(m, m->buildings),
              {Material::make("hangar", {0.78f, 0.80f, 0.82f, 1}), Material::make("hangarroof", {0.55f, 0.58f, 0.62f, 1}),
               Material::make("tower", {0.92f, 0.92f, 0.90f, 1}), Material::make("towerglass", {0.25f, 0.45f, 0.60f, 1}),
               Material::make("plane", {0.96f, 0.96f, 0.97f, 1}), Material::make("planetail", {0.85f, 0.12f, 0.15f, 1})});
    return root;
}

}  // namespace fd
