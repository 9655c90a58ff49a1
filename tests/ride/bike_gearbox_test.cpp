// The manual gearbox, the clutch launch and the nitro.
#include <gtest/gtest.h>

#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "state/save_keys.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace {

using fdtest::BikeScene;
using fdtest::rig;

// Gives each test a default moped with six ratios, one step into its ride and in first gear.
// Shifts are ignored while a delay runs, so tests call waitOut() between shifts unless the delay
// is what they check.
class Gearbox : public ::testing::Test {
protected:
    BikeScene scene;
    fd::BikeControl* b = nullptr;
    void SetUp() override { b = &scene.start(); }
    // Past both shift delays.
    void waitOut() { scene.steps(30); }
    // Neutral is asked first because the gear number survives it: with the clutch held in first
    // gear, the state reads neutral and gear 1 at once.
    std::string gearShown() const {
        if (b->state().neutral) return "N";
        return b->state().currentGear == 0 ? "R" : std::to_string(b->state().currentGear);
    }
};

TEST_F(Gearbox, DownGoesTwoOneNeutralReverseAndUpGoesStraightToFirst) {
    ASSERT_EQ(gearShown(), "1");
    b->ShiftUp();
    EXPECT_EQ(gearShown(), "2");
    // Starts from second gear. The repeated R is a downshift in reverse, which has nowhere further
    // to go.
    const char* down[] = {"1", "N", "R", "R"};
    for (const char* expect : down) {
        // Without this wait the delay of the shift before would swallow the downshift.
        waitOut();
        b->ShiftDown();
        EXPECT_EQ(gearShown(), expect);
    }
    waitOut();
    b->ShiftUp();
    EXPECT_EQ(gearShown(), "1");  // from reverse
    waitOut();
    b->ShiftDown();
    EXPECT_EQ(gearShown(), "N");
    waitOut();
    b->ShiftUp();
    EXPECT_EQ(gearShown(), "1");  // from neutral
}

// The clutch makes neutral without touching the gear number. A downshift then must not be taken
// for the one that leads from neutral to reverse, as it does with the clutch out.
TEST_F(Gearbox, DownshiftInFirstWithTheClutchHeldStaysInFirst) {
    b->clutchPress();
    ASSERT_EQ(b->state().currentGear, 1);
    waitOut();
    b->ShiftDown();
    EXPECT_EQ(b->state().currentGear, 1);
    EXPECT_TRUE(b->state().neutral);
}

TEST_F(Gearbox, UpshiftsWaitHalfASecondDownshiftsATenth) {
    // Stays below 5000 so that neither the spin nor the lift of a hard upshift takes part.
    rig(*b).motorRPM = 4000;
    b->ShiftUp();
    EXPECT_EQ(b->state().currentGear, 2);
    rig(*b).motorRPM = 4000;
    b->ShiftUp();  // inside the delay: no shift, but the rpm drop still happens
    EXPECT_EQ(b->state().currentGear, 2);
    EXPECT_EQ(b->state().motorRPM, 700);
    scene.steps(24);  // 0.48 s
    b->ShiftUp();
    EXPECT_EQ(b->state().currentGear, 2);
    // Makes 26 steps, or 0.52 s, since the shift to second. The refused tries in between have not
    // started the delay again, or this would be too early.
    scene.steps(2);
    b->ShiftUp();
    EXPECT_EQ(b->state().currentGear, 3);

    // Clears the half second of the last upshift, so that only the downshift delay is measured
    // from here: 0.08 s is refused and 0.12 s is enough.
    scene.steps(26);
    b->ShiftDown();
    EXPECT_EQ(b->state().currentGear, 2);
    scene.steps(4);  // 0.08 s
    b->ShiftDown();
    EXPECT_EQ(b->state().currentGear, 2);
    scene.steps(2);
    b->ShiftDown();
    EXPECT_EQ(b->state().currentGear, 1);
}

TEST_F(Gearbox, ShiftAppliesTheTableOfTheNewGear) {
    b->ShiftUp();
    EXPECT_EQ(b->setting().LimitForwardSpeed, 20);  // 60 / 3
    EXPECT_EQ(b->setting().bikePower, 45);
    // Read before any further step, so the delay still stands at its full half second.
    EXPECT_EQ(b->state().shiftTime, 0.5f);
}

