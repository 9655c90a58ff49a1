// The start strip of the ride scene: a plain paddock strip, a stand of
// spectators at the start line and a row of pines along the far side.
#include "content/tracks/start_strip.hpp"

#include "content/mesh_kit.hpp"
#include "content/tracks/drag_strip.hpp"
#include "content/tracks/scenery.hpp"
#include "state/names.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {
using dragstrip::local;

struct PaddockMeshes {
    Mesh stand, pines;
};

PaddockMeshes paddockMeshes(const Vec3& o) {
    // A fixed seed, so each build for the same position plants the same row of pines.
    Random rnd(31);
    PaddockMeshes m;
    // Each batch holds two meshes, a and b, that get separate materials: frame and seats for the
    // stand, bark and needles for the pines. The slots below and the material lists in
    // buildStartStrip keep that order.
    scenery::Batch stand, pines;
    scenery::stand(stand.a, stand.b, local(o, dragstrip::kStartX + 10, 0, 11), 40, -1);
    // The gap to the next pine is drawn anew each time, 8 to 20. The pines stand 12 to 24 out on
    // the negative side, across from the stand at 11.
    for (float x = dragstrip::kStartX - 80; x < dragstrip::kEndX; x += rnd.rangeFloat(8, 20))
        scenery::pine(pines.a, pines.b, local(o, x, 0, -rnd.rangeFloat(12, 24)), rnd.rangeFloat(7, 12));
    m.stand = kit::slots({&stand.a, &stand.b});
    m.pines = kit::slots({&pines.a, &pines.b});
    return m;
}
}  // namespace

Object& buildStartStrip(Scene& s) {
    const Vec3 o = trackPosition(names::kStartStrip);
    dragstrip::Look look;
    look.ground = {0.36f, 0.56f, 0.27f, 1};
    Object& root = dragstrip::build(s, names::kStartStrip, o, look);
    root.setPosition(o);
    // The position belongs in the key, since paddockMeshes places every vertex by it.
    const auto m = kit::cachedMeshes<PaddockMeshes>(s, AssetKey(names::kStartStrip).add(o), [&] { return paddockMeshes(o); });
    kit::part(s, root, "paddockstand", kit::piece(m, m->stand),
              {Material::make("standframe", {0.55f, 0.56f, 0.60f, 1}), Material::make("standseats", {0.15f, 0.35f, 0.75f, 1})});
    kit::part(s, root, "paddockpines", kit::piece(m, m->pines),
              {Material::make("pinebark", {0.40f, 0.28f, 0.18f, 1}), Material::make("needles", {0.16f, 0.38f, 0.20f, 1})});
    return root;
}

}  // namespace fd
