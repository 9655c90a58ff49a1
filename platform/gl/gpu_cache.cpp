/*
 * Keeps GPU copies of meshes and textures, keyed by the address of the original. Each entry holds
 * a weak pointer, so the cache never keeps an original alive and can tell when an address has
 * passed to a new object. Lookups upload on first use; collect deletes the copies whose originals
 * have died. The GL context must be current for all of it, the destructor included.
 */
#include "platform/gl/gpu_cache.hpp"

#include <cstddef>
#include <utility>

namespace fd::gl {

// An id of 0 makes a new texture; otherwise the existing one gets new pixels and keeps its name,
// so the size may change too.
GLuint uploadTexture(GLuint id, int width, int height, const uint8_t* rgba, bool smooth) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint f = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

GpuCache::~GpuCache() {
    for (auto& [k, e] : meshes_) {
        glDeleteBuffers(1, &e.gpu.vbo);
        glDeleteVertexArrays(1, &e.gpu.vao);
    }
    for (auto& [k, e] : textures_) glDeleteTextures(1, &e.id);
    if (white_) glDeleteTextures(1, &white_);
}

// A mesh is uploaded once per object, so later changes to a living mesh are not picked up. The
// pointer must not be null. The returned reference holds until the entry is erased, by collect or
// by a new mesh at the same address.
const GpuMesh& GpuCache::mesh(const std::shared_ptr<const Mesh>& m) {
    auto it = meshes_.find(m.get());
    if (it != meshes_.end() && !it->second.source.expired()) return it->second.gpu;
    if (it != meshes_.end()) {  // the address was reused by a new mesh
        glDeleteBuffers(1, &it->second.gpu.vbo);
        glDeleteVertexArrays(1, &it->second.gpu.vao);
        meshes_.erase(it);
    }
    MeshEntry e;
    e.source = m;
    glGenVertexArrays(1, &e.gpu.vao);
    glGenBuffers(1, &e.gpu.vbo);
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    // Cutting gives its own vertex list, and the slots describe cells in that list, so the two
    // must be stored together.
    CellLayout cells = cutIntoCells(*m, kCullCellSize);
    e.gpu.slots = std::move(cells.slots);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cells.vertices.size() * sizeof(MeshVertex)), cells.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
    glBindVertexArray(0);
    return meshes_.emplace(m.get(), e).first->second.gpu;
}

GLuint GpuCache::texture(const std::shared_ptr<Texture>& t) {
    // Missing or short pixel data falls back to white, so the upload can't read past the end: a
    // 2x2 texture needs 16 bytes.
    if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() < size_t(t->width) * size_t(t->height) * 4)
        return white();
    TextureEntry& e = textures_[t.get()];
    // A new texture at a reused address may carry the same revision as the old one. Storing the
    // complement guarantees a mismatch: with revision 3 on both, ~3 differs from 3 and the upload
    // runs. A fresh entry has id 0 and uploads anyway.
    if (e.id && (e.source.expired() || e.revision != t->revision)) e.revision = ~t->revision;  // force an upload
    if (!e.id || e.revision != t->revision) {
        e.id = uploadTexture(e.id, t->width, t->height, t->rgba.data(), true);
        e.source = t;
        e.revision = t->revision;
    }
    return e.id;
}

GLuint GpuCache::white() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        white_ = uploadTexture(0, 1, 1, px, false);
    }
    return white_;
}

// Erasing returns the next iterator, so the loops step forward only when an entry is kept.
void GpuCache::collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteBuffers(1, &it->second.gpu.vbo);
            glDeleteVertexArrays(1, &it->second.gpu.vao);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace fd::gl
