// The UI draw list becomes as few texture batches as its order allows.
#include <gtest/gtest.h>

#include "platform/gl/ui_pass.hpp"

namespace fd::gl {
namespace {

UiQuad quad(int texture, float alpha = 1) { return UiQuad::rect(0, 0, 10, 10, {1, 1, 1, alpha}, texture); }

TEST(RenderUiBatches, OnlyTextureChangesStartANewBatch) {
    struct Case {
        const char* name;
        std::vector<int> textures;
        std::vector<int> batchTextures;
    };
    const Case cases[] = {
        {"solid only", {kUiSolid, kUiSolid}, {kUiSolid}},
        {"solid then text", {kUiSolid, kUiFontAtlas, kUiFontAtlas}, {kUiFontAtlas}},
        {"text, solid, text", {kUiFontAtlas, kUiSolid, kUiFontAtlas}, {kUiFontAtlas}},
        {"text, sprite, text", {kUiFontAtlas, 3, kUiFontAtlas}, {kUiFontAtlas, 3, kUiFontAtlas}},
        {"sprite, solid, sprite", {2, kUiSolid, 2, 4}, {2, 4}},
    };
    for (const Case& c : cases) {
        UiDrawList list;
        for (int t : c.textures) list.quads.push_back(quad(t));
        std::vector<UiGpuVertex> verts;
        std::vector<UiBatch> batches;
        buildUiBatches(list, verts, batches);
        ASSERT_EQ(batches.size(), c.batchTextures.size()) << c.name;
        size_t next = 0;
        for (size_t i = 0; i < batches.size(); ++i) {
            EXPECT_EQ(batches[i].texture, c.batchTextures[i]) << c.name;
            EXPECT_EQ(batches[i].first, next) << c.name;
            next += batches[i].count;
        }
        EXPECT_EQ(next, verts.size()) << c.name;
        EXPECT_EQ(verts.size(), c.textures.size() * 6) << c.name;
    }
}

TEST(RenderUiBatches, QuadsKeepTheirCornersModesAndOrder) {
    UiDrawList list;
    list.quads.push_back(UiQuad::rect(10, 20, 30, 60, {1, 0, 0, 1}));
    list.quads.push_back(UiQuad::rect(0, 0, 5, 5, {0, 0, 0, 0}));  // invisible: dropped
    list.quads.push_back(UiQuad::rect(1, 2, 3, 4, {0, 1, 0, 0.5f}, kUiFontAtlas, 0.25f, 0.5f, 0.75f, 1));
    std::vector<UiGpuVertex> v;
    std::vector<UiBatch> b;
    buildUiBatches(list, v, b);
    ASSERT_EQ(v.size(), 12u);
    // Triangles (0, 1, 2) and (0, 2, 3) of top-left, top-right, bottom-right, bottom-left.
    const float xs[6] = {10, 30, 30, 10, 30, 10}, ys[6] = {20, 20, 60, 20, 60, 60};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[size_t(i)].x, xs[i]);
        EXPECT_FLOAT_EQ(v[size_t(i)].y, ys[i]);
        EXPECT_FLOAT_EQ(v[size_t(i)].mode, 0);
    }
    EXPECT_FLOAT_EQ(v[6].mode, 1);
    EXPECT_FLOAT_EQ(v[6].u, 0.25f);
    EXPECT_FLOAT_EQ(v[8].v, 1);
    EXPECT_FLOAT_EQ(v[6].a, 0.5f);
}

}  // namespace
}  // namespace fd::gl
