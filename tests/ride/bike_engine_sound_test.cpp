// The engine sound: the pitch rule by moped number, the blend of the idle,
// low and high loops, and the moped's EngineSound that runs it while the
// ride is live.
#include <gtest/gtest.h>

#include "platform/audio.hpp"
#include "ride/engine_sound.hpp"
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

// One step of the blend from loops at half volume.
struct Blend {
    fd::EngineMix mix{0.5f, 0.5f, 0.5f, 1, 1};
    float lastPitch = 0;
    fd::EngineInput in;
    float step() { return fd::blendEngine(in, lastPitch, mix); }
};

TEST(EngineBlend, IdlePitchFadesTowardsTheIdleLoop) {
    Blend b;
    b.in.moped = 1;
    b.in.motorRPM = 700;
    EXPECT_EQ(b.step(), 1);
    EXPECT_FLOAT_EQ(b.mix.idle, 0.55f);
    EXPECT_FLOAT_EQ(b.mix.low, 0.5f);
    EXPECT_FLOAT_EQ(b.mix.high, 0.45f);
}

// At a high pitch the idle loop fades to silence and no further, so it
// comes back as soon as the engine drops to idle.
TEST(EngineBlend, HighPitchFadesTheIdleLoopToSilenceNotBelow) {
    Blend b;
    b.in.moped = 20;
    b.in.motorRPM = 5600;
    b.in.accel = 1;
    for (int i = 0; i < 200; ++i) b.step();
    EXPECT_GT(b.step(), 1.8f) << "a pitch past the idle loop's fade";
    EXPECT_GE(b.mix.idle, 0);
    EXPECT_LT(b.mix.idle, 1e-3f);
    b.in.motorRPM = 700;
    b.in.accel = 0;
    b.step();
    // Moped 20 idles at pitch 1.2: the first step comes a tenth of the way
    // to 1.8 - 1.2 from silence, not from below it.
    EXPECT_NEAR(b.mix.idle, 0.06f, 1e-4f) << "the first idle step brings it back at once";
}

TEST(EngineBlend, RevvingUpCarriesTheHighLoopAndTheShiftTheLowOne) {
    Blend b;
    b.in.moped = 2;
    b.in.motorRPM = 3000;
    b.lastPitch = 1;
    const float pitch = 1.2f + 2300.0f / 3300;
    EXPECT_FLOAT_EQ(b.step(), pitch);
    // 1.8 - pitch is below 0 here: the idle loop fades towards silence.
    EXPECT_FLOAT_EQ(b.mix.idle, 0.5f + (0 - 0.5f) * 0.1f);
    EXPECT_FLOAT_EQ(b.mix.high, 0.6f);
    EXPECT_FLOAT_EQ(b.mix.low, 0.4f);
    EXPECT_FLOAT_EQ(b.mix.highPitch, pitch);
    EXPECT_FLOAT_EQ(b.mix.lowPitch, pitch);
    EXPECT_FLOAT_EQ(b.lastPitch, pitch);

    // Half a second after a shift the low loop carries, then the high one
    // again; each live step counts a tenth off the shift time.
    b.in.shiftTime = 0.5f;
    b.in.accel = 1;
    int steps = 0;
    do {
        const float high = b.mix.high;
        b.in.shiftTime = fd::shiftTimeAfterStep(b.in.shiftTime);
        b.step();
        ++steps;
        if (b.in.shiftTime != 0) {
            EXPECT_LT(b.mix.high, high) << steps;
        } else {
            EXPECT_GT(b.mix.high, high) << steps;
        }
    } while (b.in.shiftTime != 0 && steps < 10);
    // Five tenths counted down in single precision: the last tenth may take
    // a sixth step to reach 0.
    EXPECT_GE(steps, 5);
    EXPECT_LE(steps, 6);
}

TEST(EngineBlend, SteadyEngineWithoutThrottleFallsToTheLowLoop) {
    Blend b;
    b.in.moped = 2;
    b.in.motorRPM = 3000;
    b.step();
    b.step();  // the same pitch again: not revving up
    EXPECT_LT(b.mix.high, 0.6f);
    EXPECT_GT(b.mix.low, 0.4f);
}

TEST(EngineBlend, MopedNinetyNinePlaysOnlyTheLowLoop) {
    Blend b;
    b.in.moped = 99;
    b.in.motorRPM = 4000;
    b.step();
    EXPECT_EQ(b.mix.idle, 0);
    EXPECT_EQ(b.mix.high, 0);
    EXPECT_FLOAT_EQ(b.mix.low, 0.8f);
    EXPECT_FLOAT_EQ(b.mix.lowPitch, 2.2f);
}

TEST(EngineSoundOfTheRide, RunsOnlyWhileLiveAndFromTheLoopsItHas) {
    BikeScene scene;
    fd::BikeControl& b = scene.start();
    scene.state().motorRPM = 3000;
    scene.steps(3);
    EXPECT_EQ(scene.engine().pitch(), 0);
    EXPECT_EQ(scene.sounds.HighEngine->volume, 1) << "the fixture's loops start at full volume";
    scene.steps(55);  // one second in
    EXPECT_EQ(b.state().ready, 1);
    EXPECT_GT(scene.engine().pitch(), 1);
    EXPECT_FLOAT_EQ(scene.sounds.LowEngine->pitch, scene.engine().pitch());
    EXPECT_FLOAT_EQ(scene.sounds.HighEngine->pitch, scene.engine().pitch());
}

TEST(EngineSoundOfTheRide, AGearChangeHoldsTheHighLoopBackForHalfASecond) {
    BikeScene scene;
    fd::BikeControl& b = scene.start();
    scene.steps(60);
    ASSERT_EQ(b.state().ready, 1);
    b.clutchPress();
    b.setThrottle(1);
    scene.steps(30);  // revving on the clutch: the high loop carries
    const float high = scene.sounds.HighEngine->volume;
    EXPECT_GT(high, 0.9f);
    b.ShiftUp();
    EXPECT_EQ(b.state().shiftTime, 0.5f);
    scene.steps(1);
    EXPECT_LT(scene.sounds.HighEngine->volume, high);
    scene.steps(6);
    EXPECT_EQ(b.state().shiftTime, 0);
    const float low = scene.sounds.HighEngine->volume;
    scene.steps(1);
    EXPECT_GT(scene.sounds.HighEngine->volume, low);
}

}  // namespace
