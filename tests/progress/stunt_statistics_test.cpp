// The ride's stunt statistics: the flip and donut counts of a body's
// motion, and the counter on a ridden moped saving them with its wheelies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics.hpp"
#include "progress/ride_statistics.hpp"
#include "progress/stunt_counter.hpp"
#include "state/save_keys.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace fd {
namespace {

// A motion of the body, step by step: a turn about the side axis (pitch),
// the world's up (heading) and the forward axis (lean), each in degrees
// per step, from the pose reached so far.
struct Motion {
    int steps;
    float pitch, heading, lean;
    float speed = 10;
    bool onGround = true;
};

struct StuntCase {
    const char* what;
    std::vector<Motion> motions;
    int flips;
    int donuts;
};

StuntStep runMotions(const std::vector<Motion>& motions) {
    StuntCounter counter;
    StuntStep total;
    float pitch = 0, heading = 0, lean = 0;
    auto pose = [&] { return Quat::euler(pitch, heading, lean); };
    counter.step(pose(), 0, true, false);
    for (const Motion& m : motions) {
        for (int i = 0; i < m.steps; ++i) {
            pitch += m.pitch;
            heading += m.heading;
            lean += m.lean;
            const StuntStep s = counter.step(pose(), m.speed, m.onGround, false);
            total.flips += s.flips;
            total.donuts += s.donuts;
        }
    }
    return total;
}

class StuntCounting : public ::testing::TestWithParam<StuntCase> {};

TEST_P(StuntCounting, CountsWholeTurnsOnly) {
    const StuntCase& c = GetParam();
    const StuntStep s = runMotions(c.motions);
    EXPECT_EQ(s.flips, c.flips);
    EXPECT_EQ(s.donuts, c.donuts);
}

INSTANTIATE_TEST_SUITE_P(
    Motions, StuntCounting,
    ::testing::Values(
        StuntCase{"a back flip in the air", {{36, -10, 0, 0, 40, false}}, 1, 0},
        StuntCase{"a front flip and a half", {{54, 10, 0, 0, 40, false}}, 1, 0},
        StuntCase{"350 degrees is no flip", {{35, 10, 0, 0, 40, false}}, 0, 0},
        StuntCase{"wheelies up and down a hundred times", {{800, 0, 0, 0}}, 0, 0},
        StuntCase{"two full turns on the spot", {{72, 0, 10, 0, 8}}, 0, 2},
        StuntCase{"leaning turns add nothing to the flips", {{4, 0, 0, 5}, {216, 0, 10, 0, 8}}, 0, 6},
        StuntCase{"the same turns at speed are no donuts", {{72, 0, 10, 0, 45}}, 0, 0},
        StuntCase{"a turn in the air is no donut", {{72, 0, 10, 0, 8, false}}, 0, 0},
        StuntCase{"speeding up halfway starts the donut again",
                  {{27, 0, 10, 0, 8}, {1, 0, 0, 0, 45}, {27, 0, 10, 0, 8}}, 0, 0},
        StuntCase{"a reset that turns the moped round counts nothing", {{1, 180, 180, 0, 0}}, 0, 0},
        StuntCase{"standing still in the middle of a spin keeps the donut",
                  {{20, 0, 10, 0, 8}, {50, 0, 0, 0, 8}, {16, 0, 10, 0, 8}}, 0, 1},
        StuntCase{"a hop standing still in the middle of a spin starts it again",
                  {{27, 0, 10, 0, 8}, {3, 0, 0, 0, 8, false}, {27, 0, 10, 0, 8}}, 0, 0},
        StuntCase{"hanging still halfway through a flip keeps the flip",
                  {{18, 10, 0, 0, 40, false}, {30, 0, 0, 0, 40, false}, {18, 10, 0, 0, 40, false}}, 1, 0},
        StuntCase{"lying still on the side between two half spins keeps the donut",
                  {{18, 0, 10, 0, 8}, {1, 0, 0, 90, 8}, {5, 0, 0, 0, 8}, {1, 0, 0, -90, 8}, {18, 0, 10, 0, 8}}, 0,
                  1}),
    [](const ::testing::TestParamInfo<StuntCase>& info) { return "case" + std::to_string(info.index); });

// A ridden moped on the fixture's road with the counter beside it.
class RideStatisticsScene : public ::testing::Test {
protected:
    fdtest::BikeScene scene;
    BikeControl* b = nullptr;
    void SetUp() override {
        b = &scene.start([](Scene& s) { s.create("ridestatistics").add<RideStatistics>(); });
        scene.steps(55);
        ASSERT_EQ(b->state().ready, 1);
        b->rigidbody()->releaseAll();
    }
    Store& store() { return *scene.store; }
    // Steps at a road speed with the front wheel at `wheelie` degrees.
    void ride(float speedUnits, float wheelie, int steps) {
        for (int i = 0; i < steps; ++i) {
            fdtest::rig(*b).wheelie = wheelie;
            b->rigidbody()->setVelocity({speedUnits / 2.5f, 0, 0});
            scene.steps(1);
        }
    }
};

TEST_F(RideStatisticsScene, WheeliesAddUpOverRidesAndTheLongOnesAreStunts) {
    keys::totalWheelies.set(store(), 100);
    keys::secondWheelieRecord.set(store(), 30);
    ride(40, 20, 60);  // 60 steps at 40: 12 m
    ride(40, 0, 2);
    EXPECT_NEAR(keys::totalWheelies.get(store()), 112, 0.01f);
    EXPECT_EQ(keys::stuntsRecord.get(store()), 1);
    EXPECT_NEAR(keys::secondWheelieRecord.get(store()), 30, 0.01f) << "12 m in this ride is below the record";
    ride(40, 20, 125);  // 25 m more: 37 in this ride
    ride(40, 0, 2);
    EXPECT_NEAR(keys::totalWheelies.get(store()), 137, 0.01f);
    EXPECT_NEAR(keys::secondWheelieRecord.get(store()), 37, 0.01f);
    EXPECT_EQ(keys::stuntsRecord.get(store()), 2);
    ride(40, 20, 20);  // 4 m: no stunt
    ride(40, 0, 2);
    EXPECT_NEAR(keys::totalWheelies.get(store()), 141, 0.01f);
    EXPECT_EQ(keys::stuntsRecord.get(store()), 2);
    EXPECT_EQ(keys::flipRecord.get(store()), 0);
    EXPECT_EQ(keys::donutsRecord.get(store()), 0);
}

TEST_F(RideStatisticsScene, AMopedThrownOverInTheAirFlipsAndOneSpunOnTheSpotMakesDonuts) {
    // Off a kicker: high up, turning nose over tail at about a turn a second.
    scene.mopoObj->setPosition({0, 30, 0});
    RigidBody& body = *b->rigidbody();
    body.setVelocity({});
    for (int i = 0; i < 75; ++i) {
        body.setAngularVelocity(scene.mopoObj->right() * 6.5f);
        scene.steps(1);
    }
    EXPECT_EQ(keys::flipRecord.get(store()), 1);
    EXPECT_EQ(keys::donutsRecord.get(store()), 0);

    // Back on its wheels, crawling round on the spot.
    scene.mopoObj->setPosition({0, 0.45f, 0});
    scene.mopoObj->setEuler({0, 90, 0});
    body.setVelocity({});
    body.setAngularVelocity({});
    scene.steps(30);
    for (int i = 0; i < 300; ++i) {
        body.setAngularVelocity({0, 5, 0});
        body.setVelocity(scene.mopoObj->forward() * 2.0f);
        scene.steps(1);
    }
    EXPECT_EQ(keys::flipRecord.get(store()), 1);
    EXPECT_GE(keys::donutsRecord.get(store()), 2);
    EXPECT_EQ(keys::stuntsRecord.get(store()), keys::flipRecord.get(store()) + keys::donutsRecord.get(store()));
}

TEST_F(RideStatisticsScene, AWinThatOpensTheNextChallengeCountsItOnce) {
    // The fixture rides challenge 1; the race's win opens challenge 2.
    keys::challengeOpen(2).set(store(), 1);
    scene.steps(3);
    EXPECT_EQ(keys::challengesOpened.get(store()), 1);
    keys::challengeOpen(2).set(store(), 1);  // the race writes it again on a second win
    scene.steps(3);
    EXPECT_EQ(keys::challengesOpened.get(store()), 1);
}

TEST(RideStatisticsChallenges, ANextChallengeOpenBeforeTheRideIsNotCountedAgain) {
    fdtest::BikeScene scene;
    keys::challengeOpen(2).set(*scene.store, 1);
    scene.start([](Scene& s) { s.create("ridestatistics").add<RideStatistics>(); });
    keys::challengeOpen(2).set(*scene.store, 1);
    scene.steps(5);
    EXPECT_FALSE(keys::challengesOpened.present(*scene.store));
}

TEST(LapHook, ALapCountsForTheGoalAndTheProgressText) {
    auto store = Store::memory();
    countLap(*store);
    countLap(*store);
    EXPECT_EQ(keys::lapsRecord.get(*store), 2);
    EXPECT_EQ(keys::lapRecord.get(*store), 2);
}

}  // namespace
}  // namespace fd
