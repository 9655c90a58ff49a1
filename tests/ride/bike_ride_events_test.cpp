// The ride counters, the records, the crashes and their wear, the engine
// failure and the finish.
#include <gtest/gtest.h>

#include "modes/drag_race.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "ride/ride_prompt.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace {

using fdtest::BikeScene;
using fdtest::rig;
using fdtest::rigSetting;

// Brings a moped with unworn parts to the live part of the ride, where counters, records and
// crashes are active. Tests then set fields of the ride state by hand and either run steps through
// ride() or deliver a single contact through touch(), and read the outcome from the state, the
// store, the texts and the message logs.
class RideEvents : public ::testing::Test {
protected:
    BikeScene scene;
    fd::BikeControl* b = nullptr;
    // The part conditions are stored before the start because the ride state keeps a copy of them.
    // The body is released only once the ride is live; from then on a velocity can move it.
    void SetUp() override {
        fd::keys::partCondition(0).set(*scene.store, 100);
        fd::keys::partCondition(4).set(*scene.store, 100);
        fd::keys::partCondition(5).set(*scene.store, 100);
        fd::keys::partCondition(6).set(*scene.store, 100);
        b = &scene.start();
        scene.steps(55);  // one second in: the ride is live
        ASSERT_EQ(b->state().ready, 1);
        b->rigidbody()->releaseAll();
    }
    // The master volume is global and outlives the scene, so a lowered one would carry over into
    // the next test.
    void TearDown() override { fd::setMasterVolume(1); }
    // One step at a road speed with the front wheel at `wheelie` degrees.
    void ride(float speedUnits, float wheelie, int steps) {
        // Both values are set again before every step, since a step changes them. A speed of 50 is
        // a body velocity of 20, or 0.4 along the road in a step. The wheelie counter adds 0.25 m
        // for the same step, so the counted metres are not the distance the body moves.
        for (int i = 0; i < steps; ++i) {
            rig(*b).wheelie = wheelie;
            // Along world x, the way the moped faces: exactly this speed.
            b->rigidbody()->setVelocity({speedUnits / 2.5f, 0, 0});
            scene.steps(1);
        }
    }
};

// Two wheelies of 160 and 40 steps make 40 m and 10 m. The total takes both, 50 m, while the
// record goes from 30 to 40 and is not touched by the shorter one.
TEST_F(RideEvents, WheeliesAddUpAndTheLongestIsTheRecord) {
    fd::keys::longestWheelie.set(*scene.store, 30);
    // The ride has already loaded its record, so the state's copy has to be set along with the
    // store.
    rig(*b).longestWheelie = 30;
    ride(50, 20, 160);  // 0.25 m a step
    EXPECT_FLOAT_EQ(b->state().wheelieDistance, 40);
    EXPECT_EQ(scene.textOf("current wheelie"), "Wheelie  40 M.");
    // One step with the wheel down closes the wheelie: its metres go to the total, the counter
    // returns to 0 and the line is cleared.
    ride(50, 0, 1);
    EXPECT_EQ(b->state().wheelieDistance, 0);
    EXPECT_EQ(scene.textOf("current wheelie"), "");
    ride(50, 20, 40);
    ride(50, 0, 1);
    EXPECT_FLOAT_EQ(b->state().totalWheelies, 50);
    EXPECT_FLOAT_EQ(fd::keys::longestWheelie.get(*scene.store), 40);
    EXPECT_FLOAT_EQ(b->state().longestWheelie, 40);
}

