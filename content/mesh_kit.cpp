#include "content/mesh_kit.hpp"

namespace fd::kit {

Object& node(Scene& s, Object& parent, std::string name, const Vec3& pos, const Vec3& euler) {
    Object& o = s.create(std::move(name), &parent);
    o.setLocalPosition(pos);
    o.setLocalEuler(euler);
    return o;
}

Object& part(Scene& s, Object& parent, std::string name, const MeshPtr& mesh, std::vector<MatPtr> mats,
             const Vec3& pos, const Vec3& euler) {
    Object& o = node(s, parent, std::move(name), pos, euler);
    o.add<MeshRenderer>(mesh, std::move(mats));
    return o;
}

}  // namespace fd::kit
