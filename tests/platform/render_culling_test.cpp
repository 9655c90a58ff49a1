// View culling: big meshes are cut into cells that keep every triangle
// once, and the view frustum skips only what is wholly out of view.
#include <gtest/gtest.h>

#include <map>

#include "platform/gl/camera_view.hpp"
#include "platform/gl/mesh_cells.hpp"

namespace fd::gl {
namespace {

// A road of boxes 10 m apart over `length` metres in two material slots
// (even boxes in slot 0, odd in slot 1).
Mesh road(float length) {
    Mesh m;
    Mesh box = makeBox({1, 1, 1});
    Mesh slot0, slot1;
    for (int i = 0; float(i) * 10 < length; ++i) (i % 2 ? slot1 : slot0).append(box, {float(i) * 10, 0, 0}, {}, true);
    m.append(slot0);
    m.append(slot1);
    return m;
}

std::multimap<float, int> trianglesByX(const std::vector<MeshVertex>& v, size_t first, size_t count) {
    std::multimap<float, int> out;
    for (size_t i = first; i + 2 < first + count; i += 3) out.insert({v[i].position.x + v[i + 1].position.x, 1});
    return out;
}

TEST(RenderCulling, CellsKeepEveryTriangleOfEachSlotOnceInsideTheirSphere) {
    struct Case {
        float length;
        size_t minCellsPerSlot, maxCellsPerSlot;
    };
    for (const Case& c : {Case{30, 1, 1}, Case{500, 10, 12}}) {
        const Mesh m = road(c.length);
        const CellLayout l = cutIntoCells(m, 48);
        ASSERT_EQ(l.slots.size(), m.submeshes.size());
        ASSERT_EQ(l.vertices.size(), m.vertices.size());
        for (size_t s = 0; s < m.submeshes.size(); ++s) {
            const auto& cells = l.slots[s];
            EXPECT_GE(cells.size(), c.minCellsPerSlot) << c.length;
            EXPECT_LE(cells.size(), c.maxCellsPerSlot) << c.length;
            size_t total = 0;
            std::multimap<float, int> seen;
            for (const MeshCell& cell : cells) {
                total += cell.count;
                for (size_t i = cell.first; i < cell.first + cell.count; ++i)
                    EXPECT_LE(distance(l.vertices[i].position, cell.center), cell.radius + 1e-4f);
                auto part = trianglesByX(l.vertices, cell.first, cell.count);
                seen.insert(part.begin(), part.end());
            }
            EXPECT_EQ(total, m.submeshes[s].count) << "slot " << s;
            EXPECT_EQ(seen, trianglesByX(m.vertices, m.submeshes[s].first, m.submeshes[s].count)) << "slot " << s;
        }
    }
    // A small mesh keeps its vertex order exactly.
    const Mesh small = road(30);
    const CellLayout l = cutIntoCells(small, 48);
    for (size_t i = 0; i < small.vertices.size(); ++i) EXPECT_EQ(l.vertices[i].position.x, small.vertices[i].position.x);
}

TEST(RenderCulling, TheFrustumSkipsOnlySpheresWhollyOutOfView) {
    Camera cam;
    cam.fieldOfView = 60;
    cam.farClipPlane = 222;
    const Frustum f(cameraView({0, 0, 0}, {}, cam, 16.0f / 9.0f).viewProjection);
    struct Case {
        Vec3 centre;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {{0, 0, 50}, 1, true},       // ahead
        {{0, 0, -50}, 1, false},     // behind
        {{0, 0, -50}, 60, true},     // behind, but reaching past the camera
        {{0, 0, 300}, 10, false},    // beyond the far plane
        {{0, 0, 300}, 90, true},     // reaching back inside it
        {{200, 0, 50}, 5, false},    // far off to the right
        {{0, 0, 0.1f}, 0.5f, true},  // around the camera
    };
    for (const Case& c : cases) EXPECT_EQ(f.sees(c.centre, c.radius), c.seen) << c.centre.x << " " << c.centre.z;
}

}  // namespace
}  // namespace fd::gl
