// A floodlit stadium at dusk: stands full of colour on both sides of the
// first half mile, light towers, and advertising boards.
#include <algorithm>
#include <memory>

#include "content/mesh_kit.hpp"
#include "content/tracks/drag_strip.hpp"
#include "content/tracks/drag_tracks.hpp"
#include "content/tracks/scenery.hpp"
#include "engine/random.hpp"
#include "state/names.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {
using dragstrip::local;

// Stands, towers, boards and floodlights are all laid out along this one range, from 60 before the
// start line to 120 past kQuarterX.
constexpr float kStandsFrom = dragstrip::kStartX - 60, kStandsTo = dragstrip::kQuarterX + 120;

struct StadiumMeshes {
    Mesh stands, towers;
};

constexpr float kSeatPitch = 1.3f;   // metres per spectator along a row
constexpr int kCrowdSeats = 16;      // spectators across the crowd picture
constexpr int kSeatPx = 16;          // picture columns per spectator

// The crowd picture: sixteen seats of people in bright shirts (some seats
// empty) in front of the grey of the stand, repeated along every row.
std::shared_ptr<Texture> crowdTexture() {
    // The picture is painted on the first call only; later calls share it, so it must not be
    // changed through one material.
    static const std::shared_ptr<Texture> tex = [] {
        auto t = std::make_shared<Texture>();
        t->width = kCrowdSeats * kSeatPx;
        t->height = 32;
        t->rgba.assign(size_t(t->width) * size_t(t->height) * 4, 0);
        const Color shirts[] = {{0.95f, 0.70f, 0.20f, 1}, {0.90f, 0.20f, 0.20f, 1}, {0.15f, 0.55f, 0.95f, 1},
                                {0.95f, 0.95f, 0.95f, 1}, {0.20f, 0.75f, 0.35f, 1}, {0.95f, 0.45f, 0.70f, 1}};
        const Color skins[] = {{0.96f, 0.80f, 0.66f, 1}, {0.78f, 0.57f, 0.42f, 1}, {0.45f, 0.30f, 0.22f, 1}};
        const Color back{0.42f, 0.43f, 0.47f, 1};
        // The fixed seed gives the same crowd on every run. The draws below share one sequence, so
        // adding or removing one changes all the seats after it.
        Random rnd(77);
        // There is no bounds check here, so callers must keep x and y inside the picture.
        auto put = [&](int x, int y, const Color& c) {
            uint8_t* p = &t->rgba[(size_t(y) * size_t(t->width) + size_t(x)) * 4];
            p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
        };
        for (int y = 0; y < t->height; ++y)
            for (int x = 0; x < t->width; ++x) put(x, y, back);
        for (int seat = 0; seat < kCrowdSeats; ++seat) {
            if (rnd.rangeInclusive(0, 3) == 0) continue;  // an empty seat
            const Color shirt = shirts[rnd.rangeInclusive(0, 5)], skin = skins[rnd.rangeInclusive(0, 2)];
            // The centre lies 6 to 10 columns into a seat of 16, so a body of 3 columns either way
            // covers columns 3 to 13 at most. It never reaches the next seat or the picture's
            // edge, which put relies on.
            const int cx = seat * kSeatPx + kSeatPx / 2 + rnd.rangeInclusive(-2, 2);
            const int top = rnd.rangeInclusive(2, 6);  // some stand up taller
            for (int y = top + 8; y < t->height; ++y)
                for (int x = cx - 3; x <= cx + 3; ++x) put(x, y, shirt);
            for (int y = top; y < top + 8; ++y)
                for (int x = cx - 3; x <= cx + 3; ++x)
                    if ((x - cx) * (x - cx) + (y - top - 4) * (y - top - 4) <= 10) put(x, y, skin);
        }
        return t;
    }();
    return tex;
}

std::shared_ptr<Material> crowdMaterial() {
    auto m = Material::make("crowd", {1, 1, 1, 1});
    m->texture = crowdTexture();
    return m;
}