// Over a wheelie the line is written anew whenever the prompt shows
// something else, even while the whole metres stay the same.
TEST_F(RideEvents, TheWheelieLineComesBackOverWhatWasWrittenMeanwhile) {
    // The last entry is a wheelie line with the wrong metres, so it is not enough to check that
    // some wheelie line is showing.
    const char* meanwhile[] = {"Release Clutch!", "", "Drifting  5 M.", "Wheelie  4 M."};
    ride(50, 20, 20);  // 0.25 m a step: 5 m
    ASSERT_EQ(scene.textOf("current wheelie"), "Wheelie  5 M.");
    for (const char* other : meanwhile) {
        scene.find("current wheelie").get<fd::UiText>()->text = other;
        // Brings the wheelie from 5 to 5.25 m. The whole metres stay at 5, so only a comparison
        // with the shown text can bring the line back.
        ride(50, 20, 1);
        EXPECT_EQ(scene.textOf("current wheelie"), "Wheelie  5 M.") << "over '" << other << "'";
        ride(50, 0, 1);  // down: the line goes, and the next wheelie starts again
        ride(50, 20, 20);
    }
    // Reaches 5.5 m, which is written as 6 because halves go to the even number.
    ride(50, 20, 2);
    EXPECT_EQ(scene.textOf("current wheelie"), "Wheelie  6 M.");
    ride(9, 20, 8);  // not above 10 km/h: no line is written, the shown one stays
    EXPECT_EQ(scene.textOf("current wheelie"), "Wheelie  6 M.");
    scene.find("current wheelie").get<fd::UiText>()->text = "";
    ride(9, 20, 1);
    EXPECT_EQ(scene.textOf("current wheelie"), "");
    ride(50, 20, 1);
    // Built from the counter itself, so the test does not depend on what the slow steps before it
    // added.
    EXPECT_EQ(scene.textOf("current wheelie"), "Wheelie  " + fd::formatNumber(b->state().wheelieDistance, "#") + " M.");
}

// The wheelie is 40 x 0.25 = 10 m, far from the record of 90, but it still counts toward the
// total.
TEST_F(RideEvents, ShortWheelieBelowTheRecordLeavesIt) {
    fd::keys::longestWheelie.set(*scene.store, 90);
    rig(*b).longestWheelie = 90;
    ride(50, 20, 40);
    ride(50, 0, 1);
    EXPECT_FLOAT_EQ(b->state().totalWheelies, 10);
    EXPECT_FLOAT_EQ(fd::keys::longestWheelie.get(*scene.store), 90);
}

TEST_F(RideEvents, DriftCountsEachGroundedWheelAndEndsWhenTheThrottleGoes) {
    b->clutchPress();  // no pushes, no new spin rules
    rig(*b).spinning = 1;
    b->setThrottle(1);
    // Each of the 20 steps counts two wheels. A wheel on the ground at speed 50 adds 50 x 0.0036 =
    // 0.18 m, so 40 counts make 7.2 m, shown as 7.
    ride(50, 0, 20);
    EXPECT_EQ(b->state().driftSteps, 40);  // both wheels down
    EXPECT_NEAR(b->state().driftDistance, 40 * 50 * 0.0036f, 1e-3);
    EXPECT_EQ(scene.textOf("current wheelie"), "Drifting  7 M.");
    b->setThrottle(0);
    // The first of these steps still counts both wheels before the spin ends, so the total is 42 x
    // 0.18 = 7.56 m.
    ride(50, 0, 2);
    EXPECT_EQ(b->state().spinning, 0);
    EXPECT_EQ(b->state().driftSteps, 0);
    EXPECT_EQ(b->state().driftDistance, 0);
    // The step that lets go still counts its two wheels.
    EXPECT_NEAR(b->state().totalDrifting, 42 * 50 * 0.0036f, 1e-3);
    EXPECT_EQ(scene.textOf("current wheelie"), "");
}

