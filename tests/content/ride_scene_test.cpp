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
    EXPECT_EQ(fx.rt.scene()->find("startstrip"), nullptr) << "a placed track brings its own strip";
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
    EXPECT_NE(s.find("vastusmopo"), nullptr) << "the opponent's moped stands in the other lane";
}

}  // namespace
