// The turbo whistle's build-up, its blow-off and its links.
#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"
#include "ride/effect_sounds.hpp"
#include "ride/turbo_sound.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"
#include "tests/ride/bike_test_access.hpp"

using fdtest::SceneFixture;

namespace {

using fdtest::rig;

struct TurboFixture : SceneFixture {
    fd::TurboSound* turbo = nullptr;
    fd::AudioSource* whistle = nullptr;
    fd::EffectSounds* bank = nullptr;
    fd::BikeControl* bike = nullptr;

    // The fitted part is stored before the scene loads, since the whistle's object is kept or
    // removed according to it.
    explicit TurboFixture(int turboPart = 3) {
        fd::keys::partInUse(1).set(*store, turboPart);
        load([this](fd::Scene& s) {
            fd::Object& b = s.create("sound1");
            b.add<fd::AudioSource>();
            bank = &b.add<fd::EffectSounds>();
            fd::Object& t = s.create("sound4");
            whistle = &t.add<fd::AudioSource>("turbo", true, 0.2f);
            turbo = &t.add<fd::TurboSound>();
            // The moped's own riding stays off: the test sets its throttle and engine.
            bike = &s.create("mopo").add<fd::BikeControl>();
            bike->setEnabled(false);
        }, 1);
        frames(70);  // the second before the whistle links the moped
    }
    // Counts physics steps and not frames, so the boost numbers below hold even if a frame runs no
    // step.
    void steps(int n) {
        const long long target = rt.time().physicsSteps + n;
        while (rt.time().physicsSteps < target) rt.frame(fd::Time::kPhysicsStep);
    }
    // The values stay until the next call, because the disabled moped does not write over them.
    void throttle(float accel, float rpm) {
        rig(*bike).accel = accel;
        rig(*bike).motorRPM = rpm;
    }
};

}  // namespace

TEST(Turbo, LinksTheMopedASecondAfterTheStart) {
    TurboFixture fx;
    EXPECT_EQ(fx.turbo->ready, 1);
    EXPECT_EQ(fx.turbo->fitted, 1);
    EXPECT_EQ(fx.turbo->turboStage, 3);
    EXPECT_EQ(fx.turbo->moped, fx.bike->object().scene().find("mopo"));
    EXPECT_EQ(fx.turbo->effectBank, &fx.bank->object());
    EXPECT_TRUE(fx.whistle->isPlaying());
}

TEST(Turbo, BuildUpRaisesPitchAndVolumeUpToTheTop) {
    TurboFixture fx;
    fx.throttle(1, 3000);
    struct Row {
        int totalSteps;
        int boost;
        float pitch, volume;
    };
    // Each step adds 1 to the boost, 0.005 to the pitch from 0.5 and 0.006 to the volume from 0.2.
    // Step 50 therefore gives 0.75 and 0.5, and at 160 steps everything still stands at the values
    // of step 100.
    const Row rows[] = {{1, 1, 0.505f, 0.206f}, {50, 50, 0.75f, 0.5f}, {100, 100, 1.0f, 0.8f}, {160, 100, 1.0f, 0.8f}};
    int done = 0;
    for (const Row& r : rows) {
        // The rows hold totals from the start, so only the difference is run: 1, 49, 50 and then
        // 60 steps.
        fx.steps(r.totalSteps - done);
        done = r.totalSteps;
        EXPECT_EQ(fx.turbo->boost, r.boost) << r.totalSteps;
        EXPECT_NEAR(fx.whistle->pitch, r.pitch, 1e-5f) << r.totalSteps;
        EXPECT_NEAR(fx.whistle->volume, r.volume, 1e-5f) << r.totalSteps;
    }
}

TEST(Turbo, LettingGoAfterABuildUpBlowsOffOnce) {
    TurboFixture fx;
    fx.throttle(1, 3000);
    // Two steps are enough for a blow-off, while the single step in NoBlowOffWithoutARealBuildUp
    // is not.
    fx.steps(2);
    fx.throttle(0, 3000);
    fx.steps(1);
    EXPECT_EQ(fx.bank->lastPlayed(), "blowoff");
    // A single step without throttle drops the boost to 0 and puts pitch and volume back to their
    // base, with no gradual fall.
    EXPECT_EQ(fx.turbo->boost, 0);
    EXPECT_FLOAT_EQ(fx.whistle->pitch, 0.5f);
    EXPECT_FLOAT_EQ(fx.whistle->volume, 0.2f);

    // Replaces "blowoff" as the last sound, so that a second blow-off would be noticed.
    fx.bank->soitatail();  // something else on the bank
    fx.steps(5);
    EXPECT_EQ(fx.bank->lastPlayed(), "tail") << "the blow-off played again without a build-up";
}

TEST(Turbo, NoBlowOffWithoutARealBuildUp) {
    // One step of boost, or throttle on a stalled engine (10 rpm or less).
    struct Row {
        float rpm;
        int boostSteps;
        int boost;
    };
    const Row rows[] = {{3000, 1, 1}, {10, 5, 0}, {0, 5, 0}};
    for (const Row& r : rows) {
        TurboFixture fx;
        fx.throttle(1, r.rpm);
        fx.steps(r.boostSteps);
        EXPECT_EQ(fx.turbo->boost, r.boost) << r.rpm;
        fx.throttle(0, r.rpm);
        fx.steps(1);
        // The bank still names the sound it played before the throttle was touched, so nothing was
        // played on letting go.
        EXPECT_EQ(fx.bank->lastPlayed(), "startsound") << r.rpm;
    }
}

TEST(Turbo, AMissingMopedLeavesTheBuildUpAlone) {
    TurboFixture fx;
    fx.throttle(1, 3000);
    fx.steps(7);
    fx.turbo->moped = nullptr;
    // Throttle and engine speed are still set, yet the boost stays at 7: it neither climbs to 17
    // nor falls to 0.
    fx.steps(10);
    EXPECT_EQ(fx.turbo->boost, 7);
}

TEST(Turbo, ResetDisarmsForASecond) {
    TurboFixture fx;
    fx.throttle(1, 3000);
    fx.turbo->object().sendMessage("resettt");
    EXPECT_EQ(fx.turbo->ready, 0);
    // The throttle is held all the time, so only the cleared ready flag keeps the boost at 0.
    fx.steps(10);
    EXPECT_EQ(fx.turbo->boost, 0);
    fx.steps(45);
    EXPECT_EQ(fx.turbo->ready, 1);
    // Asks only for some boost, because the exact step on which the whistle arms again is not
    // fixed here.
    EXPECT_GT(fx.turbo->boost, 0);
}

TEST(Turbo, StockOrFirstTurboRemovesTheWhistle) {
    for (int part : {0, 1}) {
        TurboFixture fx(part);
        // The search covers inactive objects too, so a whistle that was merely switched off would
        // fail. The fixture's turbo and whistle pointers must not be used here, as their object is
        // gone.
        EXPECT_EQ(fx.rt.scene()->findIncludingInactive("sound4"), nullptr) << part;
    }
}
