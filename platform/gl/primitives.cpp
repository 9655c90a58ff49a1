// Primitive meshes for the flat-shaded look. Every solid is built from
// planar faces; each face is wound so its normal points away from a point
// known to be inside the solid.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/render.hpp"

namespace fd {
namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a planar convex polygon whose `n` points are in cyclic order (either
// direction), wound to face away from `inside`. The points are reordered in
// place.
void addFace(Mesh& m, Vec3* pts, size_t n, const Vec3& inside) {
    if (n < 3) return;
    // The cross products of neighbouring points, summed round the loop, give a vector along the
    // face normal, twice the area long, wherever the origin lies. It weighs the whole outline, so
    // two coinciding points don't spoil it as they would a normal taken from a single corner.
    Vec3 normal{}, c{};
    for (size_t i = 0; i < n; ++i) {
        const Vec3& a = pts[i];
        const Vec3& b = pts[(i + 1) % n];
        normal += cross(a, b);
        c += a;
    }
    c = c / float(n);
    // Reversing keeps the cyclic order and only flips the winding, so the points must already go
    // round the outline. The test needs `inside` to lie off the face's plane, on the solid's side.
    if (dot(normal, c - inside) < 0) std::reverse(pts, pts + n);
    // A fan from the first point gives n - 2 triangles, which covers the polygon only because it
    // is convex.
    for (size_t i = 1; i + 1 < n; ++i) m.addTriangle(pts[0], pts[i], pts[i + 1]);
}
// An initializer list is read-only and the other overload reorders its points, so they are copied
// first. The buffer takes four points and further ones are dropped.
void addFace(Mesh& m, std::initializer_list<Vec3> pts, const Vec3& inside) {
    Vec3 buf[4];
    const size_t n = std::min<size_t>(pts.size(), 4);
    std::copy_n(pts.begin(), n, buf);
    addFace(m, buf, n, inside);
}

// A profile of (radius, height) points from bottom to top turned round the
// y axis. Ends with a radius above 0 get a flat cap.
Mesh lathe(const std::vector<Vec2>& profile, int segments) {
    Mesh m;
    segments = std::max(segments, 3);
    float ymin = profile.front().y, ymax = profile.back().y;
    // One point on the axis serves all faces, which suits convex profiles such as the ones built
    // below. The profile must not be empty.
    Vec3 inside{0, (ymin + ymax) * 0.5f, 0};
    // The turn of each segment, worked out once.
    std::vector<Vec2> turn(static_cast<size_t>(segments));
    for (int j = 0; j < segments; ++j) {
        float a = 2 * kPi * float(j) / float(segments);
        turn[static_cast<size_t>(j)] = {std::cos(a), std::sin(a)};
    }
    auto at = [&](const Vec2& p, int j) {
        // The wrap makes the last segment end on exactly the points where the first began, so no
        // crack opens at the seam.
        const Vec2& t = turn[static_cast<size_t>(j % segments)];
        return Vec3{p.x * t.x, p.y, p.x * t.y};
    };
    // Enough for sides and caps together: a quad takes 6 vertices, and both caps fit in the one
    // row that the sides leave over. A cylinder of 8 segments reserves 96 and uses 48 + 36 = 84.
    m.vertices.reserve(profile.size() * static_cast<size_t>(segments) * 6);
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vec2 &p = profile[i], &q = profile[i + 1];
        for (int j = 0; j < segments; ++j) {
            Vec3 f[4];
            size_t n = 0;
            f[n++] = at(p, j);
            // A radius of 0 puts both points of that end on the axis, so one is left out and the
            // quad becomes a triangle. With both ends at 0 two points remain and addFace ignores
            // them.
            if (p.x > 0) f[n++] = at(p, j + 1);
            if (q.x > 0) f[n++] = at(q, j + 1);
            f[n++] = at(q, j);
            addFace(m, f, n, inside);
        }
    }
    std::vector<Vec3> cap(static_cast<size_t>(segments));
    for (const Vec2* end : {&profile.front(), &profile.back()}) {
        if (end->x <= 0) continue;
        // The buffer is filled afresh for each end, since addFace may have reversed it.
        for (int j = 0; j < segments; ++j) cap[static_cast<size_t>(j)] = at(*end, j);
        addFace(m, cap.data(), cap.size(), inside);
    }
    return m;
}

// Gives steps + 1 points, both ends included, so steps must be above 0.
std::vector<Vec2> arc(float radius, float centreY, float fromDeg, float toDeg, int steps) {
    std::vector<Vec2> out;
    for (int i = 0; i <= steps; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(steps)) * kDegToRad;
        out.push_back({std::max(0.0f, radius * std::cos(a)), centreY + radius * std::sin(a)});
    }
    // The cosine of 90 degrees in floats is not exactly 0. Setting the pole to a true 0 lets lathe
    // close it with triangles and skip the cap, instead of adding a speck of a face.
    out.front().x = std::fabs(fromDeg) >= 90 ? 0 : out.front().x;
    out.back().x = std::fabs(toDeg) >= 90 ? 0 : out.back().x;
    return out;
}

}  // namespace

