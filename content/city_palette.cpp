/*
 * Gives the town's meshes their colours from one shared texture. The colour table becomes a strip
 * with one block per Paint value, the material wraps that strip, and painting a mesh points its
 * texture coordinates at a single block. The colour therefore travels in the vertices, so pieces
 * of different colours can be merged and still draw with the same material. Strip and material are
 * each built on first use and then kept, so every caller shares them.
 */
#include "content/city_palette.hpp"

#include <array>

#include "state/names.hpp"

namespace fd::city {
namespace {

constexpr int kTexel = 4;  // each colour is a block this wide, sampled at its middle
constexpr int kColours = static_cast<int>(Paint::Count);

// Position is the only link between a Paint and its colour, so a value added or moved in the enum
// needs the same change here. Too many entries do not compile, but too few do: the last paints
// would silently get a default colour.
constexpr std::array<Color, kColours> kColourTable = {{
    {0.30f, 0.31f, 0.33f, 1}, {0.95f, 0.95f, 0.90f, 1}, {0.66f, 0.65f, 0.62f, 1}, {0.78f, 0.70f, 0.58f, 1},
    {0.36f, 0.33f, 0.32f, 1}, {0.78f, 0.18f, 0.16f, 1}, {0.20f, 0.30f, 0.38f, 1}, {0.20f, 0.22f, 0.24f, 1},
    {1.00f, 0.95f, 0.75f, 1}, {0.38f, 0.62f, 0.26f, 1}, {0.80f, 0.74f, 0.60f, 1}, {0.25f, 0.50f, 0.70f, 1},
    {0.72f, 0.70f, 0.66f, 1}, {0.42f, 0.30f, 0.20f, 1}, {0.35f, 0.60f, 0.24f, 1}, {0.24f, 0.48f, 0.20f, 1},
    {0.42f, 0.62f, 0.28f, 1}, {0.95f, 0.72f, 0.12f, 1},
    // cars
    {0.80f, 0.12f, 0.10f, 1}, {0.12f, 0.32f, 0.70f, 1}, {0.92f, 0.92f, 0.90f, 1}, {0.15f, 0.15f, 0.17f, 1},
    {0.95f, 0.70f, 0.10f, 1}, {0.20f, 0.55f, 0.30f, 1}, {0.60f, 0.62f, 0.66f, 1}, {0.18f, 0.24f, 0.30f, 1},
    {0.08f, 0.08f, 0.09f, 1}, {1.00f, 0.95f, 0.75f, 1}, {0.96f, 0.96f, 0.97f, 1}, {0.10f, 0.22f, 0.62f, 1},
    {0.95f, 0.55f, 0.10f, 1},
    // people
    {0.85f, 0.20f, 0.20f, 1}, {0.20f, 0.45f, 0.85f, 1}, {0.95f, 0.80f, 0.25f, 1}, {0.25f, 0.65f, 0.35f, 1},
    {0.92f, 0.92f, 0.90f, 1}, {0.60f, 0.30f, 0.65f, 1}, {0.18f, 0.22f, 0.35f, 1}, {0.25f, 0.25f, 0.27f, 1},
    {0.45f, 0.35f, 0.25f, 1}, {0.93f, 0.76f, 0.62f, 1},
    {0.15f, 0.55f, 0.75f, 1}, {0.35f, 0.30f, 0.28f, 1}, {0.96f, 0.68f, 0.66f, 1},
    // the daily event's flags, the turbine, street furniture
    {0.85f, 0.85f, 0.86f, 1}, {0.90f, 0.15f, 0.15f, 1}, {0.98f, 0.80f, 0.10f, 1}, {0.15f, 0.45f, 0.90f, 1},
    {0.95f, 0.60f, 0.10f, 1}, {0.94f, 0.94f, 0.95f, 1},
    {0.22f, 0.28f, 0.24f, 1}, {0.55f, 0.38f, 0.22f, 1}, {0.80f, 0.12f, 0.10f, 1}, {0.30f, 0.55f, 0.25f, 1},
}};

std::shared_ptr<Texture> paletteTexture() {
    static const std::shared_ptr<Texture> tex = [] {
        auto t = std::make_shared<Texture>();
        t->width = kColours * kTexel;
        t->height = kTexel;
        t->rgba.resize(size_t(t->width) * size_t(t->height) * 4);
        for (int y = 0; y < t->height; ++y)
            for (int x = 0; x < t->width; ++x) {
                const Color& c = kColourTable[static_cast<size_t>(x / kTexel)];
                uint8_t* p = &t->rgba[(size_t(y) * size_t(t->width) + size_t(x)) * 4];
                // Adding 0.5 rounds to the nearest byte where the cast alone would cut off: 0.65
                // gives 165.75, stored as 166 and not 165. Table values must stay within 0 to 1 to
                // fit a byte.
                p[0] = uint8_t(c.r * 255 + 0.5f), p[1] = uint8_t(c.g * 255 + 0.5f), p[2] = uint8_t(c.b * 255 + 0.5f);
                p[3] = 255;
            }
        return t;
    }();
    return tex;
}

// The half step aims at the middle of a block, so filtering does not mix in the neighbouring
// colour. With 54 colours the strip is 216 texels wide; Lines, number 1, gets u = 1.5 / 54, which
// is 6 texels in, the centre of its block of texels 4 to 7.
Vec2 texelOf(Paint p) {
    return {(static_cast<float>(static_cast<int>(p)) + 0.5f) / static_cast<float>(kColours), 0.5f};
}

}  // namespace

const kit::MatPtr& paletteMaterial() {
    static const kit::MatPtr m = [] {
        auto mat = Material::make("citypalette", {1, 1, 1, 1});
        mat->texture = paletteTexture();
        return mat;
    }();
    return m;
}

Mesh painted(Mesh m, Paint p) {
    const Vec2 uv = texelOf(p);
    // The mesh's own texture coordinates are lost here, so a piece must be painted before it is
    // merged with pieces of other colours.
    for (MeshVertex& v : m.vertices) v.uv = uv;
    return m;
}

void mergePainted(Mesh& into, const Mesh& piece, Paint p, const Vec3& offset, const Quat& rot) {
    kit::merge(into, painted(piece, p), offset, rot);
}

kit::MeshPtr paintedBox(Scene& s, const Vec3& size, Paint p, float bevel) {
    // The paint belongs in the key because the colour is stored in the mesh: without it, two boxes
    // of equal size and bevel would share one entry and one colour.
    return kit::cachedMesh(s, AssetKey(names::kCityTrack).add("box").add(size).add(bevel).add(static_cast<int>(p)),
                           [&] { return painted(makeBox(size, bevel), p); });
}

Object& paletted(Scene& s, Object& parent, std::string name, const kit::MeshPtr& mesh, const Vec3& pos,
                 const Vec3& euler) {
    return kit::part(s, parent, std::move(name), mesh, {paletteMaterial()}, pos, euler);
}

}  // namespace fd::city
