// Navigation: a navigation mesh built from the scene's ground and agents
// that drive their objects over it (the police car).
//
// Ground is described by `NavSurface` components: boxes and triangles in
// the object's own frame. Walkable surfaces give the mesh its floor (their
// tops, as far as they are flat enough to drive on); surfaces that are not
// walkable are obstacles, carved out of the floor with the agent's radius
// around them. The mesh is built when the scene starts, or at the first
// agent use, and again after a surface changes.
//
// Agents move in scaled time (a paused game stops them), each frame after
// the components' frame updates.
#pragma once
#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/scene.hpp"

namespace fd {

class NavSurface : public Component {
public:
    struct Box {
        Vec3 center;
        Vec3 size;
    };
    explicit NavSurface(bool walkable = true) : walkable_(walkable) {}

    bool walkable() const { return walkable_; }
    void setWalkable(bool on);
    // Local to the object; its transform (position, rotation, scale) places
    // them in the world when the mesh is built.
    void addBox(const Vec3& center, const Vec3& size);
    // Triangles count whichever way they are wound.
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    void clear();
    const std::vector<Box>& boxes() const { return boxes_; }
    const std::vector<Vec3>& triangles() const { return triangles_; }  // three corners each

    void onCreated() override;
    void onRemoved() override;
    void onEnabled() override;
    void onDisabled() override;

private:
    void changed();
    bool walkable_;
    std::vector<Box> boxes_;
    std::vector<Vec3> triangles_;
};

struct NavMeshSettings {
    float cellSize = 0.3f;     // across, world units
    float cellHeight = 0.2f;   // up
    float agentRadius = 0.5f;  // kept from obstacles and edges
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45;  // degrees
    // Cells along the longer side at most; a larger world gets coarser cells.
    int maxCellsPerSide = 2048;
    // How far from a point the mesh is looked for (half sizes of a box).
    Vec3 searchExtent{2, 4, 2};
};

class NavAgent;

class NavMeshSystem : public SceneSystem {
public:
    explicit NavMeshSystem(Scene& scene);
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    // New settings take effect with the next build.
    void setSettings(const NavMeshSettings& s);
    const NavMeshSettings& settings() const;

    // Builds from every live NavSurface of the scene now. False when there
    // is no walkable ground (a log line says why); agents then stay put.
    bool build();
    // Builds if a surface changed since the last build (or none was made).
    bool ensureBuilt();
    bool hasMesh() const;
    int polygonCount() const;
    // Bumped by every build, so agents know to find their place again.
    int generation() const;

    // The nearest point of the mesh within the search extent.
    bool nearestPoint(const Vec3& p, Vec3& out) const;
    // The corners of the shortest way from `from` to `to` (both ends
    // included); false when either end is off the mesh. `partial` tells that
    // `to` cannot be reached and the way ends at the nearest reachable point.
    bool findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, bool* partial = nullptr) const;

    void sceneStarted() override;
    void frameUpdate(float dt) override;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

struct NavAgentState;

class NavAgent : public Component {
public:
    NavAgent();
    ~NavAgent() override;

    float speed() const { return speed_; }  // units per second
    void setSpeed(float v);
    float acceleration() const { return acceleration_; }
    void setAcceleration(float a);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void setAngularSpeed(float w);
    // The agent halts this far from its destination.
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float d);
    // Height of the object's origin above the mesh.
    float baseOffset() const { return baseOffset_; }
    void setBaseOffset(float h);
    // Turn the object toward where it drives.
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool on) { updateRotation_ = on; }

    // Plans the way to `target` from where the agent stands. False (and the
    // old way kept) when the agent is disabled or off the mesh, the target
    // is not a number (logged) or no mesh is near it.
    bool setDestination(const Vec3& target);
    Vec3 destination() const;
    // Drops the way and halts at once.
    void stop();
    // Puts the agent on the mesh point nearest `pos` and drops its way.
    // False, and the agent left where it was, when `pos` is not a number or
    // off the mesh (both logged).
    bool warp(const Vec3& pos);

    bool hasPath() const;
    bool pathPartial() const;
    // Along the way from where the agent stands; 0 without a way.
    float remainingDistance() const;
    Vec3 velocity() const;
    bool isOnNavMesh() const;
    // The corners still ahead, the last being the destination.
    std::vector<Vec3> corners() const;

    void onCreated() override;
    void onRemoved() override;
    void onDisabled() override;

    // One frame of driving; the NavMeshSystem calls it.
    void advance(float dt);

private:
    bool place(const Vec3& at, bool logMiss);
    bool plan();
    void writePose(const Vec3& from, float dt);

    float speed_ = 3.5f;
    float acceleration_ = 8;
    float angularSpeed_ = 120;
    float stoppingDistance_ = 0;
    float baseOffset_ = 0;
    bool updateRotation_ = true;
    std::unique_ptr<NavAgentState> st_;
};

}  // namespace fd
