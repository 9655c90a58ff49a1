// Small helpers for building content from the render primitives: shared
// meshes, materials by colour and mesh-rendered parts of a hierarchy.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "platform/render.hpp"

namespace fd::kit {

using MeshPtr = std::shared_ptr<const Mesh>;
using MatPtr = std::shared_ptr<Material>;

inline MeshPtr share(Mesh m) { return std::make_shared<const Mesh>(std::move(m)); }

// A child object at a local position and rotation drawing `mesh`.
Object& part(Scene& s, Object& parent, std::string name, const MeshPtr& mesh, std::vector<MatPtr> mats,
             const Vec3& pos = {}, const Vec3& euler = {});
// An empty child object at a local position and rotation.
Object& node(Scene& s, Object& parent, std::string name, const Vec3& pos = {}, const Vec3& euler = {});

// Appends `piece` into the last material slot of `into` (no new slot).
inline void merge(Mesh& into, const Mesh& piece, const Vec3& offset = {}, const Quat& rot = {}) {
    into.append(piece, offset, rot, !into.submeshes.empty());
}

}  // namespace fd::kit
