// A narrow city alley: brick and plaster blocks close to the strip on both
// sides, street lamps and parked containers.
#include "content/mesh_kit.hpp"
#include "content/tracks/drag_strip.hpp"
#include "content/tracks/drag_tracks.hpp"
#include "content/tracks/scenery.hpp"
#include "state/worlds.hpp"
#include "state/names.hpp"

namespace fd {

namespace {
using dragstrip::local;

// Brick and plaster blocks with their windows, then the lamp posts: one
// mesh with a material slot each.
Mesh alleyBlocks(const Vec3& o) {
    Random rnd(41);
    Mesh brick, plaster, windows, lamps;
    for (float side : {1.0f, -1.0f}) {
        for (float x = dragstrip::kStartX - 100; x < dragstrip::kEndX;) {
            float w = rnd.rangeFloat(12, 26), h = rnd.rangeFloat(9, 24), d = rnd.rangeFloat(10, 16);
            Mesh& body = rnd.rangeInclusive(0, 1) ? brick : plaster;
            scenery::building(body, windows, local(o, x + w * 0.5f, 0, side * (9 + d * 0.5f)), {w - 0.6f, h, d}, -side);
            x += w;
        }
    }
    const Mesh post = makeCylinder(0.08f, 5, 6), arm = makeBox({0.2f, 0.12f, 1.2f});
    for (float x = dragstrip::kStartX - 60; x < dragstrip::kEndX; x += 30)
        for (float side : {1.0f, -1.0f}) {
            lamps.append(post, local(o, x, 2.5f, side * 6), {}, true);
            lamps.append(arm, local(o, x, 5, side * 5.5f), {}, true);
        }
    return kit::slots({&brick, &plaster, &windows, &lamps});
}
}  // namespace

Object& buildCityAlley(Scene& s) {
    const Vec3 o = trackPosition("rata4citykuja");
    dragstrip::Look look;
    look.asphalt = {0.26f, 0.26f, 0.28f, 1};
    look.ground = {0.45f, 0.45f, 0.47f, 1};
    look.groundTag = names::kGroundTag;
    look.skyTop = {0.40f, 0.55f, 0.75f, 1};
    look.skyHorizon = {0.82f, 0.84f, 0.86f, 1};
    look.fog = {0.75f, 0.77f, 0.80f, 1};
    look.fogEnd = 350;
    look.sunPitch = 55;
    look.sunYaw = 20;
    Object& root = dragstrip::build(s, "rata4citykuja", o, look);
    const auto blocks = kit::cachedMesh(s, AssetKey(names::kCityAlleyTrack).add(o), [&] { return alleyBlocks(o); });
    kit::part(s, root, "blocks", blocks,
              {Material::make("brick", {0.62f, 0.30f, 0.22f, 1}), Material::make("plaster", {0.85f, 0.80f, 0.68f, 1}),
               Material::make("windows", {0.25f, 0.35f, 0.45f, 1}), Material::make("lamppost", {0.18f, 0.20f, 0.22f, 1})});
    // Containers by the start, solid: a rider who swerves into one falls.
    auto steel = Material::make("container", {0.10f, 0.45f, 0.60f, 1});
    dragstrip::solidBox(s, root, "container1", local(o, dragstrip::kStartX - 30, 1.3f, 6.8f), {6, 2.6f, 2.4f}, steel);
    dragstrip::solidBox(s, root, "container2", local(o, dragstrip::kStartX - 30, 1.3f, -6.8f), {6, 2.6f, 2.4f},
                        Material::make("container2", {0.75f, 0.25f, 0.12f, 1}));
    return root;
}

}  // namespace fd
