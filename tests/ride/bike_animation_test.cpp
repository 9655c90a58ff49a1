// The rider's fall, its menu, the level-end rewards, the pause by the back
// key and the rider kept on the moped's body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ride/engine_sound.hpp"
#include "state/save_keys.hpp"
#include "tests/ride/ride_fixture.hpp"

using fdtest::RideFixture;
using fdtest::rig;

TEST(RiderFall, SwapsInTheRagdollAndThrowsItWithTheMoped) {
    RideFixture fx;
    fx.body->setVelocity({8, 0, 0});
    // The speed is read back after a step and not taken as 8, because the step may change it; the
    // rag-doll is compared with what the moped really had.
    fx.steps(1);
    const fd::Vec3 v = fx.body->velocity();
    ASSERT_GT(v.x, 5);

    // Sent as a message by name, and the result shows that something on the rider answered it.
    ASSERT_TRUE(fx.rider->sendMessage("kaatuunytt"));
    EXPECT_EQ(fx.swap->calls, 1);
    // The rider gives up its name and its parent, so from here on "Player" finds the rag-doll. The
    // fixture's pointer still leads to the old rider.
    EXPECT_EQ(fx.rider->name(), "Player69");
    EXPECT_EQ(fx.rider->parent(), nullptr);
    fd::Object* doll = fx.scene().find("Player");
    ASSERT_NE(doll, nullptr);
    ASSERT_NE(doll, fx.rider);
    std::vector<fd::RigidBody*> parts;
    doll->getAllInChildren(parts);
    // Each of the 11 parts must carry the moped's speed; a part left at rest would pull on the
    // joints.
    ASSERT_EQ(parts.size(), 11u);
    for (fd::RigidBody* p : parts) EXPECT_NEAR(p->velocity().x, v.x, 1e-3f) << p->object().name();

    EXPECT_TRUE(fx.bike->state().crashed);
    EXPECT_EQ(fx.bike->state().ready, 0);
    EXPECT_FLOAT_EQ(fx.body->drag(), 10);
    EXPECT_FLOAT_EQ(fx.body->angularDrag(), 10);
    EXPECT_FALSE(fx.menu->child(0)->activeSelf());
}

TEST(RiderFall, WheelsComeOffAsFreeBodies) {
    RideFixture fx;
    fx.body->setVelocity({6, 0, 0});
    fx.steps(1);
    // Taken before the fall, while the rider still sits on the moped.
    const fd::Vec3 right = fx.rider->right();
    fx.anim->kaatuunytt();
    for (const char* name : {"WheelFront", "WheelBack"}) {
        fd::Object* wheel = fx.scene().find(name);
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->parent(), nullptr) << name;
        fd::RigidBody* b = wheel->get<fd::RigidBody>();
        ASSERT_NE(b, nullptr) << name;
        fd::Object* tyre = wheel->findChild("loosetyre");
        ASSERT_NE(tyre, nullptr) << name;
        ASSERT_NE(tyre->get<fd::Collider>(), nullptr) << name;
    }
    // The front tyre takes the shape of the wheel's own collider.
    EXPECT_NE(fx.scene().find("WheelFront")->findChild("loosetyre")->get<fd::BoxCollider>(), nullptr);
    EXPECT_NE(fx.scene().find("WheelBack")->findChild("loosetyre")->get<fd::SphereCollider>(), nullptr);
    fd::Object* front = fx.scene().find("WheelFront");
    // Noted after the fall and before the next step, so the difference is what one step of free
    // flight gives.
    const fd::Vec3 start = front->position();
    fx.steps(1);
    // The wheel's own collider, which the moped switches, is gone.
    EXPECT_EQ(front->get<fd::Collider>(), nullptr);
    // Sideways along the rider's right, and on with the moped's speed.
    const fd::Vec3 moved = front->position() - start;
    EXPECT_GT(fd::dot(front->get<fd::RigidBody>()->velocity(), right), 0.0f);
    EXPECT_GT(moved.x, 0.05f);
    // Both come down on the road and stay on it.
    fx.steps(150);
    // The small allowance below zero lets a wheel settle slightly into the road without failing.
    for (const char* name : {"WheelFront", "WheelBack"})
        EXPECT_GT(fx.scene().find(name)->position().y, -0.05f) << name << " fell through the road";
}