// The painted crowd of one seat row: a band facing the track (towards z of
// sign `towards`), cut every 12 m so that the view culling can skip it.
void crowdBand(Mesh& m, float x0, float x1, float y0, float y1, float z, float towards) {
    if (m.submeshes.empty()) m.submeshes.push_back({0, 0});
    const Vec3 n{0, 0, towards};
    // One picture covers 1.3 * 16 = 20.8 m. The texture's u comes from x itself and not from the
    // piece, so the picture runs on across the 12 m cuts, and all rows show the same seat at the
    // same x.
    const float perPicture = kSeatPitch * kCrowdSeats;
    for (float a = x0; a < x1; a += 12) {
        // The last piece is shortened to end at x1; an empty range adds nothing.
        const float b = std::min(a + 12, x1);
        const MeshVertex bl{{a, y0, z}, n, {a / perPicture, 1}}, tl{{a, y1, z}, n, {a / perPicture, 0}};
        const MeshVertex br{{b, y0, z}, n, {b / perPicture, 1}}, tr{{b, y1, z}, n, {b / perPicture, 0}};
        // Wound so that the face is seen from the track.
        const MeshVertex toMinusZ[6] = {bl, tl, tr, bl, tr, br}, toPlusZ[6] = {bl, tr, tl, bl, br, tr};
        for (const MeshVertex& v : towards < 0 ? toMinusZ : toPlusZ) m.vertices.push_back(v);
        // Six vertices for each piece; the count must grow with them, or the new triangles fall
        // outside the submesh.
        m.submeshes.back().count += 6;
    }
}

StadiumMeshes stadiumMeshes(const Vec3& o) {
    const float x0 = kStandsFrom, x1 = kStandsTo;
    Mesh frame, seats, crowd;
    for (float side : {1.0f, -1.0f}) {
        // The stand is placed by the middle of its length. The one at z 11 gets -1 and the one at
        // z -11 gets 1, so both face the track between them.
        scenery::stand(frame, seats, local(o, (x0 + x1) * 0.5f, 0, side * 11), x1 - x0, -side);
        for (int row = 0; row < 6; ++row) {
            const float r = static_cast<float>(row);
            // a is the lower near corner and b the upper far one. Row 0 spans heights 0.6 to 1.3
            // and row 1 spans 1.3 to 2.0, so the bands meet without a gap while each row sits 0.9
            // further back. The 0.05 brings the picture slightly towards the track.
            const Vec3 a = local(o, x0, 0.6f + r * 0.7f, side * (11 + r * 0.9f - 0.05f));
            const Vec3 b = local(o, x1, 1.3f + r * 0.7f, side * (11 + r * 0.9f - 0.05f));
            crowdBand(crowd, a.x, b.x, a.y, b.y, a.z, -side);
        }
    }
    StadiumMeshes m;
    // Keep this order in step with the materials buildStadium lists for "stands": frame, seats,
    // crowd.
    m.stands = kit::slots({&frame, &seats, &crowd});
    Mesh towers, boards;
    const Mesh mast = makeBox({0.8f, 24, 0.8f}), lampHead = makeBox({4, 2, 0.6f});
    // buildStadium repeats this start and step for its floodlights; change both together, or the
    // light no longer comes from the towers.
    for (float x = x0 + 40; x < x1; x += 120)
        for (float side : {1.0f, -1.0f}) {
            towers.append(mast, local(o, x, 12, side * 18), {}, true);
            towers.append(lampHead, local(o, x, 24, side * 17.5f), {}, true);
        }
    const Mesh board = makeBox({7.6f, 1, 0.15f});
    // Boards 7.6 long every 8 leave gaps of 0.4. They stand at 8.5, between the track and the
    // stands at 11.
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
    // The position is part of the key because stadiumMeshes works it into the vertices; meshes
    // made for another place would not fit.
    const auto m = kit::cachedMeshes<StadiumMeshes>(s, AssetKey(names::kStadiumTrack).add(o), [&] { return stadiumMeshes(o); });
    kit::part(s, root, "stands", kit::piece(m, m->stands),
              {Material::make("standframe", {0.55f, 0.57f, 0.62f, 1}), Material::make("seats", {0.10f, 0.35f, 0.80f, 1}),
               crowdMaterial()});
    for (float x = kStandsFrom + 40; x < kStandsTo; x += 120)
        for (float side : {1.0f, -1.0f}) {
            // The light hangs lower and nearer the track than the lamp head, at height 22 and 12
            // to the side against 24 and 17.5. With a range of 45 and 120 between towers,
            // neighbours on one side do not overlap.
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
