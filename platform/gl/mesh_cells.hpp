// View culling for the renderer. Big merged meshes (a whole street of
// houses, a kilometre of road posts) are cut into square cells on the
// ground when they reach the GPU, each cell a run of triangles with a
// bounding sphere, so a frame only sends the software renderer the cells
// in view. Small meshes are one cell per material slot.
#pragma once
#include <vector>

#include "platform/gl/matrix.hpp"
#include "platform/render.hpp"

namespace fd::gl {

struct MeshCell {
    size_t first = 0, count = 0;  // vertices in the uploaded order
    Vec3 center;                  // mesh space
    float radius = 0;
};

struct CellLayout {
    std::vector<MeshVertex> vertices;           // each slot's triangles grouped by cell
    std::vector<std::vector<MeshCell>> slots;  // per submesh, its cells
};

// Cells of `cellSize` metres over the mesh's x and z (by triangle centre).
// A mesh no bigger than one cell keeps its vertex order.
CellLayout cutIntoCells(const Mesh& mesh, float cellSize);

// The six planes of a view-projection (or light) matrix.
struct Frustum {
    explicit Frustum(const Mat4& viewProjection);
    // False only when the sphere is wholly outside one plane.
    bool sees(const Vec3& center, float radius) const;

private:
    float p_[6][4];
};

}  // namespace fd::gl
