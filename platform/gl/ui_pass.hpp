// Draws the UI toolkit's draw list on top of the 3D frame in one blended 2D
// pass, in as few batches as the picture allows: a quad joins an earlier
// batch of its texture when nothing drawn in between overlaps it. Solid
// batches use a program that samples nothing (on the software renderer a
// texture lookup is most of a UI pixel's cost, and every batch costs a
// state change in every screen tile).
#pragma once
#include <GL/glew.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/program.hpp"
#include "platform/ui.hpp"

namespace fd::gl {

struct UiGpuVertex {
    float x, y, u, v;
    float r, g, b, a;
    float mode;
};

// A run of vertices drawn with one texture (the draw list's id; kUiSolid
// for untextured quads).
struct UiBatch {
    int texture = kUiSolid;
    size_t first = 0, count = 0;
};

// Turns quads into triangles and batches; overlapping quads keep their
// draw order.
void buildUiBatches(const UiDrawList& list, std::vector<UiGpuVertex>& verts, std::vector<UiBatch>& batches);

class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool init(std::string& error);
    void draw(const UiDrawList& list, int width, int height);

private:
    GLuint textureFor(int id);
    Program program_;  // font coverage and sprites
    Program solid_;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    GLuint atlas_ = 0;
    unsigned atlasVersion_ = ~0u;
    struct SpriteTexture {
        GLuint id = 0;
        unsigned version = ~0u;
    };
    std::unordered_map<int, SpriteTexture> sprites_;
    std::vector<UiGpuVertex> verts_;
    std::vector<UiBatch> batches_;
};

}  // namespace fd::gl
