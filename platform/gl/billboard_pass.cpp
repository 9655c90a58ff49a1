/*
 * Turns particles and skid marks into coloured triangles on the CPU and draws them blended. The
 * append functions only add vertices to the caller's list, so emitters and marks of one kind share
 * a single draw call. BillboardPass owns the shader program, the vertex array and one streaming
 * buffer: init must succeed before draw, which fills the vertex list and hands it to flush, once
 * for skids and once for particles.
 */
#include "platform/gl/billboard_pass.hpp"

#include <cstddef>

#include "platform/gl/shader_sources.hpp"

namespace fd::gl {
namespace {

// Corners must go round the edge: triangles 0-1-2 and 0-2-3 then share the diagonal 0-2 and fill
// the quad without overlap.
void quad(std::vector<ColoredVertex>& out, const Vec3 c[4], const Color col[4]) {
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({c[i], col[i], uv[i]});
}

}  // namespace

void appendParticleQuads(const ParticleEmitter& e, const Vec3& right, const Vec3& up, std::vector<ColoredVertex>& out) {
    for (const Particle& p : e.particles()) {
        float h = e.sizeOf(p) * 0.5f;
        Color c = e.colorOf(p);
        // Particles too faint or too small to show cost no vertices.
        if (c.a <= 0.003f || h <= 0) continue;
        Vec3 r = right * h, u = up * h;
        const Vec3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u};
        const Color cols[4] = {c, c, c, c};
        quad(out, corners, cols);
    }
}

void appendSkidQuads(const SkidMarks& s, std::vector<ColoredVertex>& out) {
    const Vec2 mid{0.5f, 0.5f};  // the round falloff stays at full strength
    for (const SkidMarks::Quad& q : s.quads()) {
        // Corners 0 and 1 take the first alpha, 2 and 3 the second, so a strip fades smoothly
        // along its length.
        Color a = s.color, b = s.color;
        a.a *= q.alpha[0];
        b.a *= q.alpha[1];
        const Color cols[4] = {a, a, b, b};
        for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({q.corners[i], cols[i], mid});
    }
}

BillboardPass::~BillboardPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool BillboardPass::init(std::string& error) {
    if (!program_.build(shaders::kColoredVertex, shaders::kColoredFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The pointer calls record the buffer bound at this moment in the vertex array, so both must
    // be bound first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), (void*)offsetof(ColoredVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), (void*)offsetof(ColoredVertex, color));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), (void*)offsetof(ColoredVertex, uv));
    glBindVertexArray(0);
    return true;
}

void BillboardPass::flush(const std::vector<ColoredVertex>& verts) {
    // The array buffer binding is not part of the vertex array's state, so it is bound again
    // before uploading.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = verts.size() * sizeof(ColoredVertex);
    if (bytes > capacity_) {
        // Doubling leaves room to grow: a need of 6000 bytes reserves 12000, and later frames up
        // to that size reuse the storage.
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), verts.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size()));
}

int BillboardPass::draw(Scene& scene, const CameraView& v) {
    int calls = 0;
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Depth is tested but not written: solid geometry still hides the quads, while overlapping
    // quads blend instead of cutting each other out.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProj"), 1, GL_FALSE, v.viewProjection.m);
    glBindVertexArray(vao_);

    verts_.clear();
    // Skids go first so that particles blend over them.
    for (SkidMarks* s : scene.findComponents<SkidMarks>())
        if (s->enabled()) appendSkidQuads(*s, verts_);
    if (!verts_.empty()) flush(verts_), ++calls;

    verts_.clear();
    Vec3 right = v.rotation * Vec3{1, 0, 0}, up = v.rotation * Vec3{0, 1, 0};
    for (ParticleEmitter* e : scene.findComponents<ParticleEmitter>())
        if (e->enabled()) appendParticleQuads(*e, right, up, verts_);
    if (!verts_.empty()) flush(verts_), ++calls;

    // Blending and depth writes are restored for later passes; culling stays off and the depth
    // test on.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return calls;
}

}  // namespace fd::gl