// The distance lines wait for a whole metre: the whole-number format writes
// 0 as nothing, which read "Wheelie   M.". A line of the moped's own then
// goes; a race prompt stays.
TEST(RidePromptLines, ADistanceBelowAWholeMetreShowsNoLine) {
    using fd::PromptChange;
    // Each case gives the text before, one prompt change and the text after. Above 10 km/h, a
    // distance that rounds to at least 1 replaces whatever is there. One that rounds to 0 clears a
    // wheelie or drifting line but leaves a race prompt alone.
    struct Case {
        const char* before;
        PromptChange change;
        float metres, speed;
        const char* after;
    };
    const Case cases[] = {
        {"", PromptChange::Wheelie, 0.3f, 50, ""},
        {"", PromptChange::Wheelie, 0.5f, 50, ""},  // halves go to the even 0
        {"", PromptChange::Wheelie, 0.6f, 50, "Wheelie  1 M."},
        {"", PromptChange::Wheelie, 40, 50, "Wheelie  40 M."},
        {"", PromptChange::Wheelie, 40, 9, ""},  // not above 10 km/h
        {"Drifting  3 M.", PromptChange::Wheelie, 0.1f, 50, ""},
        {"Release Clutch!", PromptChange::Wheelie, 0.1f, 50, "Release Clutch!"},
        {"Release Clutch!", PromptChange::Drifting, 0.2f, 20, "Release Clutch!"},
        {"Release Clutch!", PromptChange::Drifting, 1.2f, 20, "Drifting  1 M."},
        {"Wheelie  4 M.", PromptChange::Drifting, 0.2f, 20, ""},
    };
    for (const Case& c : cases) {
        // A copy, because apply() edits the text in place.
        std::string text = c.before;
        fd::RidePrompt::apply(text, {c.change, c.metres}, c.speed);
        EXPECT_EQ(text, c.after) << "'" << c.before << "' with " << c.metres << " m at " << c.speed;
    }
}

// Five steps make ten wheel counts, about 1.8 m. Unlike the long drift above, a spin this short is
// not added to the total when it ends: the step count is cleared, but the metres stay in the
// counter for the next spin.
TEST_F(RideEvents, ShortSpinEndsButItsDistanceCarriesOn) {
    b->clutchPress();
    rig(*b).spinning = 1;
    b->setThrottle(1);
    ride(50, 0, 5);
    const float carried = b->state().driftDistance;
    b->setThrottle(0);
    ride(50, 0, 1);
    EXPECT_EQ(b->state().spinning, 0);
    EXPECT_EQ(b->state().driftSteps, 0);
    EXPECT_EQ(b->state().driftDistance, carried);
    EXPECT_EQ(b->state().totalDrifting, 0);
    // The front wheel ends the spin with slip 0.8; the rear then recovers a step.
    EXPECT_FLOAT_EQ(b->state().slip, 0.8f + (1 - 0.8f) * 0.02f);
}

TEST_F(RideEvents, SpeedRecordsRoundHalvesToEven) {
    // The 42.5 run sets the wheelie record at 42, 37.5 stays below it and 47.5 rounds up to 48.
    // The runs with the wheel at 5 degrees leave that record alone, although 55 is faster. The top
    // speed starts from the stored figure 60, so only 67.5 beats it, as 68.
    struct Case {
        float speed, wheelie;
        int fastest, maxspeed;
    } cases[] = {
        {42.5f, 30, 42, 60}, {37.5f, 30, 42, 60}, {47.5f, 30, 48, 60}, {55, 5, 48, 60}, {67.5f, 5, 48, 68},
    };
    b->clutchPress();
    // Cleared so that the first run is sure to be a record.
    rig(*b).fastestWheelie = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        b->setLift(true);
        b->setThrottle(1);
        ride(c.speed, c.wheelie, 1);
        EXPECT_EQ(b->state().fastestWheelie, c.fastest);
        EXPECT_EQ(b->state().topSpeed, c.maxspeed);
    }
    EXPECT_EQ(fd::keys::fastestWheelie.get(*scene.store), 48);
    EXPECT_EQ(fd::keys::topSpeed.get(*scene.store), 68);
}

