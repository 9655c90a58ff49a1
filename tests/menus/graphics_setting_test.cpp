// The graphics switch: the saved choice reaches the sun's shadows, the
// camera's view distance and the button text 0.3 s after a start or change.
#include <gtest/gtest.h>

#include "menus/graphics_setting.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fd {
namespace {

// Sets up a small scene with the objects GraphicsSetting acts on and keeps pointers to them, so
// that tests can read its effect directly. A test writes its saved choices to the store, calls
// start and then runs frames, at 60 to the second. The choice is saved first, and the lights and
// camera follow only after the delay.
struct Graphics : fdtest::SceneFixture {
    Light* sun = nullptr;
    Camera* cam = nullptr;
    UiText* text = nullptr;
    Light* garageLights[2] = {nullptr, nullptr};

    // Scene index 0 is treated as the garage, 1 is the default. The kept pointers belong to the
    // latest load.
    Scene& start(int sceneIndex = 1) {
        return load(
            [this](Scene& s) {
                sun = &s.create("Directional Light").add<Light>();
                cam = &s.create("Main Camera").add<Camera>();
                // Differs from both 555 (High) and 222 (Low), so an untouched camera can be told
                // apart.
                cam->farClipPlane = 1500;
                Object& canvas = uiCanvas(s);
                text = uiLabel(s, canvas, "graphicstext", {0, 0}, {200, 60}, "").get<UiText>();
                Object& parent = s.create("valoparent");
                // The loop variable is a reference to the pointer, so each pass fills a slot of
                // garageLights.
                for (Light*& l : garageLights) {
                    Object& group = s.create("lamp", &parent);
                    l = &s.create("bulb", &group).add<Light>();
                    l->type = LightType::Point;
                }
                s.create("shadowsettings").add<GraphicsSetting>();
            },
            sceneIndex);
    }
    GraphicsSetting& settings() { return *rt.scene()->find("shadowsettings")->get<GraphicsSetting>(); }
};

TEST(ShadowSettings, AFirstStartSavesHighAndAppliesItAfterAFifthOfASecondAndMore) {
    Graphics g;
    g.start();
    EXPECT_FALSE(g.store->hasKey("shadow2"));
    g.frames(12);  // 0.2 s: saved, not yet applied
    EXPECT_EQ(g.store->getInt("shadow2"), 1);
    EXPECT_EQ(g.sun->shadows, LightShadows::None);
    EXPECT_FLOAT_EQ(g.cam->farClipPlane, 1500);
    // Now 24 frames, or 0.4 s, have passed, which is beyond the 0.3 s delay.
    g.frames(12);
    EXPECT_EQ(g.sun->shadows, LightShadows::Soft);
    EXPECT_EQ(g.sun->shadowResolution, 1024);
    EXPECT_FLOAT_EQ(g.cam->farClipPlane, 555);
    EXPECT_EQ(g.text->text, "Graphics:\nHigh");
}

TEST(ShadowSettings, ChangeTogglesSavesAndAppliesBothWays) {
    Graphics g;
    g.start();
    g.frames(30);
    g.settings().change();
    // The saved value and the button text change within the call, while the sun and camera wait
    // for the frames below.
    EXPECT_EQ(g.store->getInt("shadow2"), 0);
    EXPECT_EQ(g.text->text, "Graphics:\nLow");
    g.frames(30);
    EXPECT_EQ(g.sun->shadows, LightShadows::None);
    EXPECT_FLOAT_EQ(g.cam->farClipPlane, 222);
    g.settings().change();
    g.frames(30);
    EXPECT_EQ(g.store->getInt("shadow2"), 1);
    EXPECT_EQ(g.sun->shadows, LightShadows::Soft);
    EXPECT_FLOAT_EQ(g.cam->farClipPlane, 555);
}

TEST(ShadowSettings, SavedLowStaysLowAndTheLobbyHasNoSunShadows) {
    {
        Graphics g;
        g.store->setInt("shadow2", 0);
        g.start();
        g.frames(30);
        EXPECT_EQ(g.store->getInt("shadow2"), 0);
        EXPECT_EQ(g.sun->shadows, LightShadows::None);
        EXPECT_EQ(g.text->text, "Graphics:\nLow");
    }
    {
        Graphics g;
        // With this code the choice is still High, as the 555 shows, so the missing sun shadows
        // come from the code and not from a Low setting.
        g.store->setInt("maa", 6969);
        g.start();
        g.frames(30);
        EXPECT_EQ(g.sun->shadows, LightShadows::None);
        EXPECT_FLOAT_EQ(g.cam->farClipPlane, 555);
    }
}

TEST(ShadowSettings, OnlyTheGarageSwitchesItsTwoLampShadows) {
    for (int sceneIndex : {0, 1}) {
        Graphics g;
        g.start(sceneIndex);
        g.frames(30);
        for (Light* l : g.garageLights)
            EXPECT_EQ(l->shadows, sceneIndex == 0 ? LightShadows::Soft : LightShadows::None) << sceneIndex;
    }
}

}  // namespace
}  // namespace fd
