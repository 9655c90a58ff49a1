// An agent on the navigation mesh: it plans the shortest way to its
// destination, speeds up and brakes along it, keeps to the mesh polygon by
// polygon, and turns its object toward where it drives.
#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "platform/recast/nav_mesh_impl.hpp"

namespace fd {

namespace {

constexpr int kMaxVisited = 32;

// Zero passes; the finite test is there for infinity, which the comparison alone would let
// through. On refusal the setters keep the old value.
bool accept(const NavAgent& a, float v, const char* what) {
    if (std::isfinite(v) && v >= 0) return true;
    logNav(a.object(), what);
    return false;
}

}  // namespace

NavAgent::NavAgent() : st_(std::make_unique<NavAgentState>()) {}
NavAgent::~NavAgent() = default;

void NavAgent::onCreated() {
    NavMeshSystem& sys = scene().system<NavMeshSystem>();
    st_->system = &sys;
    sys.impl().agents.push_back(this);
}

// The system's list holds plain pointers, so the agent takes itself out. Clearing the system
// pointer makes later calls to setDestination, warp and advance return early.
void NavAgent::onRemoved() {
    if (!st_->system) return;
    auto& list = st_->system->impl().agents;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    st_->system = nullptr;
}

void NavAgent::onDisabled() { stop(); }

void NavAgent::setSpeed(float v) {
    if (accept(*this, v, "an agent speed below zero or not a number is refused")) speed_ = v;
}
void NavAgent::setAcceleration(float a) {
    if (accept(*this, a, "an agent acceleration below zero or not a number is refused")) acceleration_ = a;
}
void NavAgent::setAngularSpeed(float w) {
    if (accept(*this, w, "an agent turning speed below zero or not a number is refused")) angularSpeed_ = w;
}
void NavAgent::setStoppingDistance(float d) {
    if (accept(*this, d, "a stopping distance below zero or not a number is refused")) stoppingDistance_ = d;
}
void NavAgent::setBaseOffset(float h) {
    if (std::isfinite(h))
        baseOffset_ = h;
    else
        logNav(object(), "a base offset that is not a number is refused");
}

// Binds the agent to the nearest mesh point and records the mesh generation, which lostPlace later
// compares. A miss is logged once until a placement succeeds; warp passes false because it logs
// its own message.
bool NavAgent::place(const Vec3& at, bool logMiss) {
    NavMeshSystem& sys = *st_->system;
    dtPolyRef ref = 0;
    Vec3 p;
    if (!sys.ensureBuilt() || !sys.impl().nearest(at, ref, p)) {
        if (logMiss && !st_->offMeshLogged) logNav(object(), "the agent is off the navigation mesh");
        st_->offMeshLogged = logMiss || st_->offMeshLogged;
        st_->placed = false;
        return false;
    }
    st_->ref = ref;
    st_->pos = p;
    st_->placed = true;
    st_->offMeshLogged = false;
    st_->generation = sys.generation();
    return true;
}

// Plans from the current place to the stored destination. The old corners stay untouched if the
// search fails. Success can still leave no path, when the only corner is where the agent already
// stands.
bool NavAgent::plan() {
    std::vector<Vec3> c;
    bool partial = false;
    if (!st_->system->impl().path(st_->ref, st_->pos, st_->destination, c, partial)) return false;
    if (!c.empty() && distance(c.front(), st_->pos) < 1e-4f) c.erase(c.begin());  // where it stands
    st_->corners = std::move(c);
    st_->partial = partial;
    st_->hasPath = !st_->corners.empty();
    return true;
}

namespace {
// Whether the agent must find its place again: a new mesh, or its object
// moved by someone else.
bool lostPlace(const NavAgentState& st, const Object& obj) {
    if (!st.placed || st.generation != st.system->generation()) return true;
    // The tolerance absorbs rounding: a shift of 0.0005 is ignored, one of 0.01 counts as a move
    // by other code. Before the first written pose there is nothing to compare.
    return st.written && distance(obj.position(), st.writtenPos) > 1e-3f;
}
}  // namespace

bool NavAgent::setDestination(const Vec3& target) {
    if (!target.finite()) {
        logNav(object(), "a destination that is not a number is refused");
        return false;
    }
    if (!st_->system || !live()) return false;
    // Comes before lostPlace, so that the generation compared there is the one after any build.
    st_->system->ensureBuilt();
    if (lostPlace(*st_, object()) && !place(object().position() - Vec3{0, baseOffset_, 0}, true)) return false;
    const Vec3 before = st_->destination;
    // plan reads the destination from the state, so it is set first and put back if no way is
    // found.
    st_->destination = target;
    if (plan()) return true;
    st_->destination = before;
    return false;
}

Vec3 NavAgent::destination() const { return st_->destination; }

void NavAgent::stop() {
    st_->hasPath = false;
    st_->partial = false;
    st_->corners.clear();
    st_->speed = 0;
    st_->velocity = {};
}

bool NavAgent::warp(const Vec3& pos) {
    if (!pos.finite()) {
        logNav(object(), "a warp to a place that is not a number is refused");
        return false;
    }
    if (!st_->system) return false;
    // A refused warp also clears the placement, so the next advance finds the place again from the
    // object's position, and replans if there is a path.
    if (!place(pos, false)) {
        logNav(object(), "a warp off the navigation mesh is refused");
        return false;
    }
    stop();
    writePose(st_->pos, 0);
    return true;
}

bool NavAgent::hasPath() const { return st_->hasPath; }
bool NavAgent::pathPartial() const { return st_->hasPath && st_->partial; }
Vec3 NavAgent::velocity() const { return st_->velocity; }
bool NavAgent::isOnNavMesh() const { return st_->system && st_->placed && st_->generation == st_->system->generation(); }
std::vector<Vec3> NavAgent::corners() const { return st_->hasPath ? st_->corners : std::vector<Vec3>{}; }

// Length of the way along the corners, not the straight line; for a partial path it ends at the
// last reachable corner.
float NavAgent::remainingDistance() const {
    if (!st_->hasPath) return 0;
    float d = 0;
    Vec3 at = st_->pos;
    for (const Vec3& c : st_->corners) {
        d += distance(at, c);
        at = c;
    }
    return d;
}

// One step of driving: regain the place if it was lost, choose a speed, walk the corners, then
// write the pose. dt must be above zero, as the velocity is divided by it.
void NavAgent::advance(float dt) {
    if (!st_->system) return;
    if (lostPlace(*st_, object())) {
        if (!place(object().position() - Vec3{0, baseOffset_, 0}, true)) return;
        // The corners were planned from the old place or on the old mesh, so they are made anew or
        // dropped.
        if (st_->hasPath && !plan()) stop();
    }
    if (!st_->hasPath) {
        st_->speed = 0;
        st_->velocity = {};
        return;
    }
    // Speed up toward the top speed; brake in time to halt at the stopping
    // distance.
    const float room = std::max(0.0f, remainingDistance() - stoppingDistance_);
    // From v² = 2as, the highest speed that can still brake to zero within the room left. With
    // acceleration 8 and room 0.25 that is 2, even if the top speed is 3.5.
    const float target = std::min(speed_, std::sqrt(2 * acceleration_ * room));
    // Speeding up is limited by the acceleration, while braking drops straight to the target,
    // which already follows the braking curve.
    st_->speed = st_->speed < target ? std::min(target, st_->speed + acceleration_ * dt) : target;
    float step = std::min(st_->speed * dt, room);

    // Along the corners, each leg kept on the mesh.
    const NavMeshSystem::Impl& m = st_->system->impl();
    const Vec3 from = st_->pos;
    // One step may pass several corners: with 0.5 to go and a corner 0.2 away, 0.3 is left for the
    // next leg. When the corner is out of reach, d exceeds step, so the division is by a positive
    // number.
    while (step > 1e-6f && !st_->corners.empty()) {
        const Vec3 corner = st_->corners.front();
        const float d = distance(st_->pos, corner);
        const bool reach = d <= step;
        const Vec3 to = reach ? corner : st_->pos + (corner - st_->pos) * (step / d);
        const F3 a(st_->pos), b(to);
        F3 result;
        dtPolyRef visited[kMaxVisited];
        int nvisited = 0;
        m.query->moveAlongSurface(st_->ref, a.v, b.v, &m.filter, result.v, visited, &nvisited, kMaxVisited);
        // The last visited polygon is the one the move ended in; the next move and the height
        // query must start from it.
        if (nvisited > 0) st_->ref = visited[nvisited - 1];
        Vec3 p = result.vec();
        float h = 0;
        // moveAlongSurface does not fit the result to the surface height, so y is looked up; if
        // that fails, the moved point keeps its own y.
        if (dtStatusSucceed(m.query->getPolyHeight(st_->ref, F3(p).v, &h))) p.y = h;
        st_->pos = p;
        if (reach) {
            st_->corners.erase(st_->corners.begin());
            step -= d;
        } else {
            step = 0;
        }
    }
    // Arrival drops the path, whereas halting at the stopping distance keeps it with the speed at
    // zero. The velocity set next still reports this last move; the following step without a path
    // clears it.
    if (st_->corners.empty()) stop();  // arrived
    else if (remainingDistance() <= stoppingDistance_ + 1e-4f) st_->speed = 0;
    st_->velocity = (st_->pos - from) / dt;
    writePose(from, dt);
}

void NavAgent::writePose(const Vec3& from, float dt) {
    Object& o = object();
    Vec3 dir = st_->pos - from;
    // Only the horizontal direction counts, so the object stays upright on slopes.
    dir.y = 0;
    if (updateRotation_ && dt > 0 && dir.length() > 1e-5f) {
        const Quat want = Quat::lookRotation(dir);
        const Quat cur = o.rotation();
        const float angle = angleBetween(cur, want);
        // The turn is capped per step: at angular speed 120 and dt 0.02 the cap is 2.4, so a turn
        // of 24 goes a tenth of the way. warp passes a dt of 0 and so keeps the heading.
        const float most = angularSpeed_ * dt;
        o.setRotation(angle <= most ? want : slerp(cur, want, most / angle));
    }
    o.setPosition(st_->pos + Vec3{0, baseOffset_, 0});
    // Read back rather than computed, so that rounding in the object's transform does not look
    // like a foreign move to lostPlace.
    st_->writtenPos = o.position();
    st_->written = true;
}

}  // namespace fd
