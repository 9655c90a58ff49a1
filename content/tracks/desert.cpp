// A pale desert strip: sand, mesas on the horizon, cacti and tyre stacks.
#include "content/mesh_kit.hpp"
#include "content/tracks/drag_strip.hpp"
#include "content/tracks/drag_tracks.hpp"
#include "content/tracks/scenery.hpp"
#include "state/worlds.hpp"
#include "state/names.hpp"

namespace fd {

namespace {
using dragstrip::local;

// Mesas and roadside are separate meshes so that buildDesert can turn shadows off for the mesas
// alone.
struct DesertMeshes {
    Mesh mesas, roadside;
};

// Mesas draw from the generator first and cacti after them, so a change to the mesa loop also
// moves the cacti. The tyre stacks use no random numbers and stay put.
DesertMeshes desertMeshes(const Vec3& o) {
    Random rnd(21);
    Mesh mesas, caps;
    for (float x = dragstrip::kStartX - 200; x < dragstrip::kEndX + 200; x += rnd.rangeFloat(120, 260))
        for (float side : {1.0f, -1.0f}) {
            float h = rnd.rangeFloat(20, 45), w = rnd.rangeFloat(40, 90);
            Vec3 at = local(o, x, h * 0.5f, side * rnd.rangeFloat(160, 260));
            mesas.append(makeBox({w, h, w * 0.6f}, 1.5f), at, Quat::euler(0, rnd.rangeFloat(-30, 30), 0), true);
            // The cap is 2 m thick and rests on the mesa's top: for h = 30 the mesa's centre is at
            // 15 and the cap's at 31, so it spans 30 to 32.
            caps.append(makeBox({w * 0.9f, 2, w * 0.5f}), at + Vec3{0, h * 0.5f + 1, 0}, {}, true);
        }
    DesertMeshes out;
    out.mesas = kit::slots({&mesas, &caps});
    Mesh cacti, tyres;
    scenery::alongStrip(rnd, dragstrip::kStartX - 60, dragstrip::kEndX, 15, 40, [&](float x, float side) {
        Vec3 at = local(o, x, 0, side * rnd.rangeFloat(10, 30));
        float h = rnd.rangeFloat(2, 4);
        cacti.append(makeCylinder(0.3f, h, 6), at + Vec3{0, h * 0.5f, 0}, {}, true);
        // For h = 3 this side arm spans 1.2 to 2.4 m up, half a metre from the trunk; the box
        // below joins the two near the arm's foot, at 1.26.
        cacti.append(makeCylinder(0.18f, h * 0.4f, 6), at + Vec3{0.5f, h * 0.6f, 0}, {}, true);
        cacti.append(makeBox({0.5f, 0.2f, 0.2f}), at + Vec3{0.3f, h * 0.42f, 0}, {}, true);
    });
    // The stack's layers are 0.36 apart, twice the 0.18 given here, which puts the three tyres at
    // heights 0.2, 0.56 and 0.92.
    const Mesh tyre = makeTorus(0.45f, 0.18f, 10, 5);
    for (float x = dragstrip::kStartX; x < dragstrip::kEndX; x += 100)
        for (float side : {1.0f, -1.0f})
            for (int k = 0; k < 3; ++k)
                tyres.append(tyre, local(o, x, 0.2f + 0.36f * static_cast<float>(k), side * 6.2f),
                             Quat::euler(0, 0, 90), true);
    out.roadside = kit::slots({&cacti, &tyres});
    return out;
}
}  // namespace

Object& buildDesert(Scene& s) {
    const Vec3 o = trackPosition("rata2aavikko");
    dragstrip::Look look;
    look.asphalt = {0.38f, 0.36f, 0.35f, 1};
    look.ground = {0.90f, 0.80f, 0.60f, 1};
    // The sand gets the same tag as the road, so a check by tag can't tell them apart; the default
    // look tags the ground "Grass".
    look.groundTag = names::kGroundTag;
    look.skyTop = {0.25f, 0.50f, 0.85f, 1};
    look.skyHorizon = {0.95f, 0.88f, 0.75f, 1};
    // Equal to skyHorizon, so distant things fade into the colour of the sky behind them.
    look.fog = {0.95f, 0.88f, 0.75f, 1};
    look.fogEnd = 600;
    look.sun = {1.0f, 0.93f, 0.80f, 1};
    look.sunPitch = 62;
    Object& root = dragstrip::build(s, "rata2aavikko", o, look);
    const auto m = kit::cachedMeshes<DesertMeshes>(s, AssetKey(names::kDesertTrack).add(o), [&] { return desertMeshes(o); });
    auto& mr = kit::part(s, root, "mesas", kit::piece(m, m->mesas),
                         {Material::make("rock", {0.80f, 0.50f, 0.32f, 1}), Material::make("rockcap", {0.70f, 0.42f, 0.28f, 1})});
    mr.get<MeshRenderer>()->castShadows = false;
    kit::part(s, root, "roadside", kit::piece(m, m->roadside),
              {Material::make("cactus", {0.30f, 0.55f, 0.30f, 1}), Material::make("tyrestack", {0.12f, 0.12f, 0.12f, 1})});
    return root;
}

}  // namespace fd
