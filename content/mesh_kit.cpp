/*
 * Places objects and gives them meshes: part builds on node and adds a renderer, while box shares
 * equal meshes through the asset cache.
 */
#include "content/mesh_kit.hpp"

namespace fd::kit {

Object& node(Scene& s, Object& parent, std::string name, const Vec3& pos, const Vec3& euler) {
    Object& o = s.create(std::move(name), &parent);
    o.setLocalPosition(pos);
    o.setLocalEuler(euler);
    return o;
}

MeshPtr box(Scene& s, const Vec3& size, float bevel) {
    // Size and bevel both shape the mesh, so both are in the key; without one, a box of other
    // measures could come back.
    return cachedMesh(s, AssetKey("box").add(size).add(bevel), [&] { return makeBox(size, bevel); });
}

Mesh slots(std::initializer_list<const Mesh*> pieces) {
    size_t n = 0;
    for (const Mesh* m : pieces) n += m->vertices.size();
    Mesh all;
    all.vertices.reserve(n);
    for (const Mesh* m : pieces) all.append(*m);
    return all;
}

Object& part(Scene& s, Object& parent, std::string name, const MeshPtr& mesh, std::vector<MatPtr> mats,
             const Vec3& pos, const Vec3& euler) {
    Object& o = node(s, parent, std::move(name), pos, euler);
    o.add<MeshRenderer>(mesh, std::move(mats));
    return o;
}

}  // namespace fd::kit