TEST(RiderFall, SilencesTheRideAndBringsTheMenuAfter200Steps) {
    RideFixture fx;
    fx.anim->kaatuunytt();
    EXPECT_FLOAT_EQ(fx.volumeOf("Low"), 0);
    EXPECT_FLOAT_EQ(fx.volumeOf("High"), 0);
    EXPECT_FLOAT_EQ(fx.volumeOf("sound1"), 0);
    EXPECT_FLOAT_EQ(fx.volumeOf("sound4"), 0);
    EXPECT_EQ(fx.scene().find("sound4")->get<fd::TurboSound>()->ready, 0);
    EXPECT_EQ(fx.anim->countingDown, 1);

    // The edge is tested from both sides: after 199 steps the menu is away and the master volume
    // still 1, and step 200 brings the menu, ends the count and mutes everything.
    fx.steps(199);
    EXPECT_FALSE(fx.menuInView());
    EXPECT_FLOAT_EQ(fd::masterVolume(), 1.0f);
    fx.steps(1);
    EXPECT_TRUE(fx.menuInView());
    EXPECT_EQ(fx.anim->countingDown, 0);
    EXPECT_FLOAT_EQ(fd::masterVolume(), 0.0f);
}

TEST(RiderFall, EngineLoopsNamedOtherwiseGoQuietThroughTheMopedsLinks) {
    RideFixture fx;
    fd::Object* low = fx.scene().find("Low");
    fd::Object* high = fx.scene().find("High");
    // Renamed so that a search for "Low" or "High" finds neither; the links given to EngineSound
    // are then the way to reach the loops.
    low->setName("LowEngine");
    high->setName("HighEngine");
    fd::BikeSounds loops;
    loops.LowEngine = low->get<fd::AudioSource>();
    loops.HighEngine = high->get<fd::AudioSource>();
    fx.mopo->add<fd::EngineSound>(loops);
    fx.anim->kaatuunytt();
    EXPECT_FLOAT_EQ(low->get<fd::AudioSource>()->volume, 0);
    EXPECT_FLOAT_EQ(high->get<fd::AudioSource>()->volume, 0);
}

TEST(RiderFall, OnlyTheFirstFallActs) {
    RideFixture fx;
    fx.anim->kaatuunytt();
    fx.steps(50);
    // A daily event's time running out after the crash, straight to the rider.
    fx.anim->kaatuunytt();
    fx.anim->katumieskaatuu();
    // A second fall would swap again and start the count from 0. One swap and a count still at 50
    // show that both later calls were ignored.
    EXPECT_EQ(fx.swap->calls, 1);
    EXPECT_FLOAT_EQ(fx.anim->stepsSinceFall, 50);
    // The rag-doll now answers to "Player" and has no fall of its own.
    EXPECT_FALSE(fx.scene().find("Player")->sendMessage("kaatuunytt"));
    // 50 and 150 make 200, so the menu comes on the first fall's count.
    fx.steps(150);
    EXPECT_TRUE(fx.menuInView());
}

TEST(RiderFall, TheRagdollLandsOnTheRoadInOnePiece) {
    RideFixture fx;
    fx.anim->kaatuunytt();
    fd::Object* doll = fx.scene().find("Player");
    // Time enough to land, yet short of the 200 steps that bring the menu.
    fx.steps(150);
    fd::Object* chest = doll->findChild("Chest");
    fd::Object* pelvis = doll->findChild("Pelvis");
    fd::Object* head = doll->findChild("Head");
    ASSERT_TRUE(chest && pelvis && head);
    for (fd::Object* p : {chest, pelvis, head}) {
        EXPECT_GT(p->position().y, -0.05f) << p->name() << " sank into the road";
        EXPECT_LT(p->position().y, 0.9f) << p->name() << " still in the air";
    }
    // The joints hold the figure together.
    EXPECT_LT(fd::distance(chest->position(), pelvis->position()), 0.45f);
    EXPECT_LT(fd::distance(head->position(), chest->position()), 0.75f);
}