// Pins the border at grip 50: 49 still spins the tyre, while 50 lifts the front wheel to 10
// degrees. The rpm falls to 700 either way.
TEST_F(Gearbox, UpshiftAboveFiveThousandSpinsOrLifts) {
    struct Case {
        float grip;
        bool spins;
    } cases[] = {{40, true}, {49, true}, {50, false}, {60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grip);
        waitOut();
        // Every pass after the first begins in second gear, where the last one left it, and goes
        // back down to first.
        if (b->state().currentGear == 2) {
            b->ShiftDown();
            waitOut();
        }
        ASSERT_EQ(gearShown(), "1");
        // One ride serves all the cases, so what the last upshift left behind is cleared here.
        rig(*b).spinning = 0;
        rig(*b).lift = rig(*b).lifting = false;
        rig(*b).wheelie = 0;
        rig(*b).motorRPM = 5200;
        // Set after the downshift, since a shift writes the grip of its gear. The upshift also has
        // to judge the grip before it applies second gear, whose 100 + 10 = 110 would never spin.
        rig(*b).grip = c.grip;
        b->ShiftUp();
        EXPECT_EQ(b->state().spinning, c.spins ? 1 : 0);
        EXPECT_EQ(b->state().wheelie, c.spins ? 0 : 10);
        EXPECT_EQ(b->state().lift, !c.spins);
        EXPECT_EQ(b->state().motorRPM, 700);
    }
}

TEST_F(Gearbox, UpshiftInTopGearChangesNothing) {
    // Four upshifts lead from first to fifth, the top gear of six ratios.
    for (int gear = 2; gear <= 5; ++gear) {
        waitOut();
        b->ShiftUp();
    }
    waitOut();
    ASSERT_EQ(gearShown(), "5");
    ASSERT_FALSE(scene.sounds.switchGear->isPlaying()) << "the last click is over";
    const unsigned clicks = b->state().events.gearChanges;
    // In a lower gear 5200 rpm with grip 40 would spin the tyre and drop the rpm to 700, so
    // unchanged values show that the whole shift was skipped.
    rig(*b).motorRPM = 5200;
    rig(*b).grip = 40;
    b->ShiftUp();
    EXPECT_EQ(b->state().currentGear, 5);
    EXPECT_EQ(b->state().motorRPM, 5200);
    EXPECT_EQ(b->state().spinning, 0);
    scene.steps(1);
    EXPECT_EQ(b->state().events.gearChanges, clicks);
    EXPECT_FALSE(scene.sounds.switchGear->isPlaying());
}

TEST_F(Gearbox, DownshiftAboveFiveThousandSpinsEvenInReverse) {
    // The two downshifts go from first to neutral and from neutral to reverse.
    for (int i = 0; i < 2; ++i) {
        waitOut();
        b->ShiftDown();
    }
    waitOut();
    ASSERT_EQ(gearShown(), "R");
    ASSERT_FALSE(scene.sounds.switchGear->isPlaying()) << "the last click is over";
    rig(*b).motorRPM = 5200;
    // The spin depends on the rpm alone here: the gear stays at 0 and no click follows, yet the
    // tyre breaks loose.
    b->ShiftDown();
    EXPECT_EQ(b->state().spinning, 1);
    EXPECT_EQ(b->state().currentGear, 0);
    EXPECT_FALSE(b->state().neutral);
    scene.steps(1);
    EXPECT_FALSE(scene.sounds.switchGear->isPlaying());
}

TEST_F(Gearbox, EveryGearChangeClicks) {
    waitOut();
    b->ShiftUp();
    scene.steps(1);
    EXPECT_TRUE(scene.sounds.switchGear->isPlaying());
    // The click does not loop and ends within this 0.6 s. Only then can the next check tell the
    // downshift's click from the upshift's.
    waitOut();
    EXPECT_FALSE(scene.sounds.switchGear->isPlaying());
    b->ShiftDown();
    scene.steps(1);
    EXPECT_TRUE(scene.sounds.switchGear->isPlaying());
}