// An obstacle tagged este ends the ride even at speed 5. A car sounds its horn at either speed but
// only ends the ride at the higher one, and an untagged fence does neither, even at 80.
TEST_F(RideEvents, CollisionsByTagAndSpeed) {
    fd::Object& este = scene.rt.scene()->create("rock");
    este.setTag("este");
    fd::Object& car = scene.rt.scene()->create("car");
    car.setTag("car");
    fd::Object& fence = scene.rt.scene()->create("fence");
    struct Case {
        fd::Object* other;
        float speed;
        bool crash;
        int horns;
    } cases[] = {{&car, 35, false, 1}, {&fence, 80, false, 0}, {&car, 45, true, 1}, {&este, 5, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other->name() + " at " + std::to_string(c.speed));
        // Puts the ride back to live, since a crash in the case before has ended it and touches
        // after that do not count.
        rig(*b).ready = 1;
        rig(*b).speed = c.speed;
        // The logs and the part wear add up over the cases, so each case is judged by the
        // difference from these readings.
        const int horns = scene.log("sound1").count("soitahorn");
        const int falls = scene.log("Player").count("kaatuunytt");
        const int cond4 = fd::keys::partCondition(4).get(*scene.store);
        // Silences the thump of the case before, so a playing sound can only come from this touch.
        scene.sounds.lowCrash->stop();
        scene.touch(*c.other);
        EXPECT_TRUE(scene.sounds.lowCrash->isPlaying()) << "every touch thumps";
        if (c.crash) {
            EXPECT_EQ(scene.find("pistekehys").localPosition().x, 99990) << "the crash takes the score off";
        }
        EXPECT_EQ(scene.log("sound1").count("soitahorn") - horns, c.horns);
        EXPECT_EQ(scene.log("Player").count("kaatuunytt") - falls, c.crash ? 1 : 0);
        EXPECT_EQ(b->state().ready, c.crash ? 0 : 1);
        EXPECT_EQ(cond4 - fd::keys::partCondition(4).get(*scene.store), c.crash ? 20 : 0);
    }
    // Two of the four cases crash. Each takes 10 from part 0, 20 from part 4 and 5 from part 5, so
    // 100 becomes 80, 60 and 90.
    EXPECT_EQ(fd::keys::partCondition(0).get(*scene.store), 80);
    EXPECT_EQ(fd::keys::partCondition(5).get(*scene.store), 90);
    EXPECT_EQ(b->state().partCondition[4], 60);
    // Once the ride is over nothing counts again.
    scene.touch(este);
    EXPECT_EQ(fd::keys::partCondition(4).get(*scene.store), 60);
}

// Lets the physics world find the contact, where the test above hands it over through touch(). The
// wall's near face is 2.5 ahead of the moped's centre, and at 0.2 a step the front wheel meets it
// well within the 40 steps.
TEST_F(RideEvents, RidingIntoAnObstacleEndsTheRide) {
    fd::Object& wall = scene.rt.scene()->create("wall");
    wall.setTag("este");
    wall.setPosition(scene.mopoObj->position() + scene.mopoObj->forward() * 3 + fd::Vec3{0, 0.5f, 0});
    wall.add<fd::BoxCollider>(fd::Vec3{1, 2, 4});
    for (int i = 0; i < 40 && b->state().ready == 1; ++i) {
        // Set again each step, so that neither friction nor the engine changes the approach.
        b->rigidbody()->setVelocity(scene.mopoObj->forward() * 10);
        scene.steps(1);
    }
    EXPECT_EQ(b->state().ready, 0);
    EXPECT_EQ(scene.log("Player").count("kaatuunytt"), 1);
    EXPECT_EQ(fd::keys::partCondition(0).get(*scene.store), 90);
    EXPECT_EQ(scene.find("pistekehys").localPosition().x, 99990);
}

TEST_F(RideEvents, WheelieBeyondHundredCrashesOutsideThePauseGrace) {
    // Lifts the moped's limit from 40 to above the 105 degrees used here.
    rigSetting(*b).maxWheelie = 120;
    // While the grace runs, the same angle that crashes below only sends soitalicence2 to the
    // sound bank.
    rig(*b).pauseGrace = 1;
    ride(30, 105, 1);
    EXPECT_EQ(scene.log("Player").count("kaatuunytt"), 0);
    EXPECT_GE(scene.log("sound1").count("soitalicence2"), 1);
    rig(*b).pauseGrace = 0;
    ride(30, 105, 1);
    EXPECT_EQ(scene.log("Player").count("kaatuunytt"), 1);
    EXPECT_EQ(fd::keys::partCondition(4).get(*scene.store), 80);
}

