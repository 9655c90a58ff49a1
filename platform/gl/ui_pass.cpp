#include "platform/gl/ui_pass.hpp"

#include <cstddef>

#include "platform/gl/gpu_cache.hpp"
#include "platform/gl/shader_sources.hpp"

namespace fd::gl {

void buildUiBatches(const UiDrawList& list, std::vector<UiGpuVertex>& verts, std::vector<UiBatch>& batches) {
    verts.clear();
    batches.clear();
    for (const UiQuad& q : list.quads) {
        if (q.color.a <= 0) continue;
        bool solid = q.texture == kUiSolid;
        if (batches.empty() || (!solid && batches.back().texture != q.texture && batches.back().texture != kUiSolid)) {
            batches.push_back({q.texture, verts.size(), 0});
        } else if (!solid && batches.back().texture == kUiSolid) {
            batches.back().texture = q.texture;  // an all-solid batch takes the first texture it meets
        }
        float mode = solid ? 0.0f : (q.texture == kUiFontAtlas ? 1.0f : 2.0f);
        for (int i : {0, 1, 2, 0, 2, 3}) {
            const UiVertex& v = q.v[i];
            verts.push_back({v.x, v.y, v.u, v.v, q.color.r, q.color.g, q.color.b, q.color.a, mode});
        }
        batches.back().count += 6;
    }
}

UiPass::~UiPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (atlas_) glDeleteTextures(1, &atlas_);
    for (auto& [id, t] : sprites_) glDeleteTextures(1, &t.id);
}

bool UiPass::init(std::string& error) {
    if (!program_.build(shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiGpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(UiGpuVertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(UiGpuVertex, u));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(UiGpuVertex, r));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(UiGpuVertex, mode));
    glBindVertexArray(0);
    return true;
}

GLuint UiPass::textureFor(int id) {
    if (id == kUiFontAtlas) {
        const FontAtlas& fa = fontAtlas();
        if (fa.width > 0 && fa.height > 0 && fa.version != atlasVersion_) {
            if (!atlas_) glGenTextures(1, &atlas_);
            glBindTexture(GL_TEXTURE_2D, atlas_);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, fa.width, fa.height, 0, GL_RED, GL_UNSIGNED_BYTE, fa.pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            atlasVersion_ = fa.version;
        }
        return atlas_;
    }
    const UiSprite* s = uiSprite(id);
    if (!s || s->width <= 0 || s->height <= 0 || s->rgba.size() < size_t(s->width) * size_t(s->height) * 4) return 0;
    SpriteTexture& t = sprites_[id];
    if (t.version != s->version || !t.id) {
        t.id = uploadTexture(t.id, s->width, s->height, s->rgba.data(), true);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.version = s->version;
    }
    return t.id;
}

void UiPass::draw(const UiDrawList& list, int width, int height) {
    buildUiBatches(list, verts_, batches_);
    if (verts_.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.uniform("uScreen"), float(width), float(height));
    glUniform1i(program_.uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = verts_.size() * sizeof(UiGpuVertex);
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), verts_.data());
    for (const UiBatch& b : batches_) {
        if (b.texture != kUiSolid) glBindTexture(GL_TEXTURE_2D, textureFor(b.texture));
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace fd::gl