// The rpm at release picks the outcome: 4500 lifts the front wheel, 5500 spins the tyre and 2500
// does neither. The forward impulse comes in all three.
TEST_F(Gearbox, ClutchLaunchLiftsTheFrontWheelOrSpinsTheTyre) {
    struct Case {
        float rpm;
        bool wheelie, spins;
    } cases[] = {{4500, true, false}, {5500, false, true}, {2500, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        // A new moped for each case, so every launch begins at a standstill and not with the speed
        // gained in the case before.
        BikeScene s;
        fd::BikeControl& bike = s.start();
        fd::RigidBody& body = *bike.rigidbody();
        body.releaseAll();  // the green light
        bike.clutchPress();
        EXPECT_TRUE(bike.state().neutral);
        rig(bike).motorRPM = c.rpm;
        const fd::Vec3 before = body.velocity();
        bike.clutchRelease();
        EXPECT_FALSE(bike.state().neutral);
        EXPECT_EQ(bike.state().wheelie, c.wheelie ? 10 : 0);
        EXPECT_EQ(bike.state().lifting, c.wheelie);
        EXPECT_EQ(bike.state().spinning, c.spins ? 1 : 0);
        // The step lets the impulse reach the velocity before it is measured.
        s.steps(1);
        // The 14000 impulse along the moped's forward axis (world x).
        const float gained = fd::dot(body.velocity() - before, s.mopoObj->forward());
        // 14000 on a mass of 300 is about 46.7. The bounds of 37.3 and 56 leave room for the other
        // forces of the step.
        EXPECT_GT(gained, 0.8f * 14000 / s.shape.mass);
        EXPECT_LT(gained, 1.2f * 14000 / s.shape.mass);
    }
}

TEST_F(Gearbox, NoLaunchImpulseWhenAlreadyRolling) {
    b->rigidbody()->releaseAll();
    // Set in the state by hand and followed by no step, so the release sees a rolling moped
    // although the body itself has not been pushed.
    rig(*b).speed = 12;
    rig(*b).motorRPM = 4500;
    fd::Vec3 v0 = b->rigidbody()->velocity();
    b->paastaakytkimen();
    b->rigidbody()->addForce({0, 0, 0});
    EXPECT_EQ(b->rigidbody()->velocity(), v0);
    // The lift still comes at 4500 rpm; rolling takes away only the push.
    EXPECT_EQ(b->state().wheelie, 10);
}

// It is a ceiling, not a setting: 5600 comes down to 5000, but 4200 stays as it is.
TEST_F(Gearbox, LoosenedThrottleCutsTheEngineAtFiveThousand) {
    rig(*b).motorRPM = 5600;
    b->loysaanyt();
    EXPECT_EQ(b->state().motorRPM, 5000);
    rig(*b).motorRPM = 4200;
    b->loysaanyt();
    EXPECT_EQ(b->state().motorRPM, 4200);
}

// Steps of burning from a full tank, level by level. The tank is a 32-bit
// float: 100 less 0.9 a hundred and ten times is 0.99989, just below 1, so
// level 1 burns out one step before the exact figure of 111.
TEST(NitroBurn, EachLevelBurnsItsLength) {
    // At 0.02 s a step the burns last from 2.2 s at level 1 to 4.96 s at level 4.
    struct Case {
        int level, steps;
    } cases[] = {{1, 110}, {2, 124}, {3, 166}, {4, 248}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        BikeScene s;
        // Stored before the start, which loads the nitro level from the fitted part.
        fd::keys::partInUse(3).set(*s.store, c.level);
        fd::BikeControl& b = s.start();
        const float limit = b.setting().LimitForwardSpeed;
        ASSERT_TRUE(b.fireNitro(1));
        EXPECT_FALSE(b.fireNitro(1)) << "a second press while it burns";
        // Adds to the limit of the current gear, here 15 + 20 = 35. The refused second press must
        // not add another 20.
        EXPECT_EQ(b.setting().LimitForwardSpeed, limit + 20);
        // The part is used up at the moment of firing, not when the tank runs dry.
        EXPECT_EQ(fd::keys::partInUse(3).get(*s.store), 0);
        int burnt = 0;
        // The bound of 400 ends the loop even if the burn never stops; the step count below then
        // fails.
        while (b.state().nitro == 1 && burnt < 400) {
            s.steps(1);
            ++burnt;
            // The state goes out inside the last counted step, so sound and flame are only
            // expected after steps that leave the nitro burning.
            if (b.state().nitro == 1) {
                EXPECT_TRUE(s.sounds.nitro->isPlaying());
                EXPECT_TRUE(s.particles.shiftParticle2->emitting);
            }
        }
        EXPECT_EQ(burnt, c.steps);
        EXPECT_EQ(b.setting().LimitForwardSpeed, limit);
        EXPECT_NEAR(s.find("Fill Image").get<fd::UiImage>()->fillAmount, b.state().nitroTank / 100, 1e-6);
        EXPECT_EQ(s.find("nitrobutton").position().x, 9999);
        EXPECT_FALSE(s.find("Main Camera").get<fd::TunnelVision>()->enabled());
        // The sound and the flame are checked one step after the state has ended, which gives the
        // views a frame to follow it.
        s.steps(1);
        EXPECT_FALSE(s.sounds.nitro->isPlaying());
        EXPECT_FALSE(s.particles.shiftParticle2->emitting);
    }
}

// The bonus is added to and taken from the limit itself, with no memory of the gear it was fired
// in. The limit goes from 35 to second gear's 20, and the end of the burn takes 20 more, which
// leaves 0.
TEST(NitroBurn, AShiftDuringTheBurnDropsTheBonusAndTheEndTakesItAgain) {
    BikeScene s;
    fd::BikeControl& b = s.start();
    ASSERT_FALSE(b.state().neutral);
    ASSERT_TRUE(b.fireNitro(1));
    EXPECT_EQ(b.setting().LimitForwardSpeed, 15 + 20);
    b.ShiftUp();
    EXPECT_EQ(b.setting().LimitForwardSpeed, 20);  // the table of second gear
    // Longer than the 110 steps that the fitted level 1 burns.
    s.steps(200);
    EXPECT_EQ(b.state().nitro, 0);
    EXPECT_EQ(b.setting().LimitForwardSpeed, 0);
}

}  // namespace
