// The engine speed rules: in gear, on the clutch, before the start, the
// tyre warm-up and the engine strain.
#include <gtest/gtest.h>

#include "platform/ui.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace {

using fdtest::BikeScene;
using fdtest::rig;

class Engine : public ::testing::Test {
protected:
    BikeScene scene;
    fd::BikeControl* b = nullptr;
    void SetUp() override { b = &scene.start(); }
    // The green light, with the moped in gear (the clutch let out if it is held).
    void launched() {
        b->startRace();
        if (b->state().neutral) b->clutchRelease();
        ASSERT_FALSE(b->state().neutral);
    }
};

TEST_F(Engine, FullThrottleInGearClimbsByTheGearFactorWhateverTheSpeed) {
    launched();
    b->setThrottle(1);
    rig(*b).motorRPM = 1000;
    scene.steps(1);
    EXPECT_FLOAT_EQ(b->state().motorRPM, 1050);  // keulintavaihekerroin 1 x acc 50
    rig(*b).gearWheelieFactor = 0.5f;
    scene.steps(1);
    EXPECT_FLOAT_EQ(b->state().motorRPM, 1075);
    // Then it cycles in the 5600-5700 band.
    scene.steps(400);
    for (int i = 0; i < 20; ++i) {
        scene.steps(1);
        EXPECT_GE(b->state().motorRPM, 5600);
        EXPECT_LE(b->state().motorRPM, 5700);
    }
}

TEST_F(Engine, OnTheClutchTheThrottleSetsTheBand) {
    struct Case {
        float throttle;
        float low, high;
    } cases[] = {{0.5f, 3900, 4000}, {0.3f, 3900, 4000}, {1.0f, 5600, 5700}, {0.8f, 5600, 5700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throttle);
        for (int alko : {0, 1}) {
            rig(*b).started = alko;  // the race cannot be taken back: set for the second round
            b->clutchPress();
            b->setBrakePedal(0);
            b->setThrottle(c.throttle);
            rig(*b).motorRPM = 2000;
            scene.steps(600);
            for (int i = 0; i < 10; ++i) {
                scene.steps(1);
                EXPECT_GE(b->state().motorRPM, c.low);
                EXPECT_LE(b->state().motorRPM, c.high);
            }
        }
    }
}

TEST_F(Engine, ClutchRevsByMopedNumberAboveHalfThrottle) {
    b->startRace();
    b->clutchPress();
    b->setThrottle(0.75f);
    rig(*b).motorRPM = 1000;
    scene.steps(1);
    EXPECT_FLOAT_EQ(b->state().motorRPM, 1000 + 0.75f * (2 + 100));  // moped 2
}

TEST_F(Engine, WithoutThrottleTheEngineFollowsTheWheelOrIdles) {
    launched();
    b->setThrottle(0);
    rig(*b).motorRPM = 3000;
    scene.steps(1);
    // At a standstill the wheel gives nothing: only the decay.
    EXPECT_NEAR(b->state().motorRPM, 3000 * 0.95f, 1);
    rig(*b).motorRPM = 900;
    scene.steps(1);
    EXPECT_EQ(b->state().motorRPM, 700);
}

TEST_F(Engine, BeforeTheStartTheEngineFallsBackAndTheTyreCools) {
    ASSERT_FALSE(b->state().neutral);
    b->setThrottle(0);
    rig(*b).motorRPM = 3000;
    rig(*b).tyreTemperature = 500;
    scene.steps(1);
    EXPECT_EQ(b->state().motorRPM, 2960);
    EXPECT_EQ(b->state().tyreTemperature, 499);
    rig(*b).motorRPM = 1000;
    scene.steps(1);
    EXPECT_EQ(b->state().motorRPM, 700);
}

TEST_F(Engine, BurnoutWarmsTheTyreByTheEngineSpeed) {
    ASSERT_FALSE(b->state().neutral);
    b->setThrottle(1);
    b->setBrakePedal(-1);
    scene.steps(1);  // the frame takes both pedals as a burnout
    ASSERT_TRUE(b->state().brake);
    rig(*b).motorRPM = 3000;
    rig(*b).tyreTemperature = 0;
    scene.steps(1);
    EXPECT_EQ(b->state().spinning, 1);
    // The throttle revs first (1 x 102), then the tyre takes 1 % of it.
    EXPECT_FLOAT_EQ(b->state().tyreTemperature, (3000 + 102) * 0.01f);
    // On the clutch the same pedals only rev the engine.
    b->clutchPress();
    const float t = b->state().tyreTemperature;
    scene.steps(1);
    EXPECT_EQ(b->state().tyreTemperature, t);
}

TEST_F(Engine, TyreWordsFollowTheTemperature) {
    struct Case {
        float before;  // it cools by 1 in the step
        const char* word;
        float slider;
    } cases[] = {{3500, "Too hot!", 3499}, {3001, "Perfect", 3000}, {2500, "Perfect", 2499},
                 {2001, "Medium", 2000},   {1500, "Medium", 1499},  {1001, "Cold", 1000},
                 {0.5f, "Cold", 0.5f}};
    ASSERT_FALSE(b->state().neutral);
    b->setThrottle(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        rig(*b).tyreTemperature = c.before;
        scene.steps(1);
        EXPECT_EQ(scene.textOf("tyretext"), c.word);
        EXPECT_EQ(scene.find("tyreslider").get<fd::UiSlider>()->value(), c.slider);
    }
}

TEST_F(Engine, RevvingAbove5000OnTheClutchWearsTheEngine) {
    b->clutchPress();
    b->setThrottle(1);
    rig(*b).motorRPM = 5600;
    rig(*b).durability = 50;
    scene.steps(10);
    EXPECT_NEAR(b->state().durability, 49, 1e-3);
    // In gear after the start the engine is not strained.
    launched();
    scene.steps(10);
    EXPECT_NEAR(b->state().durability, 49, 1e-3);
}

TEST_F(Engine, TachometerTintFollowsTheEngineSpeed) {
    struct Case {
        float rpm;
        fd::Color tint;
    } cases[] = {{5500, {1, 0, 0, 1}}, {4000, {0, 1, 0, 1}}, {2000, {1, 1, 1, 1}}};
    b->clutchPress();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        rig(*b).motorRPM = c.rpm;
        b->setThrottle(0);
        scene.steps(1);
        const fd::Color got = scene.find("Tachometer").get<fd::UiImage>()->color;
        EXPECT_EQ(got.r, c.tint.r);
        EXPECT_EQ(got.g, c.tint.g);
        EXPECT_EQ(got.b, c.tint.b);
    }
}

}  // namespace