// The grace lasts 4 s. Its step counter returns to 0 along with it, so the next grace starts its
// count from the beginning.
TEST_F(RideEvents, PauseGraceLastsTwoHundredSteps) {
    rig(*b).pauseGrace = 1;
    rig(*b).pauseGraceSteps = 0;
    scene.steps(199);
    EXPECT_EQ(b->state().pauseGrace, 1);
    scene.steps(1);
    EXPECT_EQ(b->state().pauseGrace, 0);
    EXPECT_EQ(b->state().pauseGraceSteps, 0);
}

// A moped revved above 5000 on the clutch at the start line, with the
// engine figure `arvodura` and `dura` left.
fd::BikeControl& revvedOnTheLine(BikeScene& s, int arvodura, float dura) {
    // Both keys must be in the store before the start, which loads them. The rpm and the remaining
    // durability are set after it, over the loaded values.
    fd::keys::durabilityFigure.set(*s.store, arvodura);
    fd::keys::partCondition(6).set(*s.store, 40);
    fd::BikeControl& b = s.start();
    b.clutchPress();
    b.setThrottle(1);
    rig(b).motorRPM = 5600;
    rig(b).durability = dura;
    return b;
}

// The durability of 1.25 lasts two steps and is used up in the third. The failure then counts as a
// fall, takes 10 from part 6 in both the store and the state, and turns the volume down to 0.1.
TEST(EngineFailure, WornEngineFailsOncePerRide) {
    BikeScene s;
    fd::BikeControl& b = revvedOnTheLine(s, 30, 1.25f);
    s.steps(2);
    EXPECT_EQ(b.state().engineFailed, 0);
    s.steps(1);
    EXPECT_EQ(b.state().engineFailed, 1);
    EXPECT_EQ(s.log("bikespawn").count("createexplosion"), 1);
    EXPECT_EQ(s.log("Player").count("kaatuunytt"), 1);
    EXPECT_EQ(fd::keys::partCondition(6).get(*s.store), 30);
    EXPECT_EQ(b.state().partCondition[6], 30);
    EXPECT_FLOAT_EQ(fd::masterVolume(), 0.1f);
    EXPECT_EQ(s.textOf("current wheelie"), "Motor failure");
    // The rpm and the worn engine are still there, so these steps show that the failure itself is
    // remembered and neither explodes nor wears the part twice.
    s.steps(20);
    EXPECT_EQ(s.log("bikespawn").count("createexplosion"), 1);
    EXPECT_EQ(fd::keys::partCondition(6).get(*s.store), 30);
    // This test has no fixture to put the global volume back.
    fd::setMasterVolume(1);
}

// An engine figure of 35 is enough to avoid the failure that 30 brings, even with less durability
// left. The wear goes on, but part 6 keeps its 40.
TEST(EngineFailure, SoundEngineOnlyWears) {
    BikeScene s;
    fd::BikeControl& b = revvedOnTheLine(s, 35, 0.5f);
    s.steps(5);
    EXPECT_EQ(b.state().engineFailed, 0);
    EXPECT_LT(b.state().durability, 0.5f);
    EXPECT_EQ(fd::keys::partCondition(6).get(*s.store), 40);
}

