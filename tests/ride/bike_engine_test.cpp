// The engine speed rules: in gear, on the clutch, before the start, the
// tyre warm-up and the engine strain.
#include <gtest/gtest.h>

#include "platform/ui.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace {

using fdtest::BikeScene;

class Engine : public ::testing::Test {
protected:
    BikeScene scene;
    fd::BikeControl* b = nullptr;
    void SetUp() override { b = &scene.start(); }
    // The ride has started and the moped is in gear.
    void launched() {
        b->alko = 1;
        b->NeutralGear = false;
    }
};

TEST_F(Engine, FullThrottleInGearClimbsByTheGearFactorWhateverTheSpeed) {
    launched();
    b->accelFwd = 1;
    b->motorRPM = 1000;
    scene.steps(1);
    EXPECT_FLOAT_EQ(b->motorRPM, 1050);  // keulintavaihekerroin 1 x acc 50
    b->keulintavaihekerroin = 0.5f;
    scene.steps(1);
    EXPECT_FLOAT_EQ(b->motorRPM, 1075);
    // Then it cycles in the 5600-5700 band.
    scene.steps(400);
    for (int i = 0; i < 20; ++i) {
        scene.steps(1);
        EXPECT_GE(b->motorRPM, 5600);
        EXPECT_LE(b->motorRPM, 5700);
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
            b->alko = alko;
            b->NeutralGear = true;
            b->accelBack = 0;
            b->accelFwd = c.throttle;
            b->motorRPM = 2000;
            scene.steps(600);
            for (int i = 0; i < 10; ++i) {
                scene.steps(1);
                EXPECT_GE(b->motorRPM, c.low);
                EXPECT_LE(b->motorRPM, c.high);
            }
        }
    }
}

TEST_F(Engine, ClutchRevsByMopedNumberAboveHalfThrottle) {
    b->alko = 1;
    b->NeutralGear = true;
    b->accelFwd = 0.75f;
    b->motorRPM = 1000;
    scene.steps(1);
    EXPECT_FLOAT_EQ(b->motorRPM, 1000 + 0.75f * (2 + 100));  // moped 2
}

TEST_F(Engine, WithoutThrottleTheEngineFollowsTheWheelOrIdles) {
    launched();
    b->accelFwd = 0;
    b->motorRPM = 3000;
    scene.steps(1);
    // At a standstill the wheel gives nothing: only the decay.
    EXPECT_NEAR(b->motorRPM, 3000 * 0.95f, 1);
    b->motorRPM = 900;
    scene.steps(1);
    EXPECT_EQ(b->motorRPM, 700);
}

TEST_F(Engine, BeforeTheStartTheEngineFallsBackAndTheTyreCools) {
    b->NeutralGear = false;
    b->accelFwd = 0;
    b->motorRPM = 3000;
    b->tyretemperature = 500;
    scene.steps(1);
    EXPECT_EQ(b->motorRPM, 2960);
    EXPECT_EQ(b->tyretemperature, 499);
    b->motorRPM = 1000;
    scene.steps(1);
    EXPECT_EQ(b->motorRPM, 700);
}

TEST_F(Engine, BurnoutWarmsTheTyreByTheEngineSpeed) {
    b->NeutralGear = false;
    b->accelFwd = 1;
    b->accelBack = -1;
    scene.steps(1);  // the frame takes both pedals as a burnout
    ASSERT_TRUE(b->brake);
    b->motorRPM = 3000;
    b->tyretemperature = 0;
    scene.steps(1);
    EXPECT_EQ(b->suttaa, 1);
    // The throttle revs first (1 x 102), then the tyre takes 1 % of it.
    EXPECT_FLOAT_EQ(b->tyretemperature, (3000 + 102) * 0.01f);
    // On the clutch the same pedals only rev the engine.
    b->NeutralGear = true;
    const float t = b->tyretemperature;
    scene.steps(1);
    EXPECT_EQ(b->tyretemperature, t);
}

TEST_F(Engine, TyreWordsFollowTheTemperature) {
    struct Case {
        float before;  // it cools by 1 in the step
        const char* word;
        float slider;
    } cases[] = {{3500, "Too hot!", 3499}, {3001, "Perfect", 3000}, {2500, "Perfect", 2499},
                 {2001, "Medium", 2000},   {1500, "Medium", 1499},  {1001, "Cold", 1000},
                 {0.5f, "Cold", 0.5f}};
    b->NeutralGear = false;
    b->accelFwd = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        b->tyretemperature = c.before;
        scene.steps(1);
        EXPECT_EQ(scene.textOf("tyretext"), c.word);
        EXPECT_EQ(scene.find("tyreslider").get<fd::UiSlider>()->value(), c.slider);
    }
}

TEST_F(Engine, RevvingAbove5000OnTheClutchWearsTheEngine) {
    b->NeutralGear = true;
    b->accelFwd = 1;
    b->motorRPM = 5600;
    b->dura = 50;
    scene.steps(10);
    EXPECT_NEAR(b->dura, 49, 1e-3);
    // In gear after the start the engine is not strained.
    launched();
    scene.steps(10);
    EXPECT_NEAR(b->dura, 49, 1e-3);
}

TEST_F(Engine, TachometerTintFollowsTheEngineSpeed) {
    struct Case {
        float rpm;
        fd::Color tint;
    } cases[] = {{5500, {1, 0, 0, 1}}, {4000, {0, 1, 0, 1}}, {2000, {1, 1, 1, 1}}};
    b->NeutralGear = true;
    b->accelFwd = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        b->motorRPM = c.rpm;
        b->alko = 0;
        b->accelFwd = 0;
        scene.steps(1);
        const fd::Color got = scene.find("Tachometer").get<fd::UiImage>()->color;
        EXPECT_EQ(got.r, c.tint.r);
        EXPECT_EQ(got.g, c.tint.g);
        EXPECT_EQ(got.b, c.tint.b);
    }
}

}  // namespace