Mesh makeBox(const Vec3& size, float bevel) {
    Mesh m;
    float h[3] = {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
    // The bevel stays under the smallest half size so that the flat faces keep some width. A box
    // of 2 x 1 x 4 has a smallest half of 0.5, so a bevel of 1 is cut to 0.45.
    float b = std::clamp(bevel, 0.0f, std::min({h[0], h[1], h[2]}) * 0.9f);
    // Places three values by axis number, so one loop body serves x, y and z. The three axes must
    // differ, or a coordinate is left unset.
    auto point = [](int a0, float v0, int a1, float v1, int a2, float v2) {
        float c[3];
        c[a0] = v0;
        c[a1] = v1;
        c[a2] = v2;
        return Vec3{c[0], c[1], c[2]};
    };
    // Goes round the rectangle corner by corner, the cyclic order addFace needs.
    const int signs[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int a = 0; a < 3; ++a) {
        int u = (a + 1) % 3, v = (a + 2) % 3;
        for (int s : {-1, 1}) {
            Vec3 f[4];
            size_t n = 0;
            for (const auto& sg : signs) f[n++] = point(a, s * h[a], u, sg[0] * (h[u] - b), v, sg[1] * (h[v] - b));
            addFace(m, f, n, {});
        }
    }
    // Without a bevel the six faces already meet at the edges. With one, 12 edge strips and 8
    // corner triangles fill the gaps, 44 triangles in all.
    if (b <= 0) return m;
    for (int a = 0; a < 3; ++a) {
        int a1 = (a + 1) % 3, t = (a + 2) % 3;  // the edge runs along t
        for (int s0 : {-1, 1})
            for (int s1 : {-1, 1}) {
                addFace(m,
                        {point(a, s0 * h[a], a1, s1 * (h[a1] - b), t, h[t] - b),
                         point(a, s0 * h[a], a1, s1 * (h[a1] - b), t, -(h[t] - b)),
                         point(a, s0 * (h[a] - b), a1, s1 * h[a1], t, -(h[t] - b)),
                         point(a, s0 * (h[a] - b), a1, s1 * h[a1], t, h[t] - b)},
                        {});
            }
    }
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            for (int sz : {-1, 1}) {
                // The three points are the nearest corners of the faces along x, y and z, so the
                // triangle shares its vertices' positions with the edge strips.
                Vec3 px{sx * h[0], sy * (h[1] - b), sz * (h[2] - b)};
                Vec3 py{sx * (h[0] - b), sy * h[1], sz * (h[2] - b)};
                Vec3 pz{sx * (h[0] - b), sy * (h[1] - b), sz * h[2]};
                addFace(m, {px, py, pz}, {});
            }
    return m;
}

Mesh makeCylinder(float radius, float height, int segments) {
    return lathe({{radius, -height * 0.5f}, {radius, height * 0.5f}}, segments);
}

// The base sits at y = 0 and the tip at `height`, unlike the cylinder, which is centred on the
// origin.
Mesh makeCone(float radius, float height, int segments) { return lathe({{radius, 0}, {0, height}}, segments); }

Mesh makeSphere(float radius, int rings, int segments) {
    return lathe(arc(radius, 0, -90, 90, std::max(rings, 2)), segments);
}

Mesh makeCapsule(float radius, float height, int segments) {
    // Height counts the round ends: radius 0.5 and height 2 leave half = 0.5, so the arcs are
    // centred at y = -0.5 and 0.5 and the ends reach -1 and 1. A height below twice the radius
    // gives a ball of that radius.
    float half = std::max(0.0f, height * 0.5f - radius);
    int steps = std::max(2, segments / 4);
    std::vector<Vec2> p = arc(radius, -half, -90, 0, steps);
    std::vector<Vec2> top = arc(radius, half, 0, 90, steps);
    // Both arcs then hold the same equator point, and keeping it twice would add a band of faces
    // without area.
    if (half <= 0) top.erase(top.begin());  // a ball: no straight part
    p.insert(p.end(), top.begin(), top.end());
    return lathe(p, segments);
}

Mesh makePlane(float sizeX, float sizeZ) {
    Mesh m;
    float x = sizeX * 0.5f, z = sizeZ * 0.5f;
    // The point below makes the face look up. It has one side only, so the mesh pass culls it from
    // beneath.
    addFace(m, {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}}, {0, -1, 0});
    return m;
}

Mesh makeTorus(float ringRadius, float tubeRadius, int segments, int sides) {
    Mesh m;
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    // Ring in the y-z plane, round the x axis.
    auto at = [&](int i, int j) {
        float a = 2 * kPi * float(i % segments) / float(segments);
        float b = 2 * kPi * float(j % sides) / float(sides);
        float r = ringRadius + tubeRadius * std::cos(b);
        return Vec3{tubeRadius * std::sin(b), r * std::cos(a), r * std::sin(a)};
    };
    for (int i = 0; i < segments; ++i) {
        float mid = 2 * kPi * (float(i) + 0.5f) / float(segments);
        // A ring has no single inside point that suits all its faces, so each segment uses the
        // middle of its own stretch of tube.
        Vec3 tubeCentre{0, ringRadius * std::cos(mid), ringRadius * std::sin(mid)};
        for (int j = 0; j < sides; ++j) addFace(m, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, tubeCentre);
    }
    return m;
}

}  // namespace fd
