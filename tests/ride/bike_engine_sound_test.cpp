// The engine sound: the pitch rule by moped number and the blend of the
// idle, low and high loops.
#include <gtest/gtest.h>

#include "platform/audio.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace {

using fdtest::BikeScene;

TEST(EnginePitch, ByMopedNumber) {
    struct Case {
        int mopo;
        float rpm, pitch;
    } cases[] = {
        // idle 700, upshift 4000: r = (rpm - 700) / 3300
        {1, 700, 1},     {1, 4000, 2},     {1, 0, 1},       {3, 700, 0.5f},   {3, 4000, 1},
        {3, 0, 0.5f},    {11, 700, 1.5f},  {11, 4000, 3},   {29, 4000, 3},    {2, 700, 1.2f},
        {2, 4000, 2.2f}, {2, 100, 1.2f - 600.0f / 3300}, {2, 0, 1},        {1, 40000, 10},
        {3, 40000, 5},   {29, 40000, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("moped " + std::to_string(c.mopo) + " at " + std::to_string(c.rpm));
        EXPECT_FLOAT_EQ(fd::enginePitch(c.mopo, c.rpm, 700, 4000), c.pitch);
    }
}

class EngineBlend : public ::testing::Test {
protected:
    BikeScene scene;
    fd::BikeControl* b = nullptr;
    fd::BikeSounds* s = nullptr;
    void SetUp() override {
        b = &scene.start();
        s = &b->bikeSounds;
        s->IdleEngine->volume = s->LowEngine->volume = s->HighEngine->volume = 0.5f;
    }
};

TEST_F(EngineBlend, IdlePitchFadesTowardsTheIdleLoop) {
    b->mopo = 1;
    b->motorRPM = 700;
    b->EngineSound();
    EXPECT_EQ(b->Pitch, 1);
    EXPECT_FLOAT_EQ(s->IdleEngine->volume, 0.55f);
    EXPECT_FLOAT_EQ(s->LowEngine->volume, 0.5f);
    EXPECT_FLOAT_EQ(s->HighEngine->volume, 0.45f);
}

TEST_F(EngineBlend, RevvingUpCarriesTheHighLoopAndTheShiftTheLowOne) {
    b->mopo = 2;
    b->motorRPM = 3000;
    b->PitchDelay = 1;
    b->shiftTime = 0;
    b->EngineSound();
    const float pitch = 1.2f + 2300.0f / 3300;
    EXPECT_FLOAT_EQ(b->Pitch, pitch);
    EXPECT_FLOAT_EQ(s->IdleEngine->volume, 0.5f + (1.8f - pitch - 0.5f) * 0.1f);
    EXPECT_FLOAT_EQ(s->HighEngine->volume, 0.6f);
    EXPECT_FLOAT_EQ(s->LowEngine->volume, 0.4f);
    EXPECT_FLOAT_EQ(s->HighEngine->pitch, pitch);
    EXPECT_FLOAT_EQ(s->LowEngine->pitch, pitch);
    EXPECT_FLOAT_EQ(b->PitchDelay, pitch);

    // Half a second after a shift the low loop carries, then the high one again.
    b->shiftTime = 0.5f;
    b->accel = 1;
    int calls = 0;
    do {
        const float high = s->HighEngine->volume;
        b->EngineSound();
        ++calls;
        if (b->shiftTime != 0) {
            EXPECT_LT(s->HighEngine->volume, high) << calls;
        } else {
            EXPECT_GT(s->HighEngine->volume, high) << calls;
        }
    } while (b->shiftTime != 0 && calls < 10);
    // Five tenths counted down in single precision: the last tenth may take
    // a sixth step to reach 0.
    EXPECT_GE(calls, 5);
    EXPECT_LE(calls, 6);
}

TEST_F(EngineBlend, SteadyEngineWithoutThrottleFallsToTheLowLoop) {
    b->mopo = 2;
    b->motorRPM = 3000;
    b->accel = 0;
    b->EngineSound();
    b->EngineSound();  // the same pitch again: not revving up
    EXPECT_LT(s->HighEngine->volume, 0.6f);
    EXPECT_GT(s->LowEngine->volume, 0.4f);
}

TEST_F(EngineBlend, MopedNinetyNinePlaysOnlyTheLowLoop) {
    b->mopo = 99;
    b->motorRPM = 4000;
    b->EngineSound();
    EXPECT_EQ(s->IdleEngine->volume, 0);
    EXPECT_EQ(s->HighEngine->volume, 0);
    EXPECT_FLOAT_EQ(s->LowEngine->volume, 0.8f);
    EXPECT_FLOAT_EQ(s->LowEngine->pitch, 2.2f);
}

TEST_F(EngineBlend, TheRideRunsTheSoundOnlyWhileLive) {
    b->mopo = 2;
    b->ready = 0;
    b->motorRPM = 3000;
    scene.steps(3);
    EXPECT_EQ(b->Pitch, 0);
    scene.steps(55);  // one second in
    EXPECT_EQ(b->ready, 1);
    EXPECT_GT(b->Pitch, 1);
}

}  // namespace
