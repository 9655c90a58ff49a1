/*
 * Turns a scene's ground surfaces into world-space triangles and obstacle outlines, has a mesh
 * built from them, and answers nearest-point and path queries on it. Changes of settings or ground
 * only set a dirty flag; the rebuild comes through ensureBuilt, at scene start or in a running
 * frame with agents. The point and path queries never build, they use whatever mesh is there. Mesh
 * and query are made and released together, and a generation number lets holders of polygon
 * references notice that theirs are old.
 */
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/recast/nav_mesh_impl.hpp"

namespace fd {

namespace {

// Limits both the polygons and the corners of one path. A longer route is cut and so reported as
// partial.
constexpr int kMaxPathPolys = 256;

bool finite(const Vec3& v) { return v.finite(); }

// Convex outline of points seen from above (x, z), counter-clockwise.
std::vector<Vec3> outlineFromAbove(std::vector<Vec3> pts) {
    // The hull sweep needs the points in order of x, then z.
    std::sort(pts.begin(), pts.end(), [](const Vec3& a, const Vec3& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    // Positive when o, a, b turn from x toward z: (0,0), (1,0), (1,1) gives 1. Zero means in line
    // or coinciding.
    auto turn = [](const Vec3& o, const Vec3& a, const Vec3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vec3> hull(2 * pts.size());
    size_t k = 0;
    // First chain, left to right. Points that turn the wrong way or not at all are dropped, which
    // also removes the doubled corners of an upright box seen from above.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Second chain, back to the first point. `t` keeps it from popping the finished first chain.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The second chain ends on the starting point again, so that repeat is cut off. The four
    // corners of a square give exactly four points.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// Adds one triangle in world space; `up` tells which way its face must look
// for its normal test (boxes: away from their middle; free triangles: either).
void addTriangle(NavGeometry& g, Vec3 a, Vec3 b, Vec3 c, bool walkable, float minUp, const Vec3* middle) {
    Vec3 n = cross(b - a, c - a);
    // A normal pointing toward the middle means the face is wound inward; swapping two corners and
    // negating n keeps both in step.
    if (middle && dot(n, (a + b + c) / 3.0f - *middle) < 0) {
        std::swap(b, c);
        n = -n;
    }
    const float len = n.length();
    // The cosine of the slope. It keeps its sign for boxes, so an underside is never walkable. A
    // 30 degree slope gives 0.87, which passes a 45 degree limit of 0.71.
    const float up = middle ? n.y / len : std::fabs(n.y) / len;
    // Vertices are not shared between triangles, so the new indexes are simply the next three.
    const int base = static_cast<int>(g.verts.size() / 3);
    for (const Vec3& v : {a, b, c}) g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
    g.tris.insert(g.tris.end(), {base, base + 1, base + 2});
    // One entry per triangle, in the order of `tris`; unwalkable ones stay in as solid matter.
    g.areas.push_back(walkable && up > minUp ? RC_WALKABLE_AREA : RC_NULL_AREA);
}

}  // namespace

void logNav(const Object& obj, const std::string& what) { logLine("navigation: \"" + obj.name() + "\": " + what); }

NavMeshSystem::Impl::Impl(Scene& sc) : scene(sc) {}
NavMeshSystem::Impl::~Impl() { release(); }

// The query points into the mesh and goes first. Nulling both makes a second call harmless and
// hasMesh false.
void NavMeshSystem::Impl::release() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
}

NavGeometry NavMeshSystem::Impl::gather() const {
    NavGeometry g;
    const float minUp = std::cos(settings.agentMaxSlope * kDegToRad);
    for (NavSurface* surf : scene.findComponents<NavSurface>()) {
        if (!surf->live()) continue;
        const Object& o = surf->object();
        for (const NavSurface::Box& box : surf->boxes()) {
            const Vec3 half = box.size * 0.5f;
            // Written as a negated comparison so that zero and negative sizes both fail.
            if (!finite(box.center) || !finite(box.size) || !(half.x > 1e-4f && half.y > 1e-4f && half.z > 1e-4f)) {
                logNav(o, "a ground box without size or not a number is left out");
                continue;
            }
            Vec3 c[8];
            // Each bit of i picks a side: 5 is +x, -y, +z. Transforming the corners one by one
            // keeps turned boxes right.
            for (int i = 0; i < 8; ++i)
                c[i] = o.transformPoint(box.center + Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                          i & 4 ? half.z : -half.z});
            const Vec3 middle = o.transformPoint(box.center);
            // Checked again because the object's transform can spoil good local numbers.
            if (!std::all_of(c, c + 8, finite) || !finite(middle)) {
                logNav(o, "a ground box that is not a number in the world is left out");
                continue;
            }
            // The six faces as corner quads (bit 0: x, bit 1: y, bit 2: z).
            static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                            {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
            // Corners run round each face, so the diagonal from the first to the third splits it.
            // Their winding is mixed; addTriangle turns them outward by `middle`.
            for (const auto& f : faces) {
                addTriangle(g, c[f[0]], c[f[1]], c[f[2]], surf->walkable(), minUp, &middle);
                addTriangle(g, c[f[0]], c[f[2]], c[f[3]], surf->walkable(), minUp, &middle);
            }
            if (!surf->walkable()) {
                NavGeometry::Obstacle ob;
                ob.bottom = c[0].y;
                ob.top = c[0].y;
                for (const Vec3& p : c) {
                    ob.bottom = std::min(ob.bottom, p.y);
                    ob.top = std::max(ob.top, p.y);
                }
                // Ground slightly below the box is cut as well: a bottom at 0.3 with a climb of
                // 0.4 reaches down to -0.1 and catches ground at 0.
                ob.bottom -= settings.agentMaxClimb;
                for (const Vec3& p : outlineFromAbove({c, c + 8})) ob.outline.insert(ob.outline.end(), {p.x, p.y, p.z});
                g.obstacles.push_back(std::move(ob));
            }
        }
        const auto& t = surf->triangles();
        // Three points make a triangle; one or two left over at the end are ignored.
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vec3 a = o.transformPoint(t[i]), b = o.transformPoint(t[i + 1]), c = o.transformPoint(t[i + 2]);
            // The cross product's length is twice the area. Dropping tiny ones here keeps
            // addTriangle from dividing by zero.
            if (!finite(a) || !finite(b) || !finite(c) || cross(b - a, c - a).length() < 1e-8f) {
                logNav(o, "a ground triangle without area or not a number is left out");
                continue;
            }
            addTriangle(g, a, b, c, surf->walkable(), minUp, nullptr);
        }
    }
    return g;
}

bool NavMeshSystem::Impl::nearest(const Vec3& p, dtPolyRef& ref, Vec3& at) const {
    if (!query || !p.finite()) return false;
    const F3 c(p), ext(settings.searchExtent);
    F3 pt;
    ref = 0;
    // The search can succeed without finding a polygon, so the reference is tested too. `at` is
    // left alone on failure.
    if (dtStatusFailed(query->findNearestPoly(c.v, ext.v, &filter, &ref, pt.v)) || !ref) return false;
    at = pt.vec();
    return true;
}

// `start` must lie on `startRef`, as nearest returns them. On failure `corners` is empty.
bool NavMeshSystem::Impl::path(dtPolyRef startRef, const Vec3& start, const Vec3& to, std::vector<Vec3>& corners,
                               bool& partial) const {
    corners.clear();
    partial = false;
    dtPolyRef endRef = 0;
    Vec3 end;
    if (!startRef || !nearest(to, endRef, end)) return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const F3 s(start);
    F3 e(end);
    // The polygon count decides, not the status: for a goal out of reach Detour still returns the
    // way to the closest polygon it found.
    query->findPath(startRef, endRef, s.v, e.v, &filter, polys, &npolys, kMaxPathPolys);
    if (npolys == 0) return false;
    if (polys[npolys - 1] != endRef) {
        // Not reachable: the way ends at the nearest point that is.
        partial = true;
        F3 closest;
        query->closestPointOnPoly(polys[npolys - 1], e.v, closest.v, nullptr);
        e = closest;
    }
    float straight[3 * kMaxPathPolys];
    int ns = 0;
    // Pulls the polygon corridor tight into corners, the first being the start itself.
    query->findStraightPath(s.v, e.v, polys, npolys, straight, nullptr, nullptr, &ns, kMaxPathPolys);
    for (int i = 0; i < ns; ++i) corners.push_back({straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]});
    return !corners.empty();
}

// --- the system -----------------------------------------------------------------

NavMeshSystem::NavMeshSystem(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
// Defined here because destroying impl_ needs the complete Impl.
NavMeshSystem::~NavMeshSystem() = default;

// The old mesh keeps answering until the next ensureBuilt, though a new search extent applies at
// once.
void NavMeshSystem::setSettings(const NavMeshSettings& s) {
    impl_->settings = s;
    impl_->dirty = true;
}

const NavMeshSettings& NavMeshSystem::settings() const { return impl_->settings; }

bool NavMeshSystem::build() {
    Impl& m = *impl_;
    m.release();
    // Cleared before the attempt, so a failed build is not repeated every frame but waits for the
    // next change.
    m.dirty = false;
    // Counts failed builds too, since the old mesh and its polygon references are gone either way.
    ++m.generation;
    std::string error;
    m.mesh = buildNavMesh(m.gather(), m.settings, error);
    if (!m.mesh) {
        logLine("navigation: no navigation mesh in scene \"" + m.scene.name() + "\": " + error);
        return false;
    }
    m.query = dtAllocNavMeshQuery();
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, 2048))) {
        logLine("navigation: no navigation mesh in scene \"" + m.scene.name() + "\": the path search did not start");
        // A mesh without a query is of no use, so both go.
        m.release();
        return false;
    }
    return true;
}

