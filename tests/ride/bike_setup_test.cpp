// The wheel set-up at creation and the ride start with its one-second step.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics.hpp"
#include "state/save_keys.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace {

using fdtest::BikeScene;

// Index 0 is the front wheel and index 1 the back one, and the later checks rely on that order.
// The back wheel alone drives, and the front wheel alone steers, up to 30.
TEST(BikeSetup, WheelContactsAreBuiltOnTheMopedCentreLine) {
    BikeScene s;
    fd::BikeControl& b = s.start();
    ASSERT_EQ(b.wheels().size(), 2u);
    const char* names[] = {"WheelFrontWheelContact", "WheelBackWheelContact"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        const fd::WheelComponent& w = b.wheels()[i];
        ASSERT_NE(w.collider, nullptr);
        fd::Object& o = w.collider->object();
        EXPECT_EQ(o.name(), names[i]);
        EXPECT_EQ(o.parent(), s.mopoObj);
        EXPECT_EQ(o.localPosition().x, 0);
        EXPECT_EQ(w.drive, i == 1);
        EXPECT_EQ(w.maxSteer, i == 0 ? 30 : 0);
        EXPECT_EQ(w.startPos.y, -0.1f);
        EXPECT_EQ(w.collider->damper(), 5000);  // whatever `dampers` says
        EXPECT_EQ(w.collider->spring(), 35000);
        EXPECT_FLOAT_EQ(w.collider->targetPosition(), 0.9f);
        EXPECT_FLOAT_EQ(w.collider->radius(), 0.3f);
        EXPECT_FLOAT_EQ(w.collider->suspensionDistance(), 0.2f);
        EXPECT_FLOAT_EQ(w.collider->sidewaysFriction().asymptoteValue, 0.75f);
        EXPECT_FLOAT_EQ(w.collider->forwardFriction().asymptoteSlip, 0.8f);
    }
    EXPECT_EQ(b.state().mopedNumber, 2);
}

TEST(BikeSetup, DragRaceHoldsTheMopedUntilTheRaceLetsGo) {
    BikeScene s;
    fd::BikeControl& b = s.start();
    // Height and tilt stay free, so the held moped can still settle on its springs while it cannot
    // roll away or turn.
    EXPECT_EQ(b.rigidbody()->constraints(),
              fd::Freeze::PositionX | fd::Freeze::PositionZ | fd::Freeze::RotationY);
    // A step is 0.02 s, so 60 steps make 1.2 s, enough for the one-second step to have run.
    s.steps(60);
    EXPECT_EQ(b.state().ready, 1);
    // Being ready does not mean being started: the one-second step sets the first, and here the
    // second stays 0 with the body still frozen.
    EXPECT_EQ(b.state().started, 0);
    EXPECT_NE(b.rigidbody()->constraints(), fd::Freeze::None);
    EXPECT_FALSE(s.find("control2").activeSelf());
}

TEST(BikeSetup, FreeRideLetsGoOneSecondIn) {
    BikeScene s;
    // The world code must be in the store before start(), because started is expected to be 1
    // before a single step has run.
    fd::keys::worldCode.set(*s.store, 1001);
    fd::BikeControl& b = s.start([](fd::Scene& sc) {
        // Two parents share one name on purpose. Both stands must end up inactive, so a lookup
        // that stops at the first match would fail here.
        fd::Object& stand = sc.create("kickstandparent");
        sc.create("stand", &stand);
        fd::Object& other = sc.create("kickstandparent");
        sc.create("stand2", &other);
        sc.create(" L Calf");
    });
    EXPECT_EQ(b.state().started, 1);
    EXPECT_TRUE(s.find("control2").activeSelf());
    EXPECT_TRUE(s.find("control3").activeSelf());
    // 55 steps are 1.1 s, just past the one-second step that frees the body and puts the stands
    // away.
    s.steps(55);
    EXPECT_EQ(b.state().ready, 1);
    EXPECT_EQ(b.rigidbody()->constraints(), fd::Freeze::None);
    EXPECT_FALSE(s.find("stand").activeSelf());
    EXPECT_FALSE(s.find("stand2").activeSelf());
    EXPECT_NE(s.rt.scene()->find("kicksstandparent2"), nullptr);
    EXPECT_NEAR(s.find(" L Calf").localEuler().z, 100, 1e-3);
}

TEST(BikeSetup, TheRiderLinkedOneSecondInTakesTheFallEvenWhenRenamed) {
    BikeScene s;
    fd::BikeControl& b = s.start();
    s.steps(55);
    // The rider is linked by now, so the renaming below comes after the link and not before it.
    ASSERT_EQ(b.state().ready, 1);
    // The moped assembly's rag-doll swap renames the rider and puts another "Player" in its place.
    s.find("Player").setName("Player69");
    // The newcomer carries its own message log, so a rider looked up by name at the moment of the
    // crash would show up as a count on the wrong object.
    fd::Object& doll = s.rt.scene()->create("Player");
    doll.add<fdtest::MessageLog>();
    fd::Object& rock = s.rt.scene()->create("rock");
    rock.setTag("este");
    s.touch(rock);
    EXPECT_EQ(s.log("Player69").count("kaatuunytt"), 1);
    EXPECT_EQ(doll.get<fdtest::MessageLog>()->count("kaatuunytt"), 0);
}

}  // namespace

// Another component may take the moped's wheel contacts away in mid-ride
// (the opponent's dressing removes the player's contacts by name when it
// runs twice): the moped rides on without them and never reaches into the
// freed contacts.
TEST(BikeSetup, WheelContactsTakenAwayInMidRide) {
    BikeScene s;
    fd::BikeControl& b = s.start();
    // The contacts go only after the one-second step, so the moped has already been set up with
    // them.
    s.steps(60);
    for (const char* name : {"WheelFrontWheelContact", "WheelBackWheelContact"})
        s.rt.scene()->remove(&s.find(name));
    // With the throttle held, the drive code keeps running for 120 steps, or 2.4 s, with no wheel
    // contact to push on.
    s.rt.controls().press("throttle");
    s.steps(120);
    // The wheel entries stay in the list and their collider reads as null, so code that uses a
    // wheel must check it first.
    for (const fd::WheelComponent& w : b.wheels()) EXPECT_EQ(w.collider, nullptr);
    EXPECT_TRUE(std::isfinite(b.state().speed));
}
