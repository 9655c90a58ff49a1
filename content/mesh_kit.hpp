// Small helpers for building content from the render primitives: shared
// meshes, meshes kept in the runtime's asset cache, materials by colour and
// mesh-rendered parts of a hierarchy.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset_cache.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/render.hpp"

namespace fd::kit {

using MeshPtr = std::shared_ptr<const Mesh>;
using MatPtr = std::shared_ptr<Material>;

inline MeshPtr share(Mesh m) { return std::make_shared<const Mesh>(std::move(m)); }

// The thing `make()` builds for `key` (every input of `make` must be in the
// key), from the runtime's asset cache: built on first use, reused by later
// builds and reloads.
template <class T, class F>
std::shared_ptr<const T> cached(Scene& s, const AssetKey& key, F&& make) {
    return s.runtime().assets().get<T>(key, std::forward<F>(make));
}
template <class F>
MeshPtr cachedMesh(Scene& s, const AssetKey& key, F&& make) {
    return cached<Mesh>(s, key, std::forward<F>(make));
}
// A struct of nothing but meshes built together (a track's scenery), from
// the asset cache like cachedMesh. Like a single mesh it is never built in
// a run without presentation: every mesh of the struct is then empty.
template <class Set, class F>
std::shared_ptr<const Set> cachedMeshes(Scene& s, const AssetKey& key, F&& make) {
    if (!s.runtime().assets().presenting()) {
        static const std::shared_ptr<const Set> empty = std::make_shared<const Set>();
        return empty;
    }
    return cached<Set>(s, key, std::forward<F>(make));
}
// One mesh of a cached set of meshes; it keeps the whole set alive.
template <class Set>
MeshPtr piece(const std::shared_ptr<const Set>& set, const Mesh& m) {
    return MeshPtr(set, &m);
}
// A box (see makeBox) from the asset cache.
MeshPtr box(Scene& s, const Vec3& size, float bevel = 0);

// A child object at a local position and rotation drawing `mesh`.
Object& part(Scene& s, Object& parent, std::string name, const MeshPtr& mesh, std::vector<MatPtr> mats,
             const Vec3& pos = {}, const Vec3& euler = {});
// An empty child object at a local position and rotation.
Object& node(Scene& s, Object& parent, std::string name, const Vec3& pos = {}, const Vec3& euler = {});

// One mesh with a material slot per piece, in order (room made at once).
Mesh slots(std::initializer_list<const Mesh*> pieces);

// The triangles of `m` (one slot) whose face normal `keep` accepts: for
// scenery pieces that are only ever seen from one side.
template <class Keep>
Mesh facesWhere(const Mesh& m, Keep keep) {
    Mesh out;
    for (size_t t = 0; t + 2 < m.vertices.size(); t += 3)
        if (keep(m.vertices[t].normal)) out.addTriangle(m.vertices[t].position, m.vertices[t + 1].position, m.vertices[t + 2].position);
    return out;
}

// Appends `piece` into the last material slot of `into` (no new slot).
inline void merge(Mesh& into, const Mesh& piece, const Vec3& offset = {}, const Quat& rot = {}) {
    into.append(piece, offset, rot, !into.submeshes.empty());
}

}  // namespace fd::kit
