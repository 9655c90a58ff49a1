// Primitive meshes: every solid is closed, flat shaded, wound outward and
// holds about the volume of the shape it stands for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/render.hpp"

namespace fd {
namespace {

using Key = std::tuple<long, long, long>;
// Rounds to steps of 0.0001 so that corners reached by different arithmetic count as the same
// point: 0.5 and 0.50001 both become 5000.
Key key(const Vec3& v) { return {std::lround(v.x * 1e4), std::lround(v.y * 1e4), std::lround(v.z * 1e4)}; }

// Every directed edge must meet exactly one edge running the other way.
int unmatchedEdges(const Mesh& m) {
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t t = 0; t + 2 < m.vertices.size(); t += 3)
        for (int i = 0; i < 3; ++i) {
            Key a = key(m.vertices[t + size_t(i)].position), b = key(m.vertices[t + size_t((i + 1) % 3)].position);
            // Direction is kept, so two neighbours wound alike cross their shared edge in opposite
            // ways.
            edges[{a, b}]++;
        }
    int bad = 0;
    for (const auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        // A hole leaves an edge without its reverse, and a flipped neighbour repeats the same
        // direction. A lone triangle scores 3.
        if (n != 1 || back == edges.end() || back->second != 1) ++bad;
    }
    return bad;
}

// Sums the signed tetrahedra between the origin and each triangle. For a closed mesh the parts
// outside cancel, leaving the volume, positive when wound outward and negative when inside out.
double signedVolume(const Mesh& m) {
    double v = 0;
    for (size_t t = 0; t + 2 < m.vertices.size(); t += 3)
        v += dot(m.vertices[t].position, cross(m.vertices[t + 1].position, m.vertices[t + 2].position)) / 6.0;
    return v;
}

// One row of the table below. The mesh is built by a function, so construction happens inside the
// test that checks it.
struct Solid {
    const char* name;
    std::function<Mesh()> make;
    double volume;     // of the ideal shape
    double minShare;   // the low-poly mesh holds at least this share of it
    // A point inside the solid nearest to a surface point (for the outward test).
    std::function<Vec3(const Vec3&)> core;
};

constexpr double kPi = 3.14159265358979;
Vec3 origin(const Vec3&) { return {}; }

// Low-poly solids fall short of the ideal volume, hence the shares: a 12-sided cylinder with its
// corners on the circle holds about 0.955 of it. The capsule's height includes its caps, so 3 with
// radius 0.5 leaves a straight part of 2, and height 1 leaves none. The torus ring lies in the yz
// plane, so its core drops x and normalises to the centre circle of radius 1.
const Solid kSolids[] = {
    {"box", [] { return makeBox({2, 1, 4}); }, 8, 0.999, origin},
    {"bevelled box", [] { return makeBox({2, 1, 4}, 0.2f); }, 8, 0.92, origin},  // edges cut off
    {"cylinder", [] { return makeCylinder(0.5f, 2, 12); }, kPi * 0.25 * 2, 0.9, origin},
    {"cone", [] { return makeCone(1, 3, 10); }, kPi * 3 / 3, 0.9, [](const Vec3&) { return Vec3{0, 1, 0}; }},
    {"sphere", [] { return makeSphere(1, 6, 10); }, 4 * kPi / 3, 0.75, origin},
    {"capsule", [] { return makeCapsule(0.5f, 3, 12); }, kPi * 0.25 * 2 + 4 * kPi * 0.125 / 3, 0.8, origin},
    {"ball capsule", [] { return makeCapsule(0.5f, 1, 12); }, 4 * kPi * 0.125 / 3, 0.7, origin},
    {"torus", [] { return makeTorus(1, 0.25f, 16, 8); }, 2 * kPi * kPi * 1 * 0.0625, 0.85,
     [](const Vec3& p) { return Vec3{0, p.y, p.z}.normalized(); }},
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Solid& s, std::ostream* os) { *os << s.name; }

class SolidTest : public ::testing::TestWithParam<Solid> {};

TEST_P(SolidTest, IsClosedFlatShadedAndWoundOutward) {
    const Solid& s = GetParam();
    Mesh m = s.make();
    ASSERT_GT(m.triangleCount(), 3u);
    ASSERT_EQ(m.vertices.size() % 3, 0u);
    ASSERT_EQ(m.submeshes.size(), 1u);
    EXPECT_EQ(m.submeshes[0].count, m.vertices.size());
    // Comes before the volume, which means little for a mesh with gaps.
    EXPECT_EQ(unmatchedEdges(m), 0);

    double vol = signedVolume(m);
    EXPECT_GT(vol, s.volume * s.minShare);
    // Flat facets cut inside a curved surface and only lose volume; the 0.1% is for rounding.
    EXPECT_LT(vol, s.volume * 1.001);

    for (size_t t = 0; t + 2 < m.vertices.size(); t += 3) {
        const Vec3 &a = m.vertices[t].position, &b = m.vertices[t + 1].position, &c = m.vertices[t + 2].position;
        Vec3 n = cross(b - a, c - a).normalized();
        Vec3 centre = (a + b + c) / 3;
        for (int i = 0; i < 3; ++i) {
            const Vec3& vn = m.vertices[t + size_t(i)].normal;
            // Flat shading: the three vertices carry the normal of their own face, not one
            // averaged with neighbours.
            EXPECT_NEAR(dot(vn, n), 1.0f, 1e-4f) << s.name << " triangle " << t / 3;
        }
        // Catches a single inward triangle, which the total volume could hide. The torus needs a
        // core that follows the ring, since faces around its hole point towards the origin.
        EXPECT_GT(dot(n, centre - s.core(centre)), 0) << s.name << " triangle " << t / 3 << " faces inward";
    }
}

// Test names may hold only letters, digits and underscores, so "bevelled box" becomes
// "bevelled_box".
INSTANTIATE_TEST_SUITE_P(Primitives, SolidTest, ::testing::ValuesIn(kSolids), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

TEST(RenderMesh, PlaneFacesUpAndSpansItsSize) {
    Mesh m = makePlane(4, 6);
    ASSERT_EQ(m.triangleCount(), 2u);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f);
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minZ = std::min(minZ, v.position.z), maxZ = std::max(maxZ, v.position.z);
    }
    EXPECT_FLOAT_EQ(maxX - minX, 4);
    EXPECT_FLOAT_EQ(maxZ - minZ, 6);
}

