/*
 * Adds simple trees, barns, buildings and stands to meshes the caller owns, so many calls can pile
 * up in the same few meshes. The helpers take `at` as the piece's point on the ground and hold no
 * state between calls. Each output mesh is meant for one material, so a caller has to pass the
 * same mesh for the same role each time.
 */
#include "content/tracks/scenery.hpp"

#include <algorithm>
#include <cmath>

#include "content/mesh_kit.hpp"

namespace fd::scenery {

void birch(Mesh& trunks, Mesh& leaves, const Vec3& at, float h) {
    trunks.append(makeCylinder(0.16f, h, 5), at + Vec3{0, h * 0.5f, 0}, {}, !trunks.submeshes.empty());
    float r = h * 0.22f;
    leaves.append(makeCone(r, h * 0.45f, 7), at + Vec3{0, h * 0.45f, 0}, {}, !leaves.submeshes.empty());
    // Plain true is enough here, as the cone above has already given leaves a submesh.
    leaves.append(makeCone(r * 0.7f, h * 0.35f, 7), at + Vec3{0, h * 0.75f, 0}, {}, true);
}

// For h = 10 the cones have radii 2.8, 2.1 and 1.4 at heights 2.2, 4.6 and 7; each is 4.2 tall, so
// they overlap.
void pine(Mesh& trunks, Mesh& needles, const Vec3& at, float h) {
    trunks.append(makeCylinder(0.2f, h * 0.4f, 5), at + Vec3{0, h * 0.2f, 0}, {}, !trunks.submeshes.empty());
    for (int i = 0; i < 3; ++i) {
        float f = static_cast<float>(i);
        needles.append(makeCone(h * (0.28f - 0.07f * f), h * 0.42f, 7), at + Vec3{0, h * (0.22f + 0.24f * f), 0}, {},
                       !needles.submeshes.empty());
    }
}

void barn(Mesh& walls, Mesh& roof, Mesh& trim, const Vec3& at, const Vec3& size, float yaw) {
    Quat q = Quat::euler(0, yaw, 0);
    walls.append(makeBox(size), at + Vec3{0, size.y * 0.5f, 0}, q, !walls.submeshes.empty());
    // Two roof slabs meeting at the ridge.
    float half = size.z * 0.5f;
    // For a 14 x 6 x 9 barn, half is 4.5 and the rise 2.7, so the slab is about 5.25 long, tilted
    // about 31 degrees, with the ridge at 8.7.
    float slab = std::sqrt(half * half + (size.y * 0.45f) * (size.y * 0.45f));
    float tilt = std::atan2(size.y * 0.45f, half) * kRadToDeg;
    for (float side : {1.0f, -1.0f}) {
        // The tilt applies first and the yaw after it; swapped, the slabs would tip about the
        // world's x axis and not the barn's.
        Quat r = q * Quat::euler(side * tilt, 0, 0);
        Vec3 c = at + q * Vec3{0, size.y + size.y * 0.225f, side * half * 0.5f};
        roof.append(makeBox({size.x + 0.4f, 0.15f, slab + 0.3f}), c, r, !roof.submeshes.empty());
    }
    for (float sx : {1.0f, -1.0f})
        for (float sz : {1.0f, -1.0f})
            trim.append(makeBox({0.18f, size.y, 0.18f}), at + q * Vec3{sx * size.x * 0.5f, size.y * 0.5f, sz * half}, q,
                        !trim.submeshes.empty());
    trim.append(makeBox({0.15f, size.y * 0.6f, size.z * 0.5f}), at + q * Vec3{size.x * 0.5f + 0.02f, size.y * 0.3f, 0}, q, true);
}

void building(Mesh& body, Mesh& windows, const Vec3& at, const Vec3& size, float facing) {
    body.append(makeBox(size), at + Vec3{0, size.y * 0.5f, 0}, {}, !body.submeshes.empty());
    // A height of 10 gives three floors and a width of 14 four columns; the fraction is dropped,
    // and max keeps one even below 3 m.
    int floors = std::max(1, static_cast<int>(size.y / 3));
    int cols = std::max(1, static_cast<int>(size.x / 3));
    // Only the pane's face to the street: the city has thousands of them.
    const Mesh pane = kit::facesWhere(makeBox({1.4f, 1.5f, 0.06f}), [facing](const Vec3& n) { return n.z * facing > 0.5f; });
    for (int f = 0; f < floors; ++f)
        for (int c = 0; c < cols; ++c) {
            // The extra 0.03 is half the pane's thickness, so its visible face stands 0.06 in
            // front of the wall and not in the same plane. This needs facing to be exactly +1 or
            // -1.
            Vec3 p = at + Vec3{-size.x * 0.5f + 1.5f + 3.0f * static_cast<float>(c), 1.8f + 3.0f * static_cast<float>(f),
                               facing * (size.z * 0.5f + 0.03f)};
            windows.append(pane, p, {}, !windows.submeshes.empty());
        }
}

void stand(Mesh& frame, Mesh& seats, const Vec3& at, float length, float facing) {
    for (int row = 0; row < 6; ++row) {
        float r = static_cast<float>(row);
        // Rows climb away from the side they face: row 5 sits 4 m up and 4.5 m back, under the
        // slab at 5.3.
        Vec3 p = at + Vec3{0, 0.5f + r * 0.7f, -facing * r * 0.9f};
        seats.append(makeBox({length, 0.25f, 0.6f}), p, {}, !seats.submeshes.empty());
        // Each riser is one step tall: the row in front hides the rest, and a
        // riser down to the ground would shade the same pixels six times.
        const float h = row == 0 ? 0.7f : 0.75f;
        frame.append(makeBox({length, h, 0.2f}), p + Vec3{0, -h * 0.5f, -facing * 0.35f}, {}, !frame.submeshes.empty());
    }
    frame.append(makeBox({length, 0.3f, 6}), at + Vec3{0, 5.3f, -facing * 2.6f}, {}, true);
    // End walls close the hollow under the rows.
    for (float end : {-0.5f, 0.5f})
        frame.append(makeBox({0.2f, 5.3f, 5.2f}), at + Vec3{end * length, 2.65f, -facing * 2.25f}, {}, true);
}

}  // namespace fd::scenery