TEST(RiderFall, LevelEndRewardsByIsgoal) {
    struct Row {
        int isgoal, maa;
        int coinsAfter;
        const char* button;
        const char* info;
        // Whether the menu is in view as soon as the call returns, without the 200-step wait of a
        // plain crash.
        bool menuAtOnce;
    };
    // Each row starts from 1000 coins, so isgoal 1 ends at 1240 and isgoal 2 at 21000. Values 0
    // and 5 pay nothing and leave the button and the info text alone.
    const Row rows[] = {
        {1, 12, 1240, "Next\nlevel", "Good!\n+240 Coins\nRound exp: 0", true},
        {3, 12, 1300, "Next\nlevel", "Congratulations!\n+300 Coins\nRound exp: 0", true},
        {2, 12, 21000, "Restart", "Nice Lap!\n+20000 Coins\nRound exp: 0", true},
        {0, 12, 1000, "Restart", "", false},
        {5, 12, 1000, "Restart", "", false},
    };
    for (const Row& r : rows) {
        // A new fixture for each row, because a rider acts on its first fall alone.
        RideFixture fx;
        fd::keys::worldCode.set(*fx.store, r.maa);
        fd::keys::coins.set(*fx.store, 1000);
        fx.scene().find("menurestarttext")->get<fd::UiText>()->text = "Restart";
        // Has to be set before the fall, which picks the reward, the texts and the sound from it.
        fx.anim->levelEnd = r.isgoal;
        fx.anim->kaatuunytt();
        EXPECT_EQ(fd::keys::coins.get(*fx.store), r.coinsAfter) << r.isgoal;
        EXPECT_EQ(fx.scene().find("menurestarttext")->get<fd::UiText>()->text, r.button) << r.isgoal;
        EXPECT_EQ(fx.scene().find("menuinfoa")->get<fd::UiText>()->text, r.info) << r.isgoal;
        EXPECT_EQ(fx.menuInView(), r.menuAtOnce) << r.isgoal;
        // A rewarded end keeps the bank's sound for the fanfare.
        const fd::EffectSounds* bank = fx.scene().find("sound1")->get<fd::EffectSounds>();
        // The sound depends on isgoal being other than 0, not on a payout: row 5 earns no coins
        // but still keeps its volume and plays a record sound.
        EXPECT_EQ(fx.volumeOf("sound1") > 0, r.isgoal != 0) << r.isgoal;
        // rfind with position 0 tests whether the name begins with "record".
        EXPECT_EQ(bank->lastPlayed().rfind("record", 0) == 0, r.isgoal != 0) << r.isgoal;
    }
}

TEST(RiderFall, CrashFlagLiftsTheMopedUprightOnTheRidersHeading) {
    RideFixture fx;
    // Pitched by 20 and leaning by 35 degrees, so standing upright afterwards has to come from the
    // lift.
    fx.mopo->setEuler({20, 90, 35});
    rig(*fx.bike).speed = 50;
    fx.bike->fall();
    fx.frames(1);
    EXPECT_FALSE(fx.bike->state().crashed);
    const fd::Vec3 e = fx.mopo->euler();
    EXPECT_NEAR(e.y, fx.rider->euler().y, 0.5f);
    // The dot product is the cosine of the tilt; within 0.001 of 1 means less than about 2.6
    // degrees off upright.
    EXPECT_NEAR(fd::dot(fx.mopo->up(), {0, 1, 0}), 1.0f, 1e-3f);
}

