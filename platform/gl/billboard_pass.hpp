// Particles (camera-facing quads) and skid marks (ground strips), built on
// the CPU each frame into one streaming buffer and drawn blended.
#pragma once
#include <GL/glew.h>

#include <string>
#include <vector>

#include "platform/gl/camera_view.hpp"
#include "platform/gl/program.hpp"

namespace fd::gl {

struct ColoredVertex {
    Vec3 position;
    Color color;
    Vec2 uv;
};

// Appends the two triangles of each particle facing a camera with the
// given right and up axes.
void appendParticleQuads(const ParticleEmitter& e, const Vec3& right, const Vec3& up, std::vector<ColoredVertex>& out);
void appendSkidQuads(const SkidMarks& s, std::vector<ColoredVertex>& out);

class BillboardPass {
public:
    BillboardPass() = default;
    ~BillboardPass();
    BillboardPass(const BillboardPass&) = delete;
    BillboardPass& operator=(const BillboardPass&) = delete;

    bool init(std::string& error);
    // Returns the number of draw calls made.
    int draw(Scene& scene, const CameraView& v);

private:
    void flush(const std::vector<ColoredVertex>& verts);
    Program program_;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<ColoredVertex> verts_;
};

}  // namespace fd::gl
