/*
 * Builds materials and picks the one for each submesh of a renderer.
 */
#include "platform/render.hpp"

namespace fd {

std::shared_ptr<Material> Material::make(std::string name, Color c, std::string shader) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = c;
    m->shader = std::move(shader);
    return m;
}

// Submeshes beyond the list share the last material: with 2 materials, submesh 5 uses index 1. The
// empty check comes first because size() - 1 would wrap round.
const Material* MeshRenderer::materialFor(size_t submesh) const {
    if (materials.empty()) return nullptr;
    return materials[std::min(submesh, materials.size() - 1)].get();
}

}  // namespace fd
