// The fall and the pause in the real highway ride scene: the moped the
// assembly spawns, its rider, the HUD's in-ride menu and the sound objects.
#include <gtest/gtest.h>

#include <vector>

#include "content/game_content.hpp"
#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

// Runs the real ride scene with the full game content, so these tests cover the objects as the
// game assembles them.
struct HighwayRide : fdtest::SceneFixture {
    HighwayRide() {
        // The volume is set through a free function and does not belong to the runtime. A fall
        // takes it to 0, so it is restored here and in the destructor for other tests.
        fd::setMasterVolume(1);
        // The world and the moped are chosen from the store while the scene is built, so both keys
        // must be set before loadScene.
        fd::keys::worldCode.set(*store, 1001);
        fd::keys::mopedInUse.set(*store, 1);
        fd::registerGameContent(rt);
        rt.loadScene(1);
        steps(100);  // two seconds into the ride
    }
    ~HighwayRide() {
        fd::setMasterVolume(1);
        rt.time().timeScale = 1;
    }
    // Counts physics steps, not frames. Never call it with the time scale at 0: no steps are added
    // then and the loop would not end.
    void steps(int n) {
        const long long target = rt.time().physicsSteps + n;
        while (rt.time().physicsSteps < target) rt.frame(fd::Time::kPhysicsStep);
    }
    fd::Scene& scene() const { return *rt.scene(); }
    // The menu is moved, not hidden, so its place tells whether it is open. A missing menu counts
    // as closed.
    bool menuInView() const {
        fd::Object* m = scene().find("gamemenu");
        return m && m->localPosition() == fd::Vec3{0, 0, 0};
    }
};

}  // namespace

TEST(HighwayFall, TheRiderFallsAndTheMenuFollowsFourSecondsLater) {
    HighwayRide fx;
    fd::Object* rider = fx.scene().find("Player");
    fd::Object* mopo = fx.scene().find("mopo");
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(mopo, nullptr);
    ASSERT_NE(rider->parent(), nullptr);
    ASSERT_FALSE(fx.menuInView());

    ASSERT_TRUE(rider->sendMessage("kaatuunytt"));
    EXPECT_EQ(rider->name(), "Player69");
    // The fall has renamed the rider, so the same name now finds the rag-doll.
    fd::Object* doll = fx.scene().find("Player");
    ASSERT_NE(doll, nullptr);
    std::vector<fd::RigidBody*> parts;
    doll->getAllInChildren(parts);
    EXPECT_EQ(parts.size(), 11u);
    for (const char* name : {"WheelFront", "WheelBack"}) {
        fd::Object* wheel = fx.scene().find(name);
        ASSERT_NE(wheel, nullptr) << name;
        EXPECT_EQ(wheel->parent(), nullptr) << name;
        EXPECT_NE(wheel->get<fd::RigidBody>(), nullptr) << name;
    }

    // 199 steps and one more make 200, which at 0.02 seconds each is exactly four seconds.
    fx.steps(199);
    EXPECT_FALSE(fx.menuInView());
    fx.steps(1);
    EXPECT_TRUE(fx.menuInView());
    EXPECT_FLOAT_EQ(fd::masterVolume(), 0.0f);

    // The rag-doll and the loose wheels lie on the road, not under it.
    fx.steps(100);
    for (fd::RigidBody* p : parts) EXPECT_GT(p->object().position().y, -0.3f) << p->object().name();
    EXPECT_GT(fx.scene().find("WheelFront")->position().y, -0.3f);
}

TEST(HighwayFall, TheBackKeyPausesTheRide) {
    HighwayRide fx;
    fx.rt.controls().pressBack();
    fx.rt.frame(0.001f);
    EXPECT_TRUE(fx.menuInView());
    EXPECT_FLOAT_EQ(fx.rt.time().timeScale, 0.0f);
    const long long steps = fx.rt.time().physicsSteps;
    // A full second of frames must add no physics step.
    for (int i = 0; i < 60; ++i) fx.rt.frame(1.0f / 60);
    EXPECT_EQ(fx.rt.time().physicsSteps, steps);
}
