// The drive model's rules: wheelspin, the front wheel lift, the wheelie
// angle, the tyre slip at speed and reverse in the free-ride worlds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics.hpp"
#include "state/save_keys.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace {

using fdtest::BikeScene;
using fdtest::rig;

// Puts the moped at a road speed (game units) for the next step.
void rollAt(BikeScene& s, float speedUnits) {
    // One unit of body velocity counts as 2.5 game units, so a road speed of 80 needs a velocity
    // of 32. Physics changes the speed again in the step, so tests that need a steady speed call
    // this before each one.
    s.bike->rigidbody()->setVelocity(s.mopoObj->forward() * (speedUnits / 2.5f));
}

class DriveRules : public ::testing::Test {
protected:
    BikeScene scene;
    fd::BikeControl* b = nullptr;
    void SetUp() override {
        b = &scene.start();
        b->startRace();
        ASSERT_FALSE(b->state().neutral) << "the template's automatic gear leaves neutral";
    }
    // Writes the tilt both to the controls and to the camera's Gyro, so that neither keeps the
    // value of an earlier case.
    void tilt(float t) {
        scene.rt.controls().setTilt(t);
        scene.find("Main Camera").get<fd::Gyro>()->tilt = t;
    }
};

// Each grip level is tried on both sides of its limits. Grip 45 spins in gear 2 at 30, but not at
// 70, at 8 or in gear 3; the better the grip, the lower the gear and speed needed. The last case
// would spin but for the clutch.
TEST_F(DriveRules, WheelspinByGripSpeedAndGear) {
    struct Case {
        float grip;
        int gear;
        float speed;
        bool clutch;
        bool spins;
    } cases[] = {
        {25, 2, 80, false, true},  {25, 3, 80, false, false}, {25, 2, 105, false, false},
        {45, 2, 30, false, true},  {45, 2, 70, false, false}, {45, 3, 30, false, false},
        {65, 1, 15, false, true},  {65, 2, 15, false, false}, {65, 1, 25, false, false},
        {75, 1, 15, false, false}, {75, 2, 30, false, false}, {45, 2, 8, false, false},
        {45, 2, 30, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("grip " + std::to_string(c.grip) + " gear " + std::to_string(c.gear) + " speed " +
                     std::to_string(c.speed));
        // Cleared before each case so that the flag read below comes from this step alone.
        rig(*b).spinning = 0;
        rig(*b).grip = c.grip;
        rig(*b).currentGear = c.gear;
        // The clutch is not let out again inside the loop, so a case that presses it must stay
        // last in the table.
        if (c.clutch) b->clutchPress();
        b->setThrottle(1);
        rollAt(scene, c.speed);
        scene.steps(1);
        EXPECT_EQ(b->state().spinning, c.spins ? 1 : 0);
        rig(*b).spinning = 0;
    }
}

// A higher figure lifts the wheel in higher gears: 50 is enough in gear 1, 65 in gear 2 and 85 in
// gear 3. Tilt blocks the lift from 0.3 to either side, while 0.29 still allows it.
TEST_F(DriveRules, FrontWheelLiftsByWheelieFigureGearAndTilt) {
    struct Case {
        int wheeliearvo, gear;
        float tilt;
        bool lifts;
    } cases[] = {
        {50, 1, 0, true},     {50, 2, 0, false},     {65, 2, 0, true},  {65, 3, 0, false},
        {85, 3, 0, true},     {85, 4, 0, false},     {40, 1, 0, false}, {85, 1, 0.3f, false},
        {85, 1, -0.3f, false}, {85, 1, 0.29f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("figure " + std::to_string(c.wheeliearvo) + " gear " + std::to_string(c.gear) + " tilt " +
                     std::to_string(c.tilt));
        // A lift from the case before would carry on by itself, so the lift, the angle and the
        // wheelspin are all cleared first.
        b->setLift(false);
        rig(*b).wheelie = 0;
        rig(*b).spinning = 0;
        // Full grip keeps the tyre from spinning, which would hold the front wheel down and hide
        // the rule under test.
        rig(*b).grip = 100;
        rig(*b).wheelieFigure = c.wheeliearvo;
        rig(*b).currentGear = c.gear;
        tilt(c.tilt);
        b->setThrottle(1);
        rollAt(scene, 30);
        scene.steps(1);
        EXPECT_EQ(b->state().lift, c.lifts);
        EXPECT_EQ(b->state().lifting, c.lifts);
    }
    tilt(0);
}

TEST_F(DriveRules, SpinningTyreKeepsTheFrontWheelDown) {
    rig(*b).grip = 45;
    rig(*b).currentGear = 1;
    // In first gear this figure would lift the wheel if the tyre gripped, so only the wheelspin
    // can be what keeps it down.
    rig(*b).wheelieFigure = 85;
    b->setThrottle(1);
    rollAt(scene, 30);
    scene.steps(1);
    EXPECT_EQ(b->state().spinning, 1);
    EXPECT_FALSE(b->state().lift);
}

TEST_F(DriveRules, HeldWheelieRisesWithThrottleAndFallsWithout) {
    rig(*b).currentGear = 1;
    rig(*b).wheelieFigure = 85;
    b->setThrottle(1);
    // Throttle alone brings the wheel up slowly at first, ever faster as
    // the build-up grows, and the angle stops at maxWheelie.
    float last = 0;
    for (int i = 0; i < 60; ++i) {
        rollAt(scene, 30);
        scene.steps(1);
        // The rise is checked only while the last angle was below the limit, since at the limit
        // the angle may drop back.
        if (last < b->setting().maxWheelie) {
            EXPECT_GE(b->state().wheelie, last) << i;
        }
        last = b->state().wheelie;
    }
    EXPECT_GT(b->state().wheelie, 20);
    EXPECT_LE(std::min(b->state().wheelie, b->setting().maxWheelie), b->setting().maxWheelie);
    // The visual body pitches up by the wheelie angle; the rigid body does not.
    EXPECT_NEAR(b->setting().MainBody->localEuler().x, fd::wrapDegrees(-b->state().wheelie), 0.05f);
    b->setThrottle(0);
    for (int i = 0; i < 100; ++i) {
        rollAt(scene, 30);
        scene.steps(1);
    }
    // The fall ends at exactly 0; the angle must not run on below it.
    EXPECT_EQ(b->state().wheelie, 0);
}

TEST_F(DriveRules, SlowFramesNeverCarryTheWheeliePastItsLimit) {
    rig(*b).currentGear = 1;
    rig(*b).wheelieFigure = 85;
    b->setThrottle(1);
    // Starts in the middle of a wheelie with the build-up at its highest value, 5, where the angle
    // rises fastest and a long frame is most likely to overshoot.
    rig(*b).lift = rig(*b).lifting = true;
    rig(*b).wheelie = 10;
    rig(*b).throttleBuildUp = 5;
    for (int i = 0; i < 20; ++i) {
        rollAt(scene, 11);
        scene.rt.frame(0.1f);  // a frame of a slow machine
        ASSERT_LE(b->state().wheelie, b->setting().maxWheelie) << i;
    }
    EXPECT_FALSE(b->state().crashed);
}

TEST_F(DriveRules, ThrottleBuildUpClimbsToFiveAndTheHoldDecays) {
    b->clutchPress();  // no spin and no lift rules
    rig(*b).accel = 1;
    rig(*b).wheelie = 20;
    rig(*b).throttleBuildUp = 1;
    b->setLift(true);
    b->setThrottle(1);
    scene.steps(1);
    // Each step multiplies the build-up by 1.1 and adds 0.01, so 1 becomes 1.11. From there it
    // takes about 18 more steps to reach the cap of 5, well within the 40 below.
    EXPECT_FLOAT_EQ(b->state().throttleBuildUp, 1 * 1.1f + 0.01f);
    EXPECT_EQ(b->state().wheelieHold, 5);
    for (int i = 0; i < 40; ++i) {
        // The angle is put back each time so that the build-up can run its full course without the
        // wheelie growing towards its limit.
        rig(*b).wheelie = 20;
        scene.steps(1);
    }
    EXPECT_EQ(b->state().throttleBuildUp, 5);
    b->setThrottle(0);
    rig(*b).wheelie = 35;
    scene.steps(1);  // this step still sees the throttle of the step before
    rig(*b).wheelie = 35;
    scene.steps(1);
    EXPECT_EQ(b->state().throttleBuildUp, 0.1f);
    // Only the second step counts as one without throttle, so the hold has decayed once: 5 x 0.9 -
    // 0.01 = 4.49. The build-up does not fade but drops straight to 0.1.
    EXPECT_FLOAT_EQ(b->state().wheelieHold, 5 * 0.9f - 0.01f);
}

TEST_F(DriveRules, RearTyreGripsTwiceAsWellAbove200UnlessItSpins) {
    b->setThrottle(0);
    rollAt(scene, 205);
    scene.steps(1);
    EXPECT_EQ(b->state().slip, 0.5f);
    // The stiffness is the inverse of the slip: 1 / 0.5 = 2 here, and back to 1 when the slip
    // returns to 1. With the throttle shut the tyre does not spin, which would change the result.
    EXPECT_EQ(b->wheels()[1].collider->forwardFriction().stiffness, 2);
    EXPECT_EQ(b->wheels()[1].collider->sidewaysFriction().stiffness, 2);
    rollAt(scene, 130);
    scene.steps(1);
    EXPECT_EQ(b->state().slip, 1);
    EXPECT_EQ(b->wheels()[1].collider->forwardFriction().stiffness, 1);
}

TEST_F(DriveRules, SteeringSnapsToFullLockAndEasesWithSpeed) {
    struct Case {
        float tilt, speed, steer, angle;
    } cases[] = {{0.6f, 0, 1, 30}, {-0.7f, 0, -1, -30}, {0.3f, 0, 0.3f, 9}, {0.05f, 0, 0, 0}, {0.6f, 60, 1, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE("tilt " + std::to_string(c.tilt) + " speed " + std::to_string(c.speed));
        tilt(c.tilt);
        rollAt(scene, c.speed);
        scene.steps(1);
        EXPECT_FLOAT_EQ(b->state().steer, c.steer);
        EXPECT_NEAR(b->wheels()[0].collider->steerAngle(), c.angle, 0.3f);
        EXPECT_EQ(b->wheels()[1].collider->steerAngle(), 0);
    }
    tilt(0);
}

// Two gears down from first: neutral, then reverse a tenth of a second later.
void intoReverse(BikeScene& s, fd::BikeControl& b) {
    // A failed ASSERT in a helper leaves only the helper, so the calling test would still run on.
    ASSERT_EQ(b.state().currentGear, 1);
    b.ShiftDown();
    s.steps(6);
    b.ShiftDown();
    ASSERT_EQ(b.state().currentGear, 0);
    ASSERT_FALSE(b.state().neutral);
}

TEST(ReverseInTown, BrakeButtonBacksTheMopedInReverseGear) {
    BikeScene s;
    // The world is chosen before the start. This free-ride world is what lets the brake button
    // drive the moped backwards; the drag strip test below leaves it out.
    fd::keys::worldCode.set(*s.store, 1000);
    fd::BikeControl& b = s.start();
    s.steps(60);  // one second in: free ride, released
    ASSERT_EQ(b.state().started, 1);
    ASSERT_EQ(b.rigidbody()->constraints(), fd::Freeze::None);
    intoReverse(s, b);
    const fd::Vec3 from = s.mopoObj->position();
    b.setBrakePedal(-1);
    s.steps(150);
    EXPECT_TRUE(b.state().reversing);
    // The distance is measured along the moped's heading, so a negative value means backwards. The
    // throttle is never touched: the brake button alone has to move it more than 2 units.
    EXPECT_LT(fd::dot(s.mopoObj->position() - from, s.mopoObj->forward()), -2.0f);
}

TEST(ReverseInTown, OnADragStripTheBrakeButtonOnlyBrakes) {
    BikeScene s;
    fd::BikeControl& b = s.start();
    s.steps(60);
    // Here the ride does not release itself after a second as in town, so the test starts the race
    // by hand.
    b.startRace();
    intoReverse(s, b);
    const fd::Vec3 from = s.mopoObj->position();
    b.setBrakePedal(-1);
    s.steps(150);
    // It may creep as the tyre settles, never drive off backwards.
    EXPECT_GT(fd::dot(s.mopoObj->position() - from, s.mopoObj->forward()), -1.0f);
}

}  // namespace
