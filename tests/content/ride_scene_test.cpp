// The ride scene as the game builds it: on the highway the race
// places the road, the moped spawns by itself and rides off down the road
// under the throttle.
#include <gtest/gtest.h>

#include "content/game_content.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

struct RideScene : ::testing::Test {
    fdtest::SceneFixture fx;
    void SetUp() override {
        fd::registerGameContent(fx.rt);
        fd::Store& st = *fx.store;
        fd::keys::mopedInUse.set(st, 4);
        // The figures the garage saves for moped 4 with stock parts.
        fd::keys::speedFigure.set(st, 56);
        fd::keys::accelerationFigure.set(st, 50);
        fd::keys::wheelieFigure.set(st, 45);
        fd::keys::gripFigure.set(st, 96);
        fd::keys::durabilityFigure.set(st, 98);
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

TEST_F(RideScene, DragWorldsLeaveTrackAndMopedToTheRace) {
    fd::keys::worldCode.set(*fx.store, 3);
    fx.rt.loadScene(1);
    fx.frames(5);
    EXPECT_EQ(fx.rt.scene()->find("highway"), nullptr);
    EXPECT_EQ(fx.rt.scene()->find("mopo"), nullptr);
    EXPECT_NE(fx.rt.scene()->find("bikespawn"), nullptr);
}

}  // namespace
