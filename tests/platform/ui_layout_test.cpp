// Layout and drawing of the UI: canvas scaling, anchors, text lines, the
// draw list's order and the font atlas behind it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"

namespace fd {
namespace {

class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.registerScene(0, "t", [](Scene& s) { uiCanvas(s); });
        rt.loadScene(0);
        rt.frame(1 / 60.f);
        scene = rt.scene();
        canvas = scene->find("Canvas");
    }
    UiScreenRect rectIn(Object& o, int w, int h) {
        uiSetWindowSize(*scene, w, h);
        UiScreenRect r;
        EXPECT_TRUE(uiScreenRect(o, r));
        return r;
    }

    std::unique_ptr<Store> store = Store::memory();
    Runtime rt{*store, 1};
    Scene* scene = nullptr;
    Object* canvas = nullptr;
};

TEST_F(UiLayoutTest, CanvasFitsTheReferenceAreaIntoTheWindow) {
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->get<Canvas>(), nullptr);
    Object& box = uiObject(*scene, *canvas, "box", {400, 200}, {100, 50});
    struct Case {
        int w, h;
        float cx, cy, halfW;
    };
    const Case cases[] = {
        {1280, 720, 640 + 400, 360 - 200, 50},
        {1920, 1080, 960 + 600, 540 - 300, 75},
        // Wider than 16:9: height decides and the reference area is centred.
        {2560, 720, 1280 + 400, 360 - 200, 50},
        // Taller: width decides.
        {640, 720, 320 + 200, 360 - 100, 25},
    };
    for (const Case& c : cases) {
        UiScreenRect r = rectIn(box, c.w, c.h);
        EXPECT_NEAR(r.cx, c.cx, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(r.cy, c.cy, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(r.x1 - r.cx, c.halfW, 1e-3) << c.w << "x" << c.h;
    }
    // The canvas's own mapping agrees.
    Vec2 p = canvas->get<Canvas>()->toWindow({400, 200}, 1920, 1080);
    EXPECT_NEAR(p.x, 1560, 1e-3);
    EXPECT_NEAR(p.y, 240, 1e-3);
}

TEST_F(UiLayoutTest, ChildrenCountFromTheirParentAndAnchor) {
    Object& panel = uiObject(*scene, *canvas, "panel", {100, 0}, {400, 200});
    panel.setLocalScale({2, 2, 1});
    Object& child = uiObject(*scene, panel, "child", {10, 20}, {20, 20});
    UiScreenRect r = rectIn(child, 1280, 720);
    EXPECT_NEAR(r.cx, 640 + 100 + 20, 1e-3);
    EXPECT_NEAR(r.cy, 360 - 40, 1e-3);
    EXPECT_NEAR(r.x1 - r.x0, 40, 1e-3);
    // Bottom-left anchor of the window: the HUD's corner.
    Object& speed = uiObject(*scene, *canvas, "speed", {120, 80}, {200, 100});
    speed.get<UiRect>()->anchor = {-1, -1};
    r = rectIn(speed, 1920, 1080);
    EXPECT_NEAR(r.cx, 120 * 1.5f, 1e-3);
    EXPECT_NEAR(r.cy, 1080 - 80 * 1.5f, 1e-3);
    // An object without a rectangle spans its parent.
    Object& group = scene->create("group", &panel);
    r = rectIn(group, 1280, 720);
    EXPECT_NEAR(r.x1 - r.x0, 800, 1e-3);
}

TEST_F(UiLayoutTest, RotatedNeedlePointsWhereItsAngleSays) {
    // A needle 100 long, pivoting about its own centre, turned 90 degrees
    // counter-clockwise stands upright.
    Object& needle = uiObject(*scene, *canvas, "needle", {0, 0}, {100, 10});
    needle.add<UiImage>(Color{1, 0, 0, 1});
    needle.setLocalEuler({0, 0, 90});
    UiDrawList dl = buildUiDrawList(*scene, 1280, 720);
    ASSERT_EQ(dl.quads.size(), 1u);
    const UiQuad& q = dl.quads[0];
    // The top-left corner of the unrotated bar (-50, +5 in canvas units)
    // goes to (-5, -50): below the centre on the left.
    EXPECT_NEAR(q.v[0].x, 640 - 5, 1e-3);
    EXPECT_NEAR(q.v[0].y, 360 + 50, 1e-3);
    UiScreenRect r = rectIn(needle, 1280, 720);
    EXPECT_NEAR(r.y1 - r.y0, 100, 1e-3);
    EXPECT_NEAR(r.x1 - r.x0, 10, 1e-3);
}

TEST_F(UiLayoutTest, TextLinesBreakAtNewlinesAndWrapAtTheBox) {
    UiTextLayout one = layoutUiText("Throttle:", 28, false, UiAlign::Center, UiVAlign::Middle, 400, 200, 0);
    UiTextLayout two = layoutUiText("Throttle:\nSlider", 28, false, UiAlign::Center, UiVAlign::Middle, 400, 200, 0);
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(two.lines, 2);
    EXPECT_NEAR(two.height, 2 * uiLineHeight(28), 1e-3);
    // Letters of the second line sit a line lower than the first.
    float firstTop = 1e9f, lastTop = -1e9f;
    for (const UiQuad& q : two.glyphs) {
        firstTop = std::min(firstTop, q.v[0].y);
        lastTop = std::max(lastTop, q.v[0].y);
    }
    EXPECT_GT(lastTop - firstTop, uiLineHeight(28) * 0.8f);
    // Nine visible letters and a colon plus six: every glyph has an outline.
    EXPECT_EQ(two.glyphs.size(), 15u);
    EXPECT_EQ(two.outlines.size(), two.glyphs.size());
    // Wrapping at a narrow box breaks at spaces; a lone long word keeps its line.
    UiTextLayout wrapped = layoutUiText("Hold Clutch & tap Throttle", 28, false, UiAlign::Left, UiVAlign::Top, 150,
                                        300, 150);
    EXPECT_GE(wrapped.lines, 3);
    EXPECT_EQ(layoutUiText("Supercalifragilistic", 28, false, UiAlign::Left, UiVAlign::Top, 50, 300, 50).lines, 1);
    EXPECT_EQ(layoutUiText("", 28, false, UiAlign::Left, UiVAlign::Top, 50, 300, 50).lines, 0);
}

TEST_F(UiLayoutTest, TextAlignmentPlacesTheLineInTheBox) {
    const float boxW = 600;
    auto span = [&](UiAlign a) {
        UiTextLayout l = layoutUiText("12 345", 30, true, a, UiVAlign::Top, boxW, 100, 0);
        float x0 = 1e9f, x1 = -1e9f;
        for (const UiQuad& q : l.glyphs) {
            x0 = std::min(x0, q.v[0].x);
            x1 = std::max(x1, q.v[1].x);
        }
        return std::pair{x0, x1};
    };
    auto [l0, l1] = span(UiAlign::Left);
    auto [c0, c1] = span(UiAlign::Center);
    auto [r0, r1] = span(UiAlign::Right);
    EXPECT_LT(l0, 10);
    EXPECT_GT(r1, boxW - 10);
    EXPECT_NEAR((c0 + c1) / 2, boxW / 2, 6);
    EXPECT_NEAR(l1 - l0, r1 - r0, 1e-3);
}

TEST_F(UiLayoutTest, DrawListFollowsHierarchyOrderAndSkipsHiddenTexts) {
    Object& panel = uiPanel(*scene, *canvas, "panel", {0, 0}, {500, 300});
    Object& label = uiLabel(*scene, panel, "coins", {0, 0}, {400, 60}, "1 234");
    Object& cover = uiObject(*scene, *canvas, "cover", {0, 0}, {50, 50});
    cover.add<UiImage>(Color{0, 1, 0, 1});
    UiDrawList dl = buildUiDrawList(*scene, 1280, 720);
    ASSERT_FALSE(dl.quads.empty());
    // Panel first (atlas-masked), the text's outlines before its glyphs, the
    // later sibling last.
    EXPECT_EQ(dl.quads.front().texture, kUiFontAtlas);
    EXPECT_EQ(dl.quads.back().texture, kUiSolid);
    EXPECT_EQ(dl.quads.back().color.g, 1.0f);
    size_t firstWhite = dl.quads.size(), lastDark = 0;
    for (size_t i = 0; i < dl.quads.size(); ++i) {
        const Color& c = dl.quads[i].color;
        if (c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1) firstWhite = std::min(firstWhite, i);
        if (c.r < 0.1f && c.a > 0.5f && dl.quads[i].texture == kUiFontAtlas) lastDark = i;
    }
    EXPECT_LT(lastDark, firstWhite);
    // The text moved out of view leaves only the panel and the cover.
    const size_t withText = dl.quads.size();
    label.setLocalPosition({9999, 0, 0});
    const size_t without = buildUiDrawList(*scene, 1280, 720).quads.size();
    EXPECT_LT(without, withText);
    EXPECT_NE(label.get<UiText>()->uiText(), nullptr);
    EXPECT_EQ(*label.get<UiText>()->uiText(), "1 234");
}

TEST_F(UiLayoutTest, FillAmountCutsTheImage) {
    Object& bar = uiObject(*scene, *canvas, "bar", {0, 0}, {200, 20});
    auto& img = bar.add<UiImage>(Color{1, 1, 1, 1});
    img.fill = UiFill::Horizontal;
    img.fillAmount = 0.25f;
    UiDrawList dl = buildUiDrawList(*scene, 1280, 720);
    ASSERT_EQ(dl.quads.size(), 1u);
    EXPECT_NEAR(dl.quads[0].v[1].x - dl.quads[0].v[0].x, 50, 1e-3);
    // Radial: the fan's area grows with the amount and covers the box when full.
    auto area = [&](float amount) {
        img.fill = UiFill::Radial;
        img.fillAmount = amount;
        float a = 0;
        for (const UiQuad& q : buildUiDrawList(*scene, 1280, 720).quads) {
            const UiVertex* v = q.v;
            a += std::fabs((v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y)) / 2;
        }
        return a;
    };
    EXPECT_NEAR(area(1), 200 * 20, 1);
    EXPECT_NEAR(area(0.5f), 200 * 10, 1);
    EXPECT_EQ(area(0), 0);
}

TEST(UiFontAtlas, HoldsCoverageForTheGlyphsItDraws) {
    const FontAtlas& a = fontAtlas();
    ASSERT_GT(a.width, 0);
    ASSERT_GT(a.height, 0);
    ASSERT_EQ(a.pixels.size(), static_cast<size_t>(a.width) * a.height);
    EXPECT_GE(a.version, 1u);
    // The glyph of "W" covers part of its region, and the outline more.
    UiTextLayout l = layoutUiText("W", 40, false, UiAlign::Left, UiVAlign::Top, 100, 100, 0);
    ASSERT_EQ(l.glyphs.size(), 1u);
    auto coverage = [&](const UiQuad& q) {
        long sum = 0;
        for (int y = int(q.v[0].v * a.height); y < int(q.v[2].v * a.height); ++y)
            for (int x = int(q.v[0].u * a.width); x < int(q.v[2].u * a.width); ++x)
                sum += a.pixels[static_cast<size_t>(y) * a.width + x];
        return sum;
    };
    EXPECT_GT(coverage(l.glyphs[0]), 0);
    EXPECT_GT(coverage(l.outlines[0]), coverage(l.glyphs[0]));
}

TEST(UiSprites, RegisterByNameAndReplace) {
    const int id = uiRegisterSprite("test-swatch", 2, 2, std::vector<unsigned char>(16, 200));
    EXPECT_GE(id, 1);
    EXPECT_EQ(uiFindSprite("test-swatch"), id);
    const unsigned v = uiSprite(id)->version;
    EXPECT_EQ(uiRegisterSprite("test-swatch", 1, 1, {1, 2, 3}), id);
    EXPECT_GT(uiSprite(id)->version, v);
    EXPECT_EQ(uiSprite(id)->rgba.size(), 4u);  // short pixel data is padded
    EXPECT_EQ(uiFindSprite("no-such"), 0);
    EXPECT_EQ(uiSprite(0), nullptr);
}

}  // namespace
}  // namespace fd
