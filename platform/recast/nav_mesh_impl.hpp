// Inside of the navigation mesh: the Detour mesh and query, the geometry
// gathered for a build, and what an agent keeps between frames. Only the
// files of this folder see it.
#pragma once
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <string>
#include <vector>

#include "platform/navigation.hpp"

namespace fd {

// World-space input of one build.
struct NavGeometry {
    std::vector<float> verts;          // x, y, z
    std::vector<int> tris;             // three vertex indexes each
    std::vector<unsigned char> areas;  // walkable or not, per triangle
    struct Obstacle {
        std::vector<float> outline;  // convex, x, y, z per corner (y unused)
        float bottom, top;
    };
    std::vector<Obstacle> obstacles;
    bool hasWalkable() const;
};

// Recast and Detour from geometry to a ready mesh; nullptr with `error`
// set when nothing can be built.
dtNavMesh* buildNavMesh(const NavGeometry& geo, const NavMeshSettings& s, std::string& error);

struct NavMeshSystem::Impl {
    explicit Impl(Scene& sc);
    ~Impl();
    void release();
    // Reads every live NavSurface of the scene, skipping (and logging) bad
    // pieces.
    NavGeometry gather() const;
    // The nearest polygon and point within the search extent.
    bool nearest(const Vec3& p, dtPolyRef& ref, Vec3& at) const;
    // The corners from `start` (on polygon `startRef`) toward `to`.
    bool path(dtPolyRef startRef, const Vec3& start, const Vec3& to, std::vector<Vec3>& corners, bool& partial) const;

    Scene& scene;
    NavMeshSettings settings;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    bool dirty = true;
    int generation = 0;
    std::vector<NavAgent*> agents;
};

struct NavAgentState {
    NavMeshSystem* system = nullptr;
    int generation = -1;      // of the mesh the place below belongs to
    dtPolyRef ref = 0;        // the polygon the agent stands on
    Vec3 pos{};               // its point on the mesh
    bool placed = false;
    bool offMeshLogged = false;
    bool hasPath = false;
    bool partial = false;
    Vec3 destination{};
    std::vector<Vec3> corners;  // still ahead
    float speed = 0;            // along the way
    Vec3 velocity{};
    bool written = false;
    Vec3 writtenPos{};
};

// Detour takes points as three floats.
struct F3 {
    float v[3];
    explicit F3(const Vec3& p) : v{p.x, p.y, p.z} {}
    F3() : v{0, 0, 0} {}
    Vec3 vec() const { return {v[0], v[1], v[2]}; }
};

// A log line naming the object and what went wrong.
void logNav(const Object& obj, const std::string& what);

}  // namespace fd