// The best grade, 2, lies in the middle: a tyre above 3000 drops back to 1. A value right on a
// border gets the grade of the cooler side, so 3000 is still 2, 2000 is 1 and 1000 is 0.
TEST(TyreGrade, WarmUpBands) {
    struct Case {
        float t;
        int grade;
    } cases[] = {{3500, 1}, {3000.5f, 1}, {3000, 2}, {2500, 2}, {2000, 1}, {1500, 1}, {1000, 0}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(fd::tyreGrade(c.t), c.grade) << c.t;
}

// The finish also ends the live ride, which is why the second touch sends nothing. The record
// keeps the exact 72.5 for the race, while the text shows it rounded to the even 72.
TEST_F(RideEvents, FinishLineCountsOnce) {
    fd::Object& line = scene.rt.scene()->create("maali");
    line.setTag("maali");
    rig(*b).tyreTemperature = 2500;
    rig(*b).speed = 72.5f;
    scene.touch(line, true);
    EXPECT_EQ(b->state().ready, 0);
    EXPECT_EQ(b->finishRecord().tyreGrade, 2);
    EXPECT_EQ(b->finishRecord().speed, 72.5f);
    EXPECT_EQ(scene.textOf("mytime2"), "72");
    EXPECT_EQ(scene.log("gamelogic").count("itsemaaliin"), 1);
    EXPECT_EQ(scene.log("sound1").count("soitaennatys"), 1);
    scene.touch(line, true);
    EXPECT_EQ(scene.log("gamelogic").count("itsemaaliin"), 1);
}

// Past the finish the result card is up: a drift running on under it shows
// no counter, and the line it had is gone.
TEST_F(RideEvents, NoDistanceLineAfterTheFinish) {
    b->clutchPress();
    rig(*b).spinning = 1;
    b->setThrottle(1);
    ride(50, 0, 20);
    ASSERT_EQ(scene.textOf("current wheelie"), "Drifting  7 M.");
    fd::Object& line = scene.rt.scene()->create("maali");
    line.setTag("maali");
    scene.touch(line, true);
    // With the 20 steps before the line this makes 120 wheel counts, or 21.6 m, just over the 20
    // checked below.
    ride(50, 0, 40);
    EXPECT_GT(b->state().driftDistance, 20) << "the drift itself goes on";
    EXPECT_EQ(scene.textOf("current wheelie"), "");
}

TEST(RaceFinish, TheRaceGetsTheSpeedAndTheTyreGrade) {
    BikeScene s;
    // Adds the race next to the message log on the same object. The hook runs after the world is
    // built, so gamelogic exists, and before the moped is built.
    fd::BikeControl& b = s.start([](fd::Scene& sc) { sc.find("gamelogic")->add<fd::DragRace>(); });
    s.steps(55);
    ASSERT_EQ(b.state().ready, 1);
    fd::Object line(*s.rt.scene(), "maali");
    line.setTag("maali");
    rig(b).tyreTemperature = 3500;
    rig(b).speed = 91.5f;
    s.touch(line, true);
    const fd::DragRace* race = s.find("gamelogic").get<fd::DragRace>();
    EXPECT_EQ(race->playerSpeed, 91.5f);
    EXPECT_EQ(race->tyreGrade, 1);
    // The log still receives the message, so the race does not keep it from the other components
    // of the object.
    EXPECT_EQ(s.log("gamelogic").count("itsemaaliin"), 1);
}

}  // namespace

// Off the edge of the world: the moped falls with no floor under it. The
// ride ends as a crash does, once, and the speed of the fall is no record.
TEST_F(RideEvents, FallingOffTheWorldEndsTheRideAndSetsNoRecord) {
    // The scene stores a speed figure but no top speed, so the key can only appear if the ride
    // writes a record.
    ASSERT_FALSE(fd::keys::topSpeed.present(*scene.store));
    // Far beside the road, where nothing is below.
    scene.mopoObj->setPosition(scene.mopoObj->position() + fd::Vec3{0, 0, 200});
    // Takes away the road speed, so that whatever speed is reached comes from the fall.
    b->rigidbody()->setVelocity({});
    // Allows up to 8 s of falling and stops at the step that ends the ride.
    for (int i = 0; i < 400 && b->state().ready == 1; ++i) scene.steps(1);
    EXPECT_EQ(b->state().ready, 0) << "the fall ended the ride";
    // Shows that the last check on the top speed means something: this speed would have been a
    // record on the road, where the figure to beat is 60.
    EXPECT_GT(b->state().speed, 61) << "it fell fast enough to beat the speed figure";
    EXPECT_EQ(scene.log("Player").count("kaatuunytt"), 1);
    EXPECT_EQ(fd::keys::partCondition(0).get(*scene.store), 90) << "the crash wear, once";
    EXPECT_FALSE(fd::keys::topSpeed.present(*scene.store)) << "a fall is no top speed";
    EXPECT_FALSE(fd::keys::fastestWheelie.present(*scene.store));
    // The moped goes on falling for another second, and the ended ride must not report a second
    // crash.
    scene.steps(50);
    EXPECT_EQ(scene.log("Player").count("kaatuunytt"), 1);
}
