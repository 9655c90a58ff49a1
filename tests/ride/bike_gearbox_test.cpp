// The manual gearbox, the clutch launch and the nitro.
#include <gtest/gtest.h>

#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace {

using fdtest::BikeScene;

class Gearbox : public ::testing::Test {
protected:
    BikeScene scene;
    fd::BikeControl* b = nullptr;
    void SetUp() override { b = &scene.start(); }
    // Past both shift delays.
    void waitOut() { scene.steps(30); }
    std::string gearShown() const {
        if (b->NeutralGear) return "N";
        return b->currentGear == 0 ? "R" : std::to_string(b->currentGear);
    }
};

TEST_F(Gearbox, DownGoesTwoOneNeutralReverseAndUpGoesStraightToFirst) {
    b->NeutralGear = false;
    b->ShiftUp();
    EXPECT_EQ(gearShown(), "2");
    const char* down[] = {"1", "N", "R", "R"};
    for (const char* expect : down) {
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

TEST_F(Gearbox, DownshiftInFirstWithTheClutchHeldStaysInFirst) {
    b->NeutralGear = true;
    b->currentGear = 1;
    waitOut();
    b->ShiftDown();
    EXPECT_EQ(b->currentGear, 1);
    EXPECT_TRUE(b->NeutralGear);
}

TEST_F(Gearbox, UpshiftsWaitHalfASecondDownshiftsATenth) {
    b->NeutralGear = false;
    b->motorRPM = 4000;
    b->ShiftUp();
    EXPECT_EQ(b->currentGear, 2);
    b->motorRPM = 4000;
    b->ShiftUp();  // inside the delay: no shift, but the rpm drop still happens
    EXPECT_EQ(b->currentGear, 2);
    EXPECT_EQ(b->motorRPM, 700);
    scene.steps(24);  // 0.48 s
    b->ShiftUp();
    EXPECT_EQ(b->currentGear, 2);
    scene.steps(2);
    b->ShiftUp();
    EXPECT_EQ(b->currentGear, 3);

    scene.steps(26);
    b->ShiftDown();
    EXPECT_EQ(b->currentGear, 2);
    scene.steps(4);  // 0.08 s
    b->ShiftDown();
    EXPECT_EQ(b->currentGear, 2);
    scene.steps(2);
    b->ShiftDown();
    EXPECT_EQ(b->currentGear, 1);
}

TEST_F(Gearbox, ShiftAppliesTheTableOfTheNewGear) {
    b->NeutralGear = false;
    b->ShiftUp();
    EXPECT_EQ(b->bikeSetting.LimitForwardSpeed, 20);  // 60 / 3
    EXPECT_EQ(b->bikeSetting.bikePower, 45);
    EXPECT_EQ(b->shiftTime, 0.5f);
}

TEST_F(Gearbox, UpshiftAboveFiveThousandSpinsOrLifts) {
    struct Case {
        float grip;
        bool spins;
    } cases[] = {{40, true}, {49, true}, {50, false}, {60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grip);
        waitOut();
        b->currentGear = 1;
        b->NeutralGear = false;
        b->suttaa = 0;
        b->shift = b->shifting = false;
        b->Wheelie = 0;
        b->motorRPM = 5200;
        b->grip = c.grip;
        b->ShiftUp();
        EXPECT_EQ(b->suttaa, c.spins ? 1 : 0);
        EXPECT_EQ(b->Wheelie, c.spins ? 0 : 10);
        EXPECT_EQ(b->shift, !c.spins);
        EXPECT_EQ(b->motorRPM, 700);
    }
}

TEST_F(Gearbox, UpshiftInTopGearChangesNothing) {
    waitOut();
    b->currentGear = 5;
    b->NeutralGear = false;
    b->motorRPM = 5200;
    b->grip = 40;
    b->ShiftUp();
    EXPECT_EQ(b->currentGear, 5);
    EXPECT_EQ(b->motorRPM, 5200);
    EXPECT_EQ(b->suttaa, 0);
    EXPECT_FALSE(b->bikeSounds.switchGear->isPlaying());
}

TEST_F(Gearbox, DownshiftAboveFiveThousandSpinsEvenInReverse) {
    waitOut();
    b->currentGear = 0;
    b->NeutralGear = false;
    b->motorRPM = 5200;
    b->ShiftDown();
    EXPECT_EQ(b->suttaa, 1);
    EXPECT_EQ(b->currentGear, 0);
    EXPECT_FALSE(b->NeutralGear);
    EXPECT_FALSE(b->bikeSounds.switchGear->isPlaying());
}

TEST_F(Gearbox, ClutchLaunchLiftsTheFrontWheelOrSpinsTheTyre) {
    struct Case {
        float rpm;
        bool wheelie, spins;
    } cases[] = {{4500, true, false}, {5500, false, true}, {2500, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        BikeScene s;
        fd::BikeControl& bike = s.start();
        fd::RigidBody& body = *bike.rigidbody();
        body.releaseAll();  // the green light
        bike.clutchPress();
        EXPECT_TRUE(bike.NeutralGear);
        bike.motorRPM = c.rpm;
        const fd::Vec3 before = body.velocity();
        bike.clutchRelease();
        EXPECT_FALSE(bike.NeutralGear);
        EXPECT_EQ(bike.Wheelie, c.wheelie ? 10 : 0);
        EXPECT_EQ(bike.shifting, c.wheelie);
        EXPECT_EQ(bike.suttaa, c.spins ? 1 : 0);
        s.steps(1);
        // The 14000 impulse along the moped's forward axis (world x).
        const float gained = fd::dot(body.velocity() - before, s.mopoObj->forward());
        EXPECT_GT(gained, 0.8f * 14000 / s.shape.mass);
        EXPECT_LT(gained, 1.2f * 14000 / s.shape.mass);
    }
}

TEST_F(Gearbox, NoLaunchImpulseWhenAlreadyRolling) {
    b->rigidbody()->releaseAll();
    b->speed = 12;
    b->motorRPM = 4500;
    fd::Vec3 v0 = b->rigidbody()->velocity();
    b->paastaakytkimen();
    b->rigidbody()->addForce({0, 0, 0});
    EXPECT_EQ(b->rigidbody()->velocity(), v0);
    EXPECT_EQ(b->Wheelie, 10);
}

TEST_F(Gearbox, LoosenedThrottleCutsTheEngineAtFiveThousand) {
    b->motorRPM = 5600;
    b->loysaanyt();
    EXPECT_EQ(b->motorRPM, 5000);
    b->motorRPM = 4200;
    b->loysaanyt();
    EXPECT_EQ(b->motorRPM, 4200);
}

// Steps of burning from a full tank, level by level. The tank is a 32-bit
// float: 100 less 0.9 a hundred and ten times is 0.99989, just below 1, so
// level 1 burns out one step before the exact figure of 111.
TEST(NitroBurn, EachLevelBurnsItsLength) {
    struct Case {
        int level, steps;
    } cases[] = {{1, 110}, {2, 124}, {3, 166}, {4, 248}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        BikeScene s;
        s.store->setInt("partinuse3", c.level);
        fd::BikeControl& b = s.start();
        const float limit = b.bikeSetting.LimitForwardSpeed;
        b.activatenos();
        b.nos = 1;
        EXPECT_EQ(b.bikeSetting.LimitForwardSpeed, limit + 20);
        EXPECT_EQ(s.store->getInt("partinuse3"), 0);
        int burnt = 0;
        while (b.nos == 1 && burnt < 400) {
            s.steps(1);
            ++burnt;
            if (b.nos == 1) {
                EXPECT_TRUE(b.bikeSounds.nitro->isPlaying());
                EXPECT_TRUE(b.bikeParticles.shiftParticle2->emitting);
            }
        }
        EXPECT_EQ(burnt, c.steps);
        EXPECT_EQ(b.bikeSetting.LimitForwardSpeed, limit);
        EXPECT_NEAR(s.find("Fill Image").get<fd::UiImage>()->fillAmount, b.nosmaara / 100, 1e-6);
        EXPECT_EQ(s.find("nitrobutton").position().x, 9999);
        EXPECT_FALSE(s.find("Main Camera").get<fd::TunnelVision>()->enabled());
        s.steps(1);
        EXPECT_FALSE(b.bikeSounds.nitro->isPlaying());
        EXPECT_FALSE(b.bikeParticles.shiftParticle2->emitting);
    }
}

TEST(NitroBurn, AShiftDuringTheBurnDropsTheBonusAndTheEndTakesItAgain) {
    BikeScene s;
    fd::BikeControl& b = s.start();
    b.NeutralGear = false;
    b.activatenos();
    b.nos = 1;
    EXPECT_EQ(b.bikeSetting.LimitForwardSpeed, 15 + 20);
    b.ShiftUp();
    EXPECT_EQ(b.bikeSetting.LimitForwardSpeed, 20);  // the table of second gear
    s.steps(200);
    EXPECT_EQ(b.nos, 0);
    EXPECT_EQ(b.bikeSetting.LimitForwardSpeed, 0);
}

}  // namespace
