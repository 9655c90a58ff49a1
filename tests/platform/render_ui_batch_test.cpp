// The UI draw list becomes as few texture batches as its overlaps allow,
// without changing what is drawn over what.
#include <gtest/gtest.h>

#include <map>

#include "platform/gl/ui_pass.hpp"

namespace fd::gl {
namespace {

// A 10 x 10 quad in column `slot` (slots never overlap; equal slots do).
UiQuad quad(int texture, int slot = 0, float alpha = 1) {
    const float x = float(slot) * 20;
    return UiQuad::rect(x, 0, x + 10, 10, {1, 1, 1, alpha}, texture);
}

TEST(RenderUiBatches, QuadsJoinAnEarlierBatchOnlyPastQuadsTheyDoNotOverlap) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> quads;  // texture, slot
        std::vector<int> batchTextures;
    };
    const Case cases[] = {
        {"solid only", {{kUiSolid, 0}, {kUiSolid, 1}}, {kUiSolid}},
        {"solid under text", {{kUiSolid, 0}, {kUiFontAtlas, 0}, {kUiFontAtlas, 0}}, {kUiSolid, kUiFontAtlas}},
        {"text, solid, text all stacked", {{kUiFontAtlas, 0}, {kUiSolid, 0}, {kUiFontAtlas, 0}},
         {kUiFontAtlas, kUiSolid, kUiFontAtlas}},
        {"two panels with their texts", {{kUiSolid, 0}, {kUiFontAtlas, 0}, {kUiSolid, 1}, {kUiFontAtlas, 1}},
         {kUiSolid, kUiFontAtlas}},
        {"a sprite between texts elsewhere", {{kUiFontAtlas, 0}, {3, 1}, {kUiFontAtlas, 2}}, {kUiFontAtlas, 3}},
        {"a sprite over a text, then text over the sprite", {{kUiFontAtlas, 0}, {3, 0}, {kUiFontAtlas, 0}},
         {kUiFontAtlas, 3, kUiFontAtlas}},
        // The third quad may not pass the sprite it overlaps, so it cannot
        // reach the first solid batch either.
        {"blocked by an overlap in between", {{kUiSolid, 0}, {3, 1}, {kUiSolid, 1}}, {kUiSolid, 3, kUiSolid}},
    };
    for (const Case& c : cases) {
        UiDrawList list;
        for (auto [t, slot] : c.quads) list.quads.push_back(quad(t, slot));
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
        EXPECT_EQ(verts.size(), c.quads.size() * 6) << c.name;
    }
}

// Whatever the batching, every pixel's quads are drawn in list order.
TEST(RenderUiBatches, OverlappingQuadsKeepTheirOrder) {
    UiDrawList list;
    const int textures[] = {kUiSolid, kUiFontAtlas, 2, kUiSolid, kUiFontAtlas, kUiSolid, 2, kUiFontAtlas};
    for (int i = 0; i < 40; ++i) {
        UiQuad q = quad(textures[i % 8], (i * 7) % 5);
        q.color.r = float(i);  // the quad's list position
        list.quads.push_back(q);
    }
    std::vector<UiGpuVertex> verts;
    std::vector<UiBatch> batches;
    buildUiBatches(list, verts, batches);
    EXPECT_LT(batches.size(), 40u);
    std::map<int, float> lastAtSlot;
    for (size_t v = 0; v < verts.size(); v += 6) {
        int slot = int(verts[v].x / 20);
        auto it = lastAtSlot.find(slot);
        if (it != lastAtSlot.end()) {
            EXPECT_GT(verts[v].r, it->second) << "slot " << slot;
        }
        lastAtSlot[slot] = verts[v].r;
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
