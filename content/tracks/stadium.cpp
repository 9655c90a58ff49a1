// A floodlit stadium at dusk: stands full of colour on both sides of the
// first half mile, light towers, and advertising boards.
#include "content/mesh_kit.hpp"
#include "content/tracks/drag_strip.hpp"
#include "content/tracks/drag_tracks.hpp"
#include "content/tracks/scenery.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {
using dragstrip::local;

constexpr float kStandsFrom = dragstrip::kStartX - 60, kStandsTo = dragstrip::kQuarterX + 120;

struct StadiumMeshes {
    Mesh stands, towers;
};

// A spectator: a block in a bright shirt facing the track (towards z of
// sign `towards`). Nobody sees its bottom or its back against the stand, so
// they are left out: the crowd is thousands of these.
Mesh spectatorFacing(float towards) {
    return kit::facesWhere(makeBox({0.45f, 0.7f, 0.35f}),
                           [towards](const Vec3& n) { return n.y > -0.5f && n.z * towards > -0.5f; });
}

StadiumMeshes stadiumMeshes(const Vec3& o) {
    const float x0 = kStandsFrom, x1 = kStandsTo;
    Random rnd(31);
    Mesh frame, seats, crowd;
    for (float side : {1.0f, -1.0f}) {
        const Mesh spectator = spectatorFacing(-side);
        scenery::stand(frame, seats, local(o, (x0 + x1) * 0.5f, 0, side * 11), x1 - x0, -side);
        // Spectators: small blocks in bright shirts on the seat rows.
        for (float x = x0; x < x1; x += 1.3f)
            for (int row = 0; row < 6; ++row) {
                if (rnd.rangeInclusive(0, 1) == 0) continue;  // every other seat taken
                float r = static_cast<float>(row);
                crowd.append(spectator, local(o, x, 0.95f + r * 0.7f, side * (11 + r * 0.9f)), {}, true);
            }
    }
    StadiumMeshes m;
    m.stands = kit::slots({&frame, &seats, &crowd});
    Mesh towers, boards;
    const Mesh mast = makeBox({0.8f, 24, 0.8f}), lampHead = makeBox({4, 2, 0.6f});
    for (float x = x0 + 40; x < x1; x += 120)
        for (float side : {1.0f, -1.0f}) {
            towers.append(mast, local(o, x, 12, side * 18), {}, true);
            towers.append(lampHead, local(o, x, 24, side * 17.5f), {}, true);
        }
    const Mesh board = makeBox({7.6f, 1, 0.15f});
    for (float x = x0; x < x1; x += 8)
        for (float side : {1.0f, -1.0f}) boards.append(board, local(o, x + 4, 0.5f, side * 8.5f), {}, true);
    m.towers = kit::slots({&towers, &boards});
    return m;
}
}  // namespace

Object& buildStadium(Scene& s) {
    const Vec3 o = trackPosition("rata3stadium1");
    dragstrip::Look look;
    look.asphalt = {0.22f, 0.22f, 0.25f, 1};
    look.ground = {0.20f, 0.45f, 0.22f, 1};
    look.skyTop = {0.05f, 0.08f, 0.22f, 1};
    look.skyHorizon = {0.35f, 0.30f, 0.50f, 1};
    look.fog = {0.20f, 0.20f, 0.32f, 1};
    look.fogEnd = 500;
    look.sun = {0.75f, 0.78f, 0.95f, 1};
    look.sunPitch = 70;
    look.gantry = {0.95f, 0.20f, 0.45f, 1};
    Object& root = dragstrip::build(s, "rata3stadium1", o, look);
    const auto m = kit::cached<StadiumMeshes>(s, AssetKey("stadium").add(o), [&] { return stadiumMeshes(o); });
    kit::part(s, root, "stands", kit::piece(m, m->stands),
              {Material::make("standframe", {0.55f, 0.57f, 0.62f, 1}), Material::make("seats", {0.10f, 0.35f, 0.80f, 1}),
               Material::make("crowd", {0.95f, 0.70f, 0.20f, 1})});
    for (float x = kStandsFrom + 40; x < kStandsTo; x += 120)
        for (float side : {1.0f, -1.0f}) {
            Object& lamp = kit::node(s, root, "floodlight", local(o, x, 22, side * 12));
            auto& l = lamp.add<Light>();
            l.type = LightType::Point;
            l.range = 45;
            l.intensity = 1.3f;
            l.color = {1, 0.97f, 0.9f, 1};
        }
    kit::part(s, root, "towers", kit::piece(m, m->towers),
              {Material::make("steel", {0.70f, 0.72f, 0.75f, 1}), Material::make("boards", {0.98f, 0.35f, 0.20f, 1}, "Unlit")});
    return root;
}

}  // namespace fd
