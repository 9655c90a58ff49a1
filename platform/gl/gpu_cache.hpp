// GPU copies of meshes and textures, made on first use and dropped when
// the scene lets go of the original.
#pragma once
#include <GL/glew.h>

#include <memory>
#include <unordered_map>

#include "platform/gl/mesh_cells.hpp"
#include "platform/render.hpp"

namespace fd::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0;
    std::vector<std::vector<MeshCell>> slots;  // per submesh, its cells in the buffer
};

// Meshes wider than this are cut into cells for view culling.
constexpr float kCullCellSize = 48;

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    const GpuMesh& mesh(const std::shared_ptr<const Mesh>& m);
    GLuint texture(const std::shared_ptr<Texture>& t);
    // A 1x1 white texture for untextured draws.
    GLuint white();
    // Frees copies whose originals are gone.
    void collect();

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> source;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> source;
        GLuint id = 0;
        uint64_t revision = 0;
    };
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    GLuint white_ = 0;
};

// Uploads RGBA pixels (rows from the top) into a new or existing texture.
GLuint uploadTexture(GLuint id, int width, int height, const uint8_t* rgba, bool smooth);

}  // namespace fd::gl
