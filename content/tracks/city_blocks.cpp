// The city's blocks: kerbed pavements, rows of houses with windows and shop
// fronts facing the streets, the square east of the spawn with its
// fountain, the park with its trees and pond, street lamps and the ramps.
// The houses come from one seeded plan that gives both their colliders and
// (when the scene is drawn) their meshes; every mesh is merged per material.
#include <algorithm>
#include <cmath>
#include <array>
#include <vector>

#include "content/city_palette.hpp"
#include "content/city_world.hpp"
#include "content/mesh_kit.hpp"
#include "content/tracks/scenery.hpp"
#include "engine/random.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "state/names.hpp"

namespace fd::city {
namespace {

using city_layout::kPavementWidth;
using city_layout::kStreetX;
using city_layout::kStreetZ;

constexpr int kWallColours = 4;
constexpr float kFloor = 3;  // one window tile, metres

struct House {
    Vec3 centre;  // of its footprint, on the pavement
    Vec3 size;
    int colour;
    bool shop;   // a shop front with an awning on the street side
    Vec3 front;  // the street side's direction
    int row;     // houses of one row stand side by side
};

std::vector<Block> allBlocks() {
    std::vector<Block> out;
    for (int i = -1; i <= 4; ++i)
        for (int j = -1; j <= 4; ++j) out.push_back(block(i, j));
    return out;
}

// A row of houses along one side of a block, from a to b along `along`
// (unit x or z), their fronts at `frontLine` facing `front`.
void row(std::vector<House>& out, Random& rnd, float a, float b, bool alongX, float frontLine, float front,
         float minH, float maxH, bool shops) {
    const int rowId = out.empty() ? 0 : out.back().row + 1;
    for (float p = a; p < b - 6;) {
        const float w = std::min(rnd.rangeFloat(12, 24), b - p);
        const float d = rnd.rangeFloat(12, 17), h = rnd.rangeFloat(minH, maxH);
        const float c = frontLine - front * d * 0.5f;
        House hs;
        hs.centre = alongX ? Vec3{p + w * 0.5f, 0, c} : Vec3{c, 0, p + w * 0.5f};
        hs.size = alongX ? Vec3{w - 0.4f, h, d} : Vec3{d, h, w - 0.4f};
        hs.colour = rnd.rangeExclusive(0, kWallColours);
        hs.shop = shops && rnd.rangeInclusive(0, 2) != 0;
        hs.front = alongX ? Vec3{0, 0, front} : Vec3{front, 0, 0};
        hs.row = rowId;
        out.push_back(hs);
        p += w;
    }
}

// Every house of the town: a row on each street side of each block, taller
// towards the middle of the town; the edge rows face the town only.
const std::vector<House>& houses() {
    static const std::vector<House> all = [] {
        std::vector<House> out;
        Random rnd(1000);
        for (const Block& b : allBlocks()) {
            if (isPark(b)) continue;
            const bool central = b.i >= 1 && b.i <= 2 && b.j >= 1 && b.j <= 2;
            const float minH = central ? 10 : 7, maxH = central ? 26 : 15;
            const float in = kPavementWidth;
            if (isSquare(b)) {
                // Low shops along the square's north side.
                row(out, rnd, b.x0 + in, b.x1 - in, true, b.z1 - in - 14, -1, 6, 9, true);
                continue;
            }
            const bool edgeX = b.i < 0 || b.i > 3, edgeZ = b.j < 0 || b.j > 3;
            if (edgeX && edgeZ) continue;  // the corners beyond the town: fields
            if (!edgeZ || b.j > 3) row(out, rnd, b.x0 + in, b.x1 - in, true, b.z0 + in, -1, minH, maxH, !edgeX);
            if (!edgeZ || b.j < 0) row(out, rnd, b.x0 + in, b.x1 - in, true, b.z1 - in, 1, minH, maxH, !edgeX);
            if (edgeZ) continue;
            // The side rows fit between the front rows' backs.
            const float z0 = b.z0 + in + 18, z1 = b.z1 - in - 18;
            if (!edgeX || b.i > 3) row(out, rnd, z0, z1, false, b.x0 + in, -1, minH, maxH, false);
            if (!edgeX || b.i < 0) row(out, rnd, z0, z1, false, b.x1 - in, 1, minH, maxH, false);
        }
        return out;
    }();
    return all;
}

// ---- meshes ---------------------------------------------------------------

// Walls take the window texture, one mesh per wall colour; the solid
// pieces are the palette's, in one mesh; the flat ground, which fills much
// of the screen, is in plain colours without a texture to read.
struct BlockMeshes {
    std::array<Mesh, kWallColours> walls;
    Mesh solid;
    Mesh pavement, square, lawn, paths, water;
};

// Window tiles from the ground up, one per floor and three metres across;
// roofs and other flat faces read a plain corner of the tile.
void facadeUv(Mesh& m) {
    for (MeshVertex& v : m.vertices) {
        const Vec3& n = v.normal;
        if (std::fabs(n.y) > 0.5f) {
            v.uv = {0.02f, 0.02f};
            continue;
        }
        const float across = std::fabs(n.x) > std::fabs(n.z) ? v.position.z : v.position.x;
        v.uv = {across / kFloor, (v.position.y - 0.2f) / kFloor};
    }
}

void houseMeshes(BlockMeshes& m) {
    for (const House& h : houses()) {
        Mesh& wall = m.walls[static_cast<size_t>(h.colour)];
        kit::merge(wall, makeBox(h.size), h.centre + Vec3{0, kKerb + h.size.y * 0.5f, 0});
        mergePainted(m.solid, makeBox({h.size.x + 0.3f, 0.4f, h.size.z + 0.3f}), Paint::Roof,
                     h.centre + Vec3{0, kKerb + h.size.y + 0.2f, 0});
        if (!h.shop) continue;
        const bool alongX = h.front.z != 0;
        const float half = (alongX ? h.size.z : h.size.x) * 0.5f, len = (alongX ? h.size.x : h.size.z) - 2;
        const Vec3 face = h.centre + h.front * (half + 0.05f);
        const Vec3 glass = alongX ? Vec3{len, 2.2f, 0.1f} : Vec3{0.1f, 2.2f, len};
        mergePainted(m.solid, makeBox(glass), Paint::ShopGlass, face + Vec3{0, kKerb + 1.3f, 0});
        const Quat tilt = alongX ? Quat::euler(h.front.z * -20, 0, 0) : Quat::euler(0, 0, h.front.x * 20);
        const Vec3 awning = alongX ? Vec3{len + 0.6f, 0.12f, 2.2f} : Vec3{2.2f, 0.12f, len + 0.6f};
        mergePainted(m.solid, makeBox(awning), Paint::Awning, face + h.front * 1.0f + Vec3{0, kKerb + 3.0f, 0}, tilt);
    }
    for (Mesh& w : m.walls) facadeUv(w);
}

void lampMeshes(BlockMeshes& m) {
    const Mesh post = painted(makeBox({0.16f, 5.2f, 0.16f}), Paint::LampPost);
    const Mesh head = painted(makeBox({0.5f, 0.25f, 0.5f}), Paint::LampLight);
    auto lamp = [&](float x, float z) {
        // None in a junction or on the avenue.
        for (float sx : kStreetX)
            for (float sz : kStreetZ)
                if (std::fabs(x - sx) < kHalfStreet + 1 && std::fabs(z - sz) < kHalfStreet + 1) return;
        if (onAvenue(x, z)) return;
        kit::merge(m.solid, post, {x, kKerb + 2.6f, z});
        kit::merge(m.solid, head, {x, kKerb + 5.3f, z});
    };
    const float off = kHalfStreet + 0.8f;
    for (float x : kStreetX)
        for (float z = kStreetZ.front() + 15; z < kStreetZ.back(); z += 32) {
            lamp(x - off, z);
            lamp(x + off, z + 16);
        }
    for (float z : kStreetZ)
        for (float x = kStreetX.front() + 15; x < kStreetX.back(); x += 32) {
            lamp(x, z - off);
            // North of the avenue the lamps stand on its far side.
            lamp(x + 16, onAvenue(x + 16, z + off) ? kAvenueZ1 + 0.8f : z + off);
        }
}

void tree(BlockMeshes& m, Random& rnd, float x, float z, float base) {
    const float h = rnd.rangeFloat(5, 8), r = rnd.rangeFloat(1.8f, 2.8f);
    mergePainted(m.solid, makeCylinder(0.22f, h, 5), Paint::Trunk, {x, base + h * 0.5f, z});
    mergePainted(m.solid, makeSphere(r, 4, 7), rnd.rangeInclusive(0, 1) ? Paint::Leaves : Paint::LeavesDark,
                 {x, base + h * 0.8f, z});
}

void parkMeshes(BlockMeshes& m, const Block& b) {
    const float cx = (b.x0 + b.x1) * 0.5f, cz = (b.z0 + b.z1) * 0.5f;
    kit::merge(m.lawn, makeBox({b.width() - 2 * kPavementWidth, 0.1f, b.depth() - 2 * kPavementWidth}),
               {cx, kKerb + 0.05f, cz});
    // Two paths across, and the pond in one quarter.
    kit::merge(m.paths, makeBox({b.width() - 2 * kPavementWidth, 0.1f, 3}), {cx, kKerb + 0.07f, cz});
    kit::merge(m.paths, makeBox({3, 0.1f, b.depth() - 2 * kPavementWidth}), {cx, kKerb + 0.07f, cz});
    kit::merge(m.water, makeCylinder(16, 0.1f, 14), {cx + 32, kKerb + 0.08f, cz + 30});
    mergePainted(m.solid, makeTorus(16, 0.5f, 20, 4), Paint::Stone, {cx + 32, kKerb + 0.15f, cz + 30},
                 Quat::euler(0, 0, 90));
    Random rnd(12);
    for (int t = 0; t < 60; ++t) {
        const float x = rnd.rangeFloat(b.x0 + 8, b.x1 - 8), z = rnd.rangeFloat(b.z0 + 8, b.z1 - 8);
        if (std::fabs(x - cx) < 4 || std::fabs(z - cz) < 4) continue;            // the paths
        if (distance(Vec3{x, 0, z}, Vec3{cx + 32, 0, cz + 30}) < 19) continue;  // the pond
        tree(m, rnd, x, z, kKerb);
    }
}

void squareMeshes(BlockMeshes& m, const Block& b) {
    kit::merge(m.square, makeBox({b.width(), 0.04f, b.depth()}), {(b.x0 + b.x1) * 0.5f, 0.02f, (b.z0 + b.z1) * 0.5f});
    const float cx = (b.x0 + b.x1) * 0.5f, cz = (b.z0 + b.z1) * 0.5f - 10;
    mergePainted(m.solid, makeCylinder(6, 0.7f, 16), Paint::Stone, {cx, 0.35f, cz});
    mergePainted(m.solid, makeCylinder(5.4f, 0.1f, 16), Paint::Water, {cx, 0.68f, cz});
    mergePainted(m.solid, makeCylinder(0.6f, 3.2f, 8), Paint::Stone, {cx, 1.6f, cz});
    mergePainted(m.solid, makeCylinder(1.6f, 0.3f, 10), Paint::Stone, {cx, 3.0f, cz});
    Random rnd(5);
    for (float x = b.x0 + 12; x < b.x1 - 8; x += 24)
        for (float z : {b.z0 + 10, b.z1 - 30}) {
            mergePainted(m.solid, makeBox({2.4f, 0.6f, 2.4f}), Paint::Stone, {x, 0.3f, z});
            tree(m, rnd, x, z, 0.6f);
        }
}

BlockMeshes blockMeshes() {
    BlockMeshes m;
    for (const Block& b : allBlocks()) {
        if (isSquare(b)) {
            squareMeshes(m, b);
            continue;
        }
        kit::merge(m.pavement, makeBox({b.width(), kKerb, b.depth()}), {(b.x0 + b.x1) * 0.5f, kKerb * 0.5f, (b.z0 + b.z1) * 0.5f});
        if (isPark(b)) parkMeshes(m, b);
    }
    houseMeshes(m);
    lampMeshes(m);
    return m;
}

// ---- materials --------------------------------------------------------------

std::shared_ptr<Texture> windowTexture() {
    static const std::shared_ptr<Texture> tex = [] {
        constexpr int kPx = 24;
        auto t = std::make_shared<Texture>();
        t->width = t->height = kPx;
        t->rgba.assign(size_t(kPx) * kPx * 4, 255);
        auto put = [&](int x, int y, int r, int g, int b) {
            uint8_t* p = &t->rgba[(size_t(y) * kPx + size_t(x)) * 4];
            p[0] = uint8_t(r), p[1] = uint8_t(g), p[2] = uint8_t(b);
        };
        for (int y = 5; y < 20; ++y)
            for (int x = 6; x < 18; ++x) {
                const bool frame = y == 5 || y == 19 || x == 6 || x == 17 || x == 12;
                if (frame) put(x, y, 235, 232, 225);
                else put(x, y, 70 + (y - 5) * 4, 90 + (y - 5) * 4, 120 + (y - 5) * 3);
            }
        return t;
    }();
    return tex;
}

std::vector<kit::MatPtr> wallMaterials() {
    const Color colours[kWallColours] = {{0.93f, 0.86f, 0.70f, 1}, {0.80f, 0.45f, 0.35f, 1}, {0.70f, 0.80f, 0.86f, 1}, {0.95f, 0.93f, 0.88f, 1}};
    std::vector<kit::MatPtr> out;
    for (int c = 0; c < kWallColours; ++c) {
        auto mat = Material::make("citywall" + std::to_string(c), colours[c]);
        mat->texture = windowTexture();
        out.push_back(mat);
    }
    return out;
}

// ---- colliders ----------------------------------------------------------------

void solid(Scene& s, Object& parent, const char* name, const Vec3& centre, const Vec3& size, const char* tag) {
    Object& o = kit::node(s, parent, name, centre);
    o.setTag(tag);
    o.add<BoxCollider>(size);
}

void blockColliders(Scene& s, Object& plan) {
    Object& kerbs = kit::node(s, plan, "kerbs");
    for (const Block& b : allBlocks()) {
        if (isSquare(b)) continue;
        solid(s, kerbs, "kerb", {(b.x0 + b.x1) * 0.5f, kKerb * 0.5f, (b.z0 + b.z1) * 0.5f}, {b.width(), kKerb, b.depth()},
              names::kGroundTag);
    }
    // One solid box per row of houses: as long as the row, as tall as its
    // tallest house and as deep as its shallowest (the rest is courtyard).
    Object& walls = kit::node(s, plan, "houses");
    const std::vector<House>& all = houses();
    for (size_t first = 0; first < all.size();) {
        size_t last = first;
        Vec3 lo = all[first].centre - all[first].size * 0.5f, hi = all[first].centre + all[first].size * 0.5f;
        float shallow = all[first].front.z != 0 ? all[first].size.z : all[first].size.x;
        for (; last + 1 < all.size() && all[last + 1].row == all[first].row; ++last) {
            const House& h = all[last + 1];
            lo = {std::min(lo.x, h.centre.x - h.size.x * 0.5f), 0, std::min(lo.z, h.centre.z - h.size.z * 0.5f)};
            hi = {std::max(hi.x, h.centre.x + h.size.x * 0.5f), std::max(hi.y, h.size.y),
                  std::max(hi.z, h.centre.z + h.size.z * 0.5f)};
            shallow = std::min(shallow, h.front.z != 0 ? h.size.z : h.size.x);
        }
        const House& h = all[first];
        // Cut the box back to the shallowest depth behind the row's front.
        if (h.front.z > 0) lo.z = hi.z - shallow;
        if (h.front.z < 0) hi.z = lo.z + shallow;
        if (h.front.x > 0) lo.x = hi.x - shallow;
        if (h.front.x < 0) hi.x = lo.x + shallow;
        const float height = std::max(hi.y, h.size.y);
        const Vec3 centre{(lo.x + hi.x) * 0.5f, kKerb + height * 0.5f, (lo.z + hi.z) * 0.5f};
        solid(s, walls, "houserow", centre, {hi.x - lo.x, height, hi.z - lo.z}, names::kObstacleTag);
        first = last + 1;
    }
    const Block sq = block(2, 3);
    solid(s, walls, "fountain", {(sq.x0 + sq.x1) * 0.5f, 0.5f, (sq.z0 + sq.z1) * 0.5f - 10}, {11, 1, 11}, names::kObstacleTag);
}

// Ramps on the streets: a wedge rising to `h` over `len` along `dir`.
void ramp(Scene& s, Object& plan, const Vec3& at, float yaw, float len, float h, float w) {
    std::vector<Vec3> v = {{-w / 2, 0, 0}, {w / 2, 0, 0}, {-w / 2, 0, len}, {w / 2, 0, len}, {-w / 2, h, len}, {w / 2, h, len}};
    std::vector<int> tri = {0, 2, 4, 1, 5, 3, 0, 4, 5, 0, 5, 1, 2, 3, 5, 2, 5, 4, 0, 1, 3, 0, 3, 2};
    Object& o = kit::node(s, plan, "ramp", at, {0, yaw, 0});
    o.setTag(names::kGroundTag);
    if (s.runtime().assets().presenting()) {
        Mesh m;
        for (size_t t = 0; t < tri.size(); t += 3) m.addTriangle(v[size_t(tri[t])], v[size_t(tri[t + 1])], v[size_t(tri[t + 2])]);
        o.add<MeshRenderer>(kit::share(painted(std::move(m), Paint::Ramp)), std::vector<kit::MatPtr>{paletteMaterial()});
    }
    o.add<MeshCollider>(std::move(v), std::move(tri));
}

}  // namespace

void buildCityBlocks(Scene& s, Object& plan) {
    const auto m = kit::cachedMeshes<BlockMeshes>(s, AssetKey(names::kCityTrack).add("blocks"), blockMeshes);
    auto part = [&](const char* name, const Mesh& mesh, std::vector<kit::MatPtr> mats, bool shadows = true) {
        kit::part(s, plan, name, kit::piece(m, mesh), std::move(mats)).get<MeshRenderer>()->castShadows = shadows;
    };
    part("pavements", m->pavement, {Material::make("citypavement", {0.66f, 0.65f, 0.62f, 1})}, false);
    part("square", m->square, {Material::make("citysquare", {0.78f, 0.70f, 0.58f, 1})}, false);
    part("lawn", m->lawn, {Material::make("citylawn", {0.38f, 0.62f, 0.26f, 1})}, false);
    part("parkpaths", m->paths, {Material::make("citypath", {0.80f, 0.74f, 0.60f, 1})}, false);
    part("pond", m->water, {Material::make("citywater", {0.25f, 0.50f, 0.70f, 1})}, false);
    part("townpieces", m->solid, {paletteMaterial()});
    const auto walls = wallMaterials();
    for (size_t c = 0; c < walls.size(); ++c) part("housewalls", m->walls[c], {walls[c]});
    blockColliders(s, plan);

    ramp(s, plan, {100, 0, city_layout::kStreetZ[0] - 3}, 90, 9, 1.3f, 5);
    ramp(s, plan, {city_layout::kStreetX[4] + 3, 0, -20}, 0, 9, 1.3f, 5);
    ramp(s, plan, {400, 0, 150}, 90, 10, 1.6f, 6);
}

}  // namespace fd::city