bool NavMeshSystem::ensureBuilt() {
    if (impl_->dirty) build();
    return hasMesh();
}

// Tests the query because it exists only when the mesh was built as well.
bool NavMeshSystem::hasMesh() const { return impl_->query != nullptr; }

int NavMeshSystem::polygonCount() const {
    if (!impl_->mesh) return 0;
    int n = 0;
    const dtNavMesh& mesh = *impl_->mesh;
    // Unused tile slots have no header and are skipped.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) n += tile->header->polyCount;
    return n;
}

int NavMeshSystem::generation() const { return impl_->generation; }

bool NavMeshSystem::nearestPoint(const Vec3& p, Vec3& out) const {
    dtPolyRef ref = 0;
    return impl_->nearest(p, ref, out);
}

// Both ends are snapped to the mesh first. `partial` may be null; it reads false when no start was
// found.
bool NavMeshSystem::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, bool* partial) const {
    dtPolyRef ref = 0;
    Vec3 start;
    bool part = false;
    corners.clear();
    const bool ok = impl_->nearest(from, ref, start) && impl_->path(ref, start, to, corners, part);
    if (partial) *partial = part;
    return ok;
}

// Building now spares the first frame with agents the wait.
void NavMeshSystem::sceneStarted() { ensureBuilt(); }

void NavMeshSystem::frameUpdate(float) {
    // Scaled time: the paused game holds its agents.
    const float dt = impl_->scene.runtime().time().scaledDelta();
    // Without agents or running time, even a dirty mesh is left for later.
    if (dt <= 0 || impl_->agents.empty()) return;
    ensureBuilt();
    // A copy, because advancing an agent may change the list. Each pointer is looked up in the
    // current list before it is used, so agents that have left are skipped.
    const std::vector<NavAgent*> list = impl_->agents;
    for (NavAgent* a : list)
        if (std::find(impl_->agents.begin(), impl_->agents.end(), a) != impl_->agents.end() && a->live()) a->advance(dt);
}

}  // namespace fd
