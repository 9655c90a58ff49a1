/*
 * Sorts a mesh's triangles into ground squares and wraps each square's run of vertices in a
 * bounding sphere, then tests such spheres against the planes of a view or light matrix.
 * cutIntoCells measures the whole mesh, groups each submesh's triangles by centre and lets cellOf
 * fit the sphere. A pass builds one Frustum from its matrix and asks sees about each sphere, moved
 * to world space first.
 */
#include "platform/gl/mesh_cells.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace fd::gl {
namespace {

// Starts inside out, so the first point added sets both corners.
struct Bounds {
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    void add(const Vec3& p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

MeshCell cellOf(const std::vector<MeshVertex>& v, size_t first, size_t count) {
    Bounds b;
    for (size_t i = first; i < first + count; ++i) b.add(v[i].position);
    MeshCell c;
    c.first = first;
    c.count = count;
    c.center = (b.lo + b.hi) * 0.5f;
    for (size_t i = first; i < first + count; ++i) c.radius = std::max(c.radius, distance(v[i].position, c.center));
    return c;
}

}  // namespace

CellLayout cutIntoCells(const Mesh& mesh, float cellSize) {
    CellLayout out;
    Bounds all;
    for (const MeshVertex& v : mesh.vertices) all.add(v.position);
    const bool one = mesh.vertices.empty() || std::max(all.hi.x - all.lo.x, all.hi.z - all.lo.z) <= cellSize;
    out.vertices.reserve(mesh.vertices.size());
    for (const Submesh& sm : mesh.submeshes) {
        // Added before the empty check, so slots keeps the same indices as mesh.submeshes even
        // when a submesh has no vertices.
        std::vector<MeshCell>& cells = out.slots.emplace_back();
        const size_t end = std::min(sm.first + sm.count, mesh.vertices.size());
        if (sm.first >= end) continue;
        if (one) {
            size_t first = out.vertices.size();
            out.vertices.insert(out.vertices.end(), mesh.vertices.begin() + long(sm.first), mesh.vertices.begin() + long(end));
            cells.push_back(cellOf(out.vertices, first, end - sm.first));
            continue;
        }
        // Triangles by cell, in their order within each cell.
        std::map<std::pair<long, long>, std::vector<size_t>> byCell;
        for (size_t t = sm.first; t + 2 < end; t += 3) {
            const Vec3 c = (mesh.vertices[t].position + mesh.vertices[t + 1].position + mesh.vertices[t + 2].position) / 3.0f;
            // With lo.x = -50 and 40 m cells, a centre at x = 35 gives 85 / 40 = 2.125, so column
            // 2. A triangle across a border goes whole into one cell, and the sphere from cellOf
            // still covers its overhang.
            byCell[{std::lround(std::floor((c.x - all.lo.x) / cellSize)), std::lround(std::floor((c.z - all.lo.z) / cellSize))}]
                .push_back(t);
        }
        for (const auto& [key, tris] : byCell) {
            size_t first = out.vertices.size();
            for (size_t t : tris) out.vertices.insert(out.vertices.end(), mesh.vertices.begin() + long(t), mesh.vertices.begin() + long(t + 3));
            cells.push_back(cellOf(out.vertices, first, tris.size() * 3));
        }
    }
    return out;
}

Frustum::Frustum(const Mat4& m) {
    // Clip space: -w <= x, y, z <= w. Each plane is row 3 plus or minus a row.
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            float* p = p_[i * 2 + s];
            const float sign = s == 0 ? 1.0f : -1.0f;
            for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + sign * m.at(i, c);
            const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            // Unit normals make the plane value a distance, which sees can compare with a radius.
            if (len > 0)
                for (int c = 0; c < 4; ++c) p[c] /= len;
        }
}

bool Frustum::sees(const Vec3& c, float r) const {
    for (const auto& p : p_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
}

}  // namespace fd::gl
