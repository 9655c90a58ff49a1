#include "engine/object.hpp"
#include "platform/recast/nav_mesh_impl.hpp"

namespace fd {

// Any change of the ground asks for a new mesh at the next use.
void NavSurface::changed() { scene().system<NavMeshSystem>().impl().dirty = true; }

void NavSurface::setWalkable(bool on) {
    walkable_ = on;
    changed();
}

void NavSurface::addBox(const Vec3& center, const Vec3& size) {
    boxes_.push_back({center, size});
    changed();
}

void NavSurface::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    triangles_.insert(triangles_.end(), {a, b, c});
    changed();
}

void NavSurface::clear() {
    boxes_.clear();
    triangles_.clear();
    changed();
}

void NavSurface::onCreated() { changed(); }
void NavSurface::onRemoved() {
    // The scene may be going away: no new mesh system for that.
    if (auto* sys = scene().findSystem<NavMeshSystem>()) sys->impl().dirty = true;
}
void NavSurface::onEnabled() { changed(); }
void NavSurface::onDisabled() { changed(); }

}  // namespace fd
