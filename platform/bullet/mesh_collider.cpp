/*
 * Triangle mesh collider that owns its vertices and indices and records in valid_ whether they
 * form a usable mesh. Both the constructor and setMesh run check(), and shape() passes the arrays
 * on by pointer.
 */
#include <cmath>

#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<int> triangles)
    : vertices_(std::move(vertices)), triangles_(std::move(triangles)) {
    valid_ = check();
}

bool MeshCollider::check() const {
    if (triangles_.empty() || triangles_.size() % 3 != 0) return false;
    for (const Vec3& v : vertices_)
        if (!v.finite()) return false;
    const int n = static_cast<int>(vertices_.size());
    bool anyArea = false;
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Must come before the next line, which reads the vertices through these indices.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) return false;
        // The cross product is twice the triangle's area: legs of 1 and 1 give 1. One triangle
        // above the threshold is enough, so flat ones may sit beside it.
        if (cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]).length() > 1e-9f) anyArea = true;
    }
    return anyArea;
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // The new arrays replace the old ones even when the check fails; only valid_ tells the
    // difference.
    valid_ = check();
    if (!valid_) physicsLog(object(), "refused a degenerate mesh (" + std::to_string(triangles_.size() / 3) + " triangles)");
    changed();
}

void MeshCollider::onCreated() {
    // A mesh handed to the constructor is reported once the object is known.
    if (!valid_ && (!vertices_.empty() || !triangles_.empty()))
        physicsLog(object(), "refused a degenerate mesh (" + std::to_string(triangles_.size() / 3) + " triangles)");
    Collider::onCreated();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // Points at the collider's own vectors, so the returned shape must not outlive it and sees a
    // later setMesh.
    s.vertices = &vertices_;
    s.triangles = &triangles_;
    return s;
}

}  // namespace fd
