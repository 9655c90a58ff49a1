/*
 * Turns the UI draw list into triangles and draws them over the current framebuffer. draw() has
 * buildUiBatches() group the quads by texture, uploads all vertices into one buffer and then draws
 * the batches in order, with the solid or the textured program. textureFor() supplies each
 * textured batch's image and uploads it again only when its version changes. init() must succeed
 * before the first draw().
 */
#include "platform/gl/ui_pass.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/gl/gpu_cache.hpp"
#include "platform/gl/shader_sources.hpp"

namespace fd::gl {

namespace {

struct Box {
    float x0, y0, x1, y1;
    // The comparisons are strict, so boxes that merely share an edge don't overlap and
    // neighbouring quads can still be batched together.
    bool overlaps(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
};

// Axis-aligned bounds of the four corners. For a rotated quad the box is larger than the shape,
// which can cost an extra batch but can't break the draw order.
Box boxOf(const UiQuad& q) {
    Box b{q.v[0].x, q.v[0].y, q.v[0].x, q.v[0].y};
    for (const UiVertex& v : q.v) {
        b.x0 = std::min(b.x0, v.x), b.y0 = std::min(b.y0, v.y);
        b.x1 = std::max(b.x1, v.x), b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

// A batch still being filled. The bounds give a cheap first test; the single boxes decide when the
// bounds overlap, since they may enclose empty space between quads.
struct OpenBatch {
    int texture;
    Box bounds;                   // of every quad in it
    std::vector<size_t> quads;    // indices into the draw list
    std::vector<Box> boxes;
};

}  // namespace

void buildUiBatches(const UiDrawList& list, std::vector<UiGpuVertex>& verts, std::vector<UiBatch>& batches) {
    verts.clear();
    batches.clear();
    // A quad joins the newest batch of its texture unless a quad of a later
    // batch overlaps it (then drawing it earlier would change the picture);
    // otherwise it opens a new batch at the end.
    std::vector<OpenBatch> open;
    for (size_t qi = 0; qi < list.quads.size(); ++qi) {
        const UiQuad& q = list.quads[qi];
        // An invisible quad is dropped before the search, so it doesn't block later quads from
        // joining a batch either.
        if (q.color.a <= 0) continue;
        const Box box = boxOf(q);
        // The value open.size() means no batch was found. Take solid A, then text B on top of it,
        // then solid C: if C is clear of B it joins A's batch, but if it overlaps B it opens a
        // third one.
        size_t join = open.size();
        for (size_t b = open.size(); b-- > 0;) {
            if (open[b].texture == q.texture) {
                join = b;
                break;
            }
            bool blocked = false;
            if (open[b].bounds.overlaps(box))
                for (const Box& other : open[b].boxes)
                    if (other.overlaps(box)) {
                        blocked = true;
                        break;
                    }
            // Joining anything older would put this quad underneath the one it overlaps, so the
            // search ends here.
            if (blocked) break;
        }
        if (join == open.size()) open.push_back({q.texture, box, {}, {}});
        OpenBatch& ob = open[join];
        ob.bounds = {std::min(ob.bounds.x0, box.x0), std::min(ob.bounds.y0, box.y0), std::max(ob.bounds.x1, box.x1),
                     std::max(ob.bounds.y1, box.y1)};
        ob.quads.push_back(qi);
        ob.boxes.push_back(box);
    }
    for (const OpenBatch& ob : open) {
        // The start is read before this batch's vertices are appended: after two quads in earlier
        // batches it is 12.
        batches.push_back({ob.texture, verts.size(), ob.quads.size() * 6});
        const float mode = ob.texture == kUiSolid ? 0.0f : (ob.texture == kUiFontAtlas ? 1.0f : 2.0f);
        for (size_t qi : ob.quads) {
            const UiQuad& q = list.quads[qi];
            // Two triangles that share the diagonal from corner 0 to corner 2, so the corners must
            // run round the quad in order.
            for (int i : {0, 1, 2, 0, 2, 3}) {
                const UiVertex& v = q.v[i];
                verts.push_back({v.x, v.y, v.u, v.v, q.color.r, q.color.g, q.color.b, q.color.a, mode});
            }
        }
    }
}

UiPass::~UiPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (atlas_) glDeleteTextures(1, &atlas_);
    for (auto& [id, t] : sprites_) glDeleteTextures(1, &t.id);
}

bool UiPass::init(std::string& error) {
    std::string solid = shaders::kUiFragment;
    // GLSL wants #version ahead of everything else, so the define goes in just after the first
    // line.
    solid.insert(solid.find('\n') + 1, "#define SOLID 1\n");
    if (!program_.build(shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    if (!solid_.build(shaders::kUiVertex, solid.c_str(), error)) return false;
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
            // Rows are tightly packed single bytes. With the default alignment of 4, a 5-pixel row
            // would be read as 8 bytes and the glyphs would shear.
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
    // Checking the byte count keeps the upload from reading past the end of the pixels. Texture 0
    // is returned when there is nothing usable.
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
    // Alpha has its own factors so that it adds up as coverage: 0.5 over an opaque pixel gives 0.5
    // + 1 * 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Program* p : {&program_, &solid_}) {
        p->use();
        glUniform2f(p->uniform("uScreen"), float(width), float(height));
        glUniform1i(p->uniform("uTex"), 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = verts_.size() * sizeof(UiGpuVertex);
    if (bytes > capacity_) {
        // Twice the need leaves room to grow: 10 quads take 2160 bytes and reserve 4320, so up to
        // 20 quads fit without a new allocation.
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), verts_.data());
    // Starts as null because the setup loop above left solid_ in use, whichever program the first
    // batch needs.
    const Program* current = nullptr;
    for (const UiBatch& b : batches_) {
        const Program* p = b.texture == kUiSolid ? &solid_ : &program_;
        if (p != current) p->use(), current = p;
        if (b.texture != kUiSolid) glBindTexture(GL_TEXTURE_2D, textureFor(b.texture));
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes must come back on, or the next depth clear would have no effect.
    glDepthMask(GL_TRUE);
}

}  // namespace fd::gl
