// The ride scene as the game builds it: on the highway the race
// places the road, the moped spawns by itself and rides off down the road
// under the throttle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/game_content.hpp"
#include "engine/controls.hpp"
#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "ride/bike_camera.hpp"
#include "ride/bike_control.hpp"
#include "ride/engine_sound.hpp"
#include "ride/hud_readouts.hpp"
#include "ride/moped_sounds.hpp"
#include "ride/nitro_effects.hpp"
#include "ride/ride_prompt.hpp"
#include "ride/wheel_effects.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

struct RideScene : ::testing::Test {
    fdtest::SceneFixture fx;
    void SetUp() override {
        fd::registerGameContent(fx.rt);
        // The figures the garage saves for moped 4 with stock parts.
        useMoped(4, {56, 50, 45, 96, 98});
    }
    // The moped in use and its speed, acceleration, wheelie, grip and
    // durability figures.
    void useMoped(int number, const std::array<int, 5>& figures) {
        fd::Store& st = *fx.store;
        fd::keys::mopedInUse.set(st, number);
        fd::keys::speedFigure.set(st, figures[0]);
        fd::keys::accelerationFigure.set(st, figures[1]);
        fd::keys::wheelieFigure.set(st, figures[2]);
        fd::keys::gripFigure.set(st, figures[3]);
        fd::keys::durabilityFigure.set(st, figures[4]);
    }
};

TEST_F(RideScene, HighwayRideSpawnsTheMopedAndItRidesDownTheRoad) {
    fd::keys::worldCode.set(*fx.store, 1001);
    fx.rt.loadScene(1);
    fd::Scene& s = *fx.rt.scene();
    fx.frames(1);
    ASSERT_NE(s.find("track"), nullptr);
    EXPECT_EQ(s.find("gamelogic"), nullptr) << "the race leaves a free ride";
    fd::Object* moped = s.find("mopo");
    ASSERT_NE(moped, nullptr);
    fx.frames(90);
    const fd::Vec3 start = moped->position();
    EXPECT_NEAR(start.y, 0, 0.15) << "standing on the road";
    fx.rt.controls().press("throttle");
    fx.frames(240);
    const fd::Vec3 after = moped->position();
    EXPECT_GT(after.x - start.x, 10) << "rode forward along the highway";
    EXPECT_NEAR(after.z, start.z, 1.0) << "and stayed in its lane";
    EXPECT_NEAR(after.y, 0, 0.3);
}

// The default close side view through a clutchless start, upshift kicks
// and a long wheelie on the highway: the camera never goes under the road
// (a wheelie used to swing it below the asphalt, a kick to dip it in).
TEST_F(RideScene, DefaultCameraStaysAboveTheRoadThroughShiftsAndAWheelie) {
    fd::Store& st = *fx.store;
    fd::keys::worldCode.set(st, 1001);
    fd::keys::cameraView.set(st, 4);
    // Moped 20 with the figures the garage saves for it: it lifts its front
    // after the shift into third.
    useMoped(20, {130, 86, 62, 88, 94});
    fx.rt.loadScene(1);
    fd::Scene& s = *fx.rt.scene();
    fx.frames(30);
    fd::Object* cam = s.find("Main Camera");
    fd::Object* moped = s.find("mopo");
    ASSERT_TRUE(cam && moped);
    fd::Controls& c = fx.rt.controls();
    auto tap = [&](const char* control) {
        c.press(control);
        fx.frames(1);
        c.release(control);
    };
    tap("up");
    c.press("throttle");
    float maxWheelie = 0, lowest = 1e9f;
    for (int frame = 0; frame < 1200; ++frame) {
        if (frame == 540 || frame == 900) tap("up");
        fx.frames(1);
        if (frame < 60) continue;  // the camera links to the rig one second in
        const fd::BikeControl* bike = moped->get<fd::BikeControl>();
        maxWheelie = std::max(maxWheelie, bike->state().wheelie);
        // The highway's road lies at height 0.
        lowest = std::min(lowest, cam->position().y);
    }
    EXPECT_GT(maxWheelie, 60) << "the ride had its wheelie";
    EXPECT_GE(lowest, 0.4f) << "camera height over the road";
}

// Where a world point lands in a window of w x h pixels (origin top-left)
// through the scene's camera; false behind it or outside the picture.
bool onScreen(const fd::Object& cam, const fd::Vec3& p, int w, int h, float& px, float& py) {
    const fd::Vec3 local = cam.inverseTransformPoint(p);
    const float t = std::tan(cam.get<fd::Camera>()->fieldOfView * 0.5f * fd::kDegToRad);
    if (local.z < 0.5f) return false;
    const float x = local.x / (local.z * t * static_cast<float>(w) / static_cast<float>(h));
    const float y = local.y / (local.z * t);
    px = (x + 1) * 0.5f * static_cast<float>(w);
    py = (1 - y) * 0.5f * static_cast<float>(h);
    return std::fabs(x) < 0.95f && std::fabs(y) < 0.95f;
}