TEST(RenderMesh, AppendMovesTurnsAndAddsAMaterialSlot) {
    Mesh wheel = makeTorus(0.3f, 0.08f);
    Mesh hub = makeCylinder(0.2f, 0.05f);
    // Taken before append() grows the wheel, to mark where the hub's vertices begin.
    size_t tyreVerts = wheel.vertices.size();
    wheel.append(hub, {1, 0, 0}, Quat::euler(0, 0, 90));
    ASSERT_EQ(wheel.submeshes.size(), 2u);
    EXPECT_EQ(wheel.submeshes[1].first, tyreVerts);
    EXPECT_EQ(wheel.submeshes[1].count, hub.vertices.size());
    // The cylinder's y axis now lies along x, round the new centre.
    for (size_t i = tyreVerts; i < wheel.vertices.size(); ++i)
        EXPECT_NEAR(std::fabs(wheel.vertices[i].position.x - 1), 0.025f, 1e-4f);
    // Two closed parts with no edge in common still count as closed.
    EXPECT_EQ(unmatchedEdges(wheel), 0);

    // With the last argument true the hub joins the last slot instead of opening a third, doubling
    // that slot's count.
    wheel.append(hub, {}, {}, true);
    EXPECT_EQ(wheel.submeshes.size(), 2u);
    EXPECT_EQ(wheel.submeshes[1].count, hub.vertices.size() * 2);
}

// Covers a mesh with more slots than materials: with two materials, slot 5 falls back to the
// second, and with none the result is null.
TEST(RenderMesh, RendererRepeatsItsLastMaterialForExtraSubmeshes) {
    MeshRenderer r;
    EXPECT_EQ(r.materialFor(0), nullptr);
    auto a = Material::make("a", {1, 0, 0, 1});
    auto b = Material::make("b", {0, 1, 0, 1}, "Unlit");
    r.materials = {a, b};
    EXPECT_EQ(r.materialFor(0), a.get());
    EXPECT_EQ(r.materialFor(1), b.get());
    EXPECT_EQ(r.materialFor(5), b.get());
    EXPECT_EQ(b->shader, "Unlit");
}

}  // namespace
}  // namespace fd