TEST(RiderSeat, TheRiderIsPutBackOnTheBodyEveryFrame) {
    RideFixture fx;
    const fd::Vec3 at = fx.rider->position();
    // Takes the rider off the body; one frame later it must hang there again, at the position
    // noted above.
    fx.rider->setParent(nullptr, true);
    fx.frames(1);
    EXPECT_EQ(fx.rider->parent(), fx.mainBody);
    EXPECT_NEAR(fd::distance(fx.rider->position(), at), 0, 1e-4f);
}

TEST(RiderPause, TheBackKeyFreezesTheRide) {
    RideFixture fx;
    // A short frame runs no physics step before the frame updates see the key.
    rig(*fx.bike).wheelie = 23;
    rig(*fx.bike).ready = 1;
    // Given throttle first, so that the 0 after the pause is a real change.
    fx.bike->setThrottle(1);
    fx.rt.controls().pressBack();
    fx.frames(1, 0.001f);
    EXPECT_TRUE(fx.menuInView());
    EXPECT_FLOAT_EQ(fx.rt.time().timeScale, 0);
    // The pause keeps the wheelie angle of that moment, here the 23 set by hand.
    EXPECT_FLOAT_EQ(fx.bike->state().wheelieAtPause, 23);
    EXPECT_EQ(fx.bike->state().ready, 0);
    EXPECT_EQ(fx.bike->state().pauseGrace, 1);
    EXPECT_FLOAT_EQ(fx.bike->state().throttle, 0);
    EXPECT_TRUE(fx.body->kinematic());
    EXPECT_FALSE(fx.mopo->child(0)->activeSelf());
    EXPECT_FLOAT_EQ(fx.volumeOf("sound1"), 0);
    EXPECT_FLOAT_EQ(fx.volumeOf("sound4"), 0);
    EXPECT_EQ(fx.scene().find("sound4")->get<fd::TurboSound>()->ready, 0);

    const long long steps = fx.rt.time().physicsSteps;
    // With the time scale at 0, thirty more frames must not add one physics step.
    fx.frames(30);
    EXPECT_EQ(fx.rt.time().physicsSteps, steps);
}

TEST(RiderPause, TheBackKeySwitchesTheRidingOff) {
    RideFixture fx;
    fx.bike->setEnabled(true);
    fx.frames(1);
    ASSERT_TRUE(fx.bike->enabled());
    fx.rt.controls().pressBack();
    fx.frames(1);
    EXPECT_FALSE(fx.bike->enabled());
    // Compared with the current angle and not a fixed number, since this frame has the normal
    // length and may run physics first.
    EXPECT_FLOAT_EQ(fx.bike->state().wheelieAtPause, fx.bike->state().wheelie);
}

TEST(RiderPause, AFallCountdownWaitsOutThePause) {
    RideFixture fx;
    fx.anim->kaatuunytt();
    fx.steps(100);
    fx.rt.controls().pressBack();
    // The short frame lets the pause take hold without a physics step, which would move the count
    // on to 101.
    fx.frames(1, 0.001f);
    // More frames than the 200 steps the count needs, so a count that ran on during the pause
    // would be over by now.
    fx.frames(300);
    EXPECT_FLOAT_EQ(fx.anim->stepsSinceFall, 100);
    EXPECT_EQ(fx.anim->countingDown, 1);
    // The menu's continue puts the time scale back; the count goes on.
    fx.rt.time().timeScale = 1;
    // 100 before the pause and 100 after it make the full 200.
    fx.steps(100);
    EXPECT_EQ(fx.anim->countingDown, 0);
    EXPECT_FLOAT_EQ(fd::masterVolume(), 0.0f);
}

TEST(RiderGarage, TheGarageTakesTheRiderAway) {
    RideFixture fx(0);
    // The search covers inactive objects, so the rider is removed and not merely hidden, while the
    // moped's body stays.
    EXPECT_EQ(fx.scene().findIncludingInactive("Player"), nullptr);
    EXPECT_NE(fx.scene().find("MainBody"), nullptr);
}