// The names of the HUD pieces drawn over a window point.
std::string coveredBy(fd::Scene& s, float px, float py) {
    std::string out;
    auto check = [&](const fd::Object& o) {
        fd::UiScreenRect r;
        if (fd::uiScreenRect(o, r) && r.contains(px, py)) out += o.name() + " ";
    };
    for (const fd::UiImage* img : s.findComponents<fd::UiImage>())
        if (img->enabled() && img->color.a > 0.05f && img->object().name() != "Canvas") check(img->object());
    for (const fd::UiText* t : s.findComponents<fd::UiText>())
        if (t->enabled() && !t->text.empty()) check(t->object());
    return out;
}

// At the start of a drag race the three lamps stand in the picture, clear
// of every HUD piece, in every view that looks ahead (the close side view,
// the chase, first person and the close chase; the side view looks across
// at the moped), at the window shapes the game runs in. They used to stand
// above the picture and under the tyre panel.
TEST_F(RideScene, StartLampsAreInViewAndClearOfTheHud) {
    fd::keys::worldCode.set(*fx.store, 1);
    fd::keys::cameraView.set(*fx.store, 4);
    fx.rt.loadScene(1);
    fd::Scene& s = *fx.rt.scene();
    fd::Object* lights = nullptr;
    for (int i = 0; i < 1200 && !(lights && lights->child(0)->activeSelf()); ++i) {
        fx.frames(1);
        lights = s.find("dragvalo");
    }
    ASSERT_TRUE(lights && lights->child(0)->activeSelf()) << "the first lamp is lit";
    fd::Object* cam = s.find("Main Camera");
    ASSERT_NE(cam, nullptr);
    const int sizes[][2] = {{1280, 720}, {1024, 768}, {1920, 1080}};
    for (int mode : {4, 0, 2, 3}) {
        cam->get<fd::BikeCamera>()->mode = mode;
        fx.frames(40);  // the views turn into place
        for (const auto& size : sizes) {
            fd::uiSetWindowSize(s, size[0], size[1]);
            for (size_t lamp = 0; lamp < 3; ++lamp) {
                SCOPED_TRACE("view " + std::to_string(mode) + ", " + std::to_string(size[0]) + "x" +
                             std::to_string(size[1]) + ", lamp " + std::to_string(lamp));
                float px = 0, py = 0;
                EXPECT_TRUE(onScreen(*cam, lights->child(lamp)->position(), size[0], size[1], px, py))
                    << px << ", " << py;
                EXPECT_EQ(coveredBy(s, px, py), "") << px << ", " << py;
            }
        }
    }
}

TEST_F(RideScene, DragWorldsLeaveTrackAndMopedToTheRace) {
    fd::keys::worldCode.set(*fx.store, 3);
    fx.rt.loadScene(1);
    fx.frames(5);
    EXPECT_EQ(fx.rt.scene()->find("highway"), nullptr);
    EXPECT_EQ(fx.rt.scene()->find("mopo"), nullptr);
    EXPECT_NE(fx.rt.scene()->find("bikespawn"), nullptr);
    EXPECT_EQ(fx.rt.scene()->find("startstrip"), nullptr) << "a placed track brings its own strip";
}

// The ridden moped's views on `moped` that are still in the scene.
int liveViews(const fd::Object& moped) {
    int n = 0;
    auto count = [&](const fd::Component* c) { n += c && !c->removed() ? 1 : 0; };
    count(moped.get<fd::EngineSound>());
    count(moped.get<fd::MopedSounds>());
    count(moped.get<fd::NitroEffects>());
    count(moped.get<fd::WheelEffects>());
    count(moped.get<fd::HudReadouts>());
    count(moped.get<fd::RidePrompt>());
    return n;
}

// A ride that still carries the online code places no track: the scene's
// own start strip is there, and the opponent's set-up puts the player's
// moped on its start line, held for the countdown.
TEST_F(RideScene, OnlineCodeRidesTheScenesOwnStartStrip) {
    fd::keys::worldCode.set(*fx.store, 6969);
    fx.rt.loadScene(1);
    fd::Scene& s = *fx.rt.scene();
    fx.frames(1);
    EXPECT_EQ(s.find("track"), nullptr) << "no track is placed";
    fd::Object* strip = s.find("startstrip");
    ASSERT_NE(strip, nullptr);
    for (const char* name : {"spawnplace", "spawnplace3", "spawnplace4", "maali", "dragvalo", "enemy", "enemyplacee"}) {
        fd::Object* o = s.find(name);
        ASSERT_NE(o, nullptr) << name;
        fd::Object* root = o;
        while (root->parent()) root = root->parent();
        EXPECT_EQ(root, strip) << name << " belongs to the start strip";
    }
    fx.frames(120);
    fd::Object* moped = s.find("mopo");
    ASSERT_NE(moped, nullptr) << "the player has a moped";
    const fd::Vec3 spawn = s.find("spawnplace")->position();
    const fd::Vec3 at = moped->position();
    EXPECT_NEAR(at.x, spawn.x, 0.5) << "on the start line";
    EXPECT_NEAR(at.z, spawn.z, 0.5) << "in the player's lane";
    EXPECT_NEAR(at.y, s.find("startstrip")->position().y, 0.3) << "standing on the strip's road";
    fd::Object* display = s.find("vastusmopo");
    ASSERT_NE(display, nullptr) << "the opponent's moped stands in the other lane";
    // The views go with the display moped's BikeControl; the player's
    // moped keeps every one of its own.
    EXPECT_EQ(liveViews(*display), 0);
    EXPECT_EQ(liveViews(*moped), 6);
}

}  // namespace
