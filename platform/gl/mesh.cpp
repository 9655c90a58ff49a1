#include <algorithm>

#include "platform/render.hpp"

namespace fd {

void Mesh::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    if (submeshes.empty()) submeshes.push_back({vertices.size(), 0});
    Vec3 n = cross(b - a, c - a).normalized();
    // Planar uv from the dominant axis of the face, one unit per metre.
    auto uvOf = [&](const Vec3& p) {
        float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        if (ay >= ax && ay >= az) return Vec2{p.x, p.z};
        if (ax >= az) return Vec2{p.z, p.y};
        return Vec2{p.x, p.y};
    };
    vertices.push_back({a, n, uvOf(a)});
    vertices.push_back({b, n, uvOf(b)});
    vertices.push_back({c, n, uvOf(c)});
    submeshes.back().count += 3;
}

void Mesh::append(const Mesh& other, const Vec3& offset, const Quat& rotation, bool sameSlot) {
    if (!sameSlot || submeshes.empty()) submeshes.push_back({vertices.size(), 0});
    const size_t need = vertices.size() + other.vertices.size();
    if (need > vertices.capacity()) vertices.reserve(std::max(need, 2 * vertices.capacity()));
    // Most pieces go in unturned: turning by the identity changes nothing
    // (at most the sign of a zero).
    if (rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 1) {
        for (const MeshVertex& v : other.vertices) vertices.push_back({v.position + offset, v.normal, v.uv});
    } else {
        for (const MeshVertex& v : other.vertices)
            vertices.push_back({rotation * v.position + offset, rotation * v.normal, v.uv});
    }
    submeshes.back().count += other.vertices.size();
}

}  // namespace fd
