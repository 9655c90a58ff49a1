// The time attack's laps on a small scene: which lap ends are records,
// what a record saves, the ghost that has no path, and the saved path's
// length when a shorter record replaces a longer one.
#include <gtest/gtest.h>

#include <string>

#include "modes/checkpoint.hpp"
#include "modes/ghost_path.hpp"
#include "modes/time_attack.hpp"
#include "state/save_keys.hpp"
#include "tests/modes/city_modes_fixture.hpp"

namespace {

// Drives the lap rules without riding a circuit: laps are made by calling `hitnow` on the
// checkpoints and writing the lap clock by hand, so a test picks a lap's checkpoint count and time
// exactly. The three pointers are null until `open()` has built the scene.
struct TimeAttackScene : fdtest::CityModesFixture {
    using CityModesFixture::CityModesFixture;
    fd::TimeAttack* laps = nullptr;
    fd::Checkpoint* goal = nullptr;
    fd::Checkpoint* checkpoint = nullptr;

    // Kept apart from construction so a test can put keys into `store` first; the shorter-record
    // test saves an old path before opening.
    void open() {
        build([this](fd::Scene& s) {
            laps = &s.create(fd::names::kTimeAttack).add<fd::TimeAttack>();
            goal = &s.create("goal").add<fd::Checkpoint>();
            goal->isgoal = 1;
            checkpoint = &s.create("checkpoint").add<fd::Checkpoint>();
        });
        seconds(1.1f);  // the clock and the sampling start a second in
    }
    // A lap through `checkpoints` checkpoints that the clock says took `time`.
    void lap(int checkpoints, float time) {
        for (int i = 0; i < checkpoints; ++i) checkpoint->hitnow();
        // Written after the checkpoints and right before the goal, so time that passed during
        // earlier rides has no say in the lap's result. No frame runs inside `lap`, so the goal
        // sees exactly this value.
        laps->lapTime = time;
        goal->hitnow();
    }
    // Rides `n` samples' worth along x from where the moped stands.
    void ride(int samples, float step = 2) {
        // Each round moves the moped and then lets 0.1 s pass, so the default step of 2 is 20
        // units a second: `ride(5)` ends 10 further along x. A step of 0 lets time pass with the
        // moped standing.
        for (int i = 0; i < samples; ++i) {
            moped->setPosition(moped->position() + fd::Vec3{step, 0, 0});
            seconds(0.1f);
        }
    }
};

TEST(TimeAttackLaps, OnlyLapsThroughEnoughCheckpointsCount) {
    // The lap before the first goal crossing starts with one checkpoint
    // counted, every later one with none: a lap needs two in all.
    struct Case {
        const char* what;
        int earlierLaps;
        int checkpoints;
        float time;
        bool record;
    } cases[] = {
        {"first lap, no checkpoint", 0, 0, 30, false},
        {"first lap, one checkpoint", 0, 1, 30, true},
        {"later lap, one checkpoint, however fast", 1, 1, 5, false},
        {"later lap, two checkpoints", 1, 2, 30, true},
        {"later lap, three checkpoints but slower than the record", 1, 3, 500, false},
    };
    for (const Case& c : cases) {
        TimeAttackScene t;
        t.open();
        // An earlier lap passes no checkpoint, so with its head start it has one in all and does
        // not count. It uses up the head start and leaves the best time unsaved, which lets the
        // presence check below speak for the measured lap alone.
        for (int i = 0; i < c.earlierLaps; ++i) t.lap(0, 100);
        // Set in memory, not in the store: 30 beats it and 500 does not. No case rides exactly
        // 200, so `record == c.time` can hold only when the lap set it.
        t.laps->record = 200;
        const int validBefore = t.laps->validLaps;
        const int lapsBefore = fd::keys::lapsRecord.get(*t.store);
        t.lap(c.checkpoints, c.time);
        EXPECT_EQ(t.laps->record == c.time, c.record) << c.what;
        EXPECT_EQ(fd::keys::timeAttackBest.present(*t.store), c.record) << c.what;
        // Reads as (checkpoints + head start) > 1. A first lap with one checkpoint gives 1 + 1 = 2
        // and counts; a later lap with one gives 1 and does not. The 500 lap has 3, so it counts
        // as valid without being a record.
        const int counted = c.checkpoints + (c.earlierLaps == 0 ? 1 : 0) > 1 ? 1 : 0;
        EXPECT_EQ(t.laps->validLaps - validBefore, counted) << c.what;
        EXPECT_EQ(fd::keys::lapsRecord.get(*t.store) - lapsBefore, counted) << c.what << ": the laps statistic";
        // The goal clears the counter and the clock for rejected laps too, so checkpoints from a
        // failed lap cannot help the next one.
        EXPECT_EQ(t.laps->checkpoint, 0) << c.what;
        EXPECT_EQ(t.laps->lapTime, 0) << c.what;
    }
}

TEST(TimeAttackLaps, ARecordSavesItsWholeSecondsAndShowsThem) {
    // The three times pin the rounding: 45.6 to 46 rules out cutting the fraction off, and 44.5 to
    // 44 rules out rounding halves up.
    struct Case {
        float time;
        int saved;
        const char* shown;
    } cases[] = {{45.6f, 46, "Lap time: 46"}, {44.5f, 44, "Lap time: 44"}, {45.4f, 45, "Lap time: 45"}};
    for (const Case& c : cases) {
        TimeAttackScene t;
        t.open();
        t.ride(5);
        // Read before the goal is hit, so the comparison with the saved path does not depend on
        // what the lap end does to the live samples.
        const size_t taken = t.laps->lap.size();
        t.lap(1, c.time);
        EXPECT_EQ(fd::keys::timeAttackBest.get(*t.store), c.saved) << c.time;
        EXPECT_EQ(t.text(fd::names::kLapRecordText), c.shown) << c.time;
        // A lower bound, because sampling already began during `open()` and may have added to the
        // five rides' samples.
        EXPECT_GE(taken, 5u);
        EXPECT_EQ(fd::loadGhostPath(*t.store, t.laps->track).size(), taken) << "the lap's samples are saved";
    }
}

TEST(TimeAttackLaps, TheLapClockRunsInThePhysicsStep) {
    TimeAttackScene t;
    t.open();
    // A lap end with time 0 puts the clock at zero, so the two seconds that follow are the whole
    // reading. The tolerance is just over one 0.02 s step.
    t.lap(0, 0);
    t.seconds(2);
    EXPECT_NEAR(t.laps->lapTime, 2, 0.021f);
}

TEST(TimeAttackGhost, WithoutASavedPathTheGhostWaitsWhereItWasMade) {
    TimeAttackScene t;
    t.open();
    t.lap(0, 50);  // a lap end that is no record: a ghost, no path
    fd::Object* ghost = t.laps->ghost();
    ASSERT_NE(ghost, nullptr);
    const fd::Vec3 waiting = ghost->position();
    // Compared exactly, since nothing may move a ghost that has no path. The ride below takes the
    // moped 40 along x over two seconds, enough to show a ghost that follows it or starts
    // replaying.
    EXPECT_EQ(waiting, (fd::Vec3{11340.8f, 4.12f, 108.3f}));
    t.ride(20);
    EXPECT_EQ(ghost->position(), waiting);
}

TEST(TimeAttackGhost, ARecordLapIsReplayedFromItsFirstSampleOnTheNextLap) {
    TimeAttackScene t;
    t.open();
    t.moped->setPosition({100, 0, 0});
    t.ride(30);
    const size_t taken = t.laps->lap.size();
    // One checkpoint is enough here because the first lap's head start supplies the second.
    t.lap(1, 40);
    ASSERT_GE(taken, 30u);
    ASSERT_EQ(t.laps->ghostPath.size(), taken);
    // The lap end itself only places the ghost; the replay puts it on the first sample in the next
    // frame. Without this frame the position check would see the ghost beside the moped.
    t.frames(1);
    fd::Object* ghost = t.laps->ghost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->position(), t.laps->ghostPath.front().position) << "the ghost of the record's own lap end";
    t.ride(5);
    // Not a record, so the saved path stays as it was and its replay starts over.
    t.lap(0, 100);
    ghost = t.laps->ghost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->position(), t.moped->position() + fd::Vec3(0, 0, -1)) << "a lap end with a path: beside the moped";
    t.frames(1);
    EXPECT_EQ(ghost->position(), t.laps->ghostPath.front().position);
    t.ride(10);
    // Asks for more than one sample's step of 2 after a second of replay: enough to show the ghost
    // left its first sample, without fixing how closely it keeps to the path.
    EXPECT_GT(ghost->position().x, t.laps->ghostPath.front().position.x + 2) << "the ghost rides its path";
}

// A path saved without its sample count, as older saves hold it: sample
// k while "positionx" + k is there.
void savePathWithoutCount(fd::Store& st, int track, int samples, float x0) {
    // The indices run from 0 without a gap, since a gap would end a path that has no count. With
    // `x0` 5000 and 80 samples, x goes from 5000 to 5079.
    for (int k = 0; k < samples; ++k) {
        fd::keys::ghostPosition(track, 0, k).set(st, x0 + k);
        fd::keys::ghostPosition(track, 1, k).set(st, 0);
        fd::keys::ghostPosition(track, 2, k).set(st, 0);
        fd::keys::ghostRotation(track, 3, k).set(st, 1);
    }
}

TEST(TimeAttackGhost, AShorterRecordEndsTheGhostAtItsOwnLastSample) {
    TimeAttackScene first;
    // Must come before `open()`, which loads the path. The 6 has to be the track the scene uses,
    // or the 80 samples would not be found.
    savePathWithoutCount(*first.store, 6, 80, 5000);  // a long lap far east
    first.open();
    ASSERT_EQ(first.laps->ghostPath.size(), 80u) << "a path saved without its count still loads";
    first.moped->setPosition({0, 0, 0});
    // Ends the first lap without a record, so the samples counted below belong to the 20 rides. It
    // also uses up the head start, which is why the record lap needs two checkpoints.
    first.lap(0, 100);
    first.ride(20);
    const size_t taken = first.laps->lap.size();
    first.lap(2, 30);  // a shorter record: about 20 samples over the first keys of the 80
    ASSERT_LT(taken, 30u);
    // The count is what cuts the path off: loading stops there whether or not keys of the longer
    // path remain after it.
    ASSERT_EQ(fd::keys::ghostSampleCount(6).get(*first.store), static_cast<int>(taken));

    // The next visit replays the new samples and stops at the last.
    TimeAttackScene next(std::move(first.store));
    next.open();
    ASSERT_EQ(next.laps->ghostPath.size(), taken);
    const float end = next.laps->ghostPath.back().position.x;
    next.lap(0, 100);
    fd::Object* ghost = next.laps->ghost();
    ASSERT_NE(ghost, nullptr);
    // The moped stands still for 6 s while the ghost runs. About 20 samples at 0.1 s last some 2
    // s, so the ghost has ample time to reach the end, and to run on if it could.
    next.ride(60, 0);
    EXPECT_LE(ghost->position().x, end + 0.01f) << "the ghost stays on the new path, never the old tail from x 5020 on";
    EXPECT_GT(ghost->position().x, end - 10) << "and rode it to its end";
}

TEST(GhostPathKeys, AnotherLapEndSavesItsPathTwoFurtherAlongZ) {
    TimeAttackScene t;
    t.open();
    t.moped->setPosition({0, 0, 10});
    t.ride(3);
    // Ends the first lap, so the path saved below starts at z 10 and the lap that follows needs
    // two checkpoints.
    t.lap(0, 50);
    t.ride(4);
    t.checkpoint->hitnow();
    t.checkpoint->hitnow();
    const size_t taken = t.laps->lap.size();
    t.laps->invoke("startrace2");
    EXPECT_EQ(t.laps->running, 0);
    // Read back from the store, because the shift is in the saved copy: z 10 is saved as 12 while
    // `ghostPath` in memory keeps 10.
    const fd::Path saved = fd::loadGhostPath(*t.store, t.laps->track);
    ASSERT_EQ(saved.size(), taken);
    EXPECT_FLOAT_EQ(saved.front().position.z, 12);
    EXPECT_FLOAT_EQ(t.laps->ghostPath.front().position.z, 10) << "the ghost keeps the path as ridden";
}

}  // namespace

namespace {

TEST(CheckpointPasses, OnePassOfThePlayersMopedCounts) {
    fdtest::CityModesFixture f;
    fd::Object *collider = nullptr, *car = nullptr;
    f.build([&](fd::Scene& s) {
        // A child of the moped, as contacts name the collider that was touched: the pass must be
        // recognised from a part, not just from the moped itself.
        collider = &s.create("Collider", f.moped);
        car = &s.create("car");
    });
    struct Case {
        const char* what;
        bool player;
        double at;
        bool counts;
    } cases[] = {
        {"a car", false, 0, false},
        {"the moped's body", true, 0, true},
        {"its next collider in the same pass", true, 0.4, false},
        {"a car right after", false, 1.5, false},
        {"the moped's next pass", true, 1.5, true},
    };
    // One object for the whole table, so the rows depend on their order. The moped counts at 0, is
    // refused at 0.4 and counts again at 1.5. The car at 1.5 must not use up that pass.
    fd::PlayerPasses passes;
    for (const Case& c : cases) {
        fd::Contact contact;
        contact.other = c.player ? collider : car;
        EXPECT_EQ(passes.counts(contact, c.at), c.counts) << c.what;
    }
}

}  // namespace

namespace {

TEST(GhostPathKeys, TheSavedCountBoundsTheSamplesRead) {
    struct Case {
        const char* what;
        int keysSaved;
        int count;  // -1: no count saved
        size_t read;
    } cases[] = {
        {"no count: while the keys run", 12, -1, 12},
        {"a count below the keys", 12, 5, 5},
        {"a count past the keys", 4, 9, 4},
        {"a count of none", 12, 0, 0},
        {"nothing saved", 0, -1, 0},
    };
    for (const Case& c : cases) {
        auto store = fd::Store::memory();
        savePathWithoutCount(*store, 3, c.keysSaved, 0);
        // A count of 0 is written and differs from no count: it gives an empty path although 12
        // keys are there. Otherwise the smaller of count and keys wins, as with 9 against 4.
        if (c.count >= 0) fd::keys::ghostSampleCount(3).set(*store, c.count);
        EXPECT_EQ(fd::loadGhostPath(*store, 3).size(), c.read) << c.what;
        EXPECT_TRUE(fd::loadGhostPath(*store, 4).empty()) << "another track's keys: " << c.what;
    }
}

TEST(GhostPathEase, SphericalBetweenDirectionsAndStraightBetweenLengths) {
    struct Case {
        fd::Vec3 from, to;
        float t;
        fd::Vec3 expected;
    } cases[] = {
        {{10, 0, 0}, {0, 0, 10}, 0.5f, {7.0710678f, 0, 7.0710678f}},  // on the arc, not the chord
        {{10, 0, 0}, {20, 0, 0}, 0.25f, {12.5f, 0, 0}},                // one direction: lengths in a line
        {{10, 0, 0}, {0, 0, 20}, 1.5f, {0, 0, 20}},                    // t past 1 stops at the target
        {{0, 0, 0}, {4, 0, 0}, 0.5f, {2, 0, 0}},                       // from the origin: a straight line
    };
    for (const Case& c : cases) {
        // Halfway between the first pair is 45 degrees at length 10, so x and z are 10 * 0.7071; a
        // straight line would give 5 and 5. In the second, the length is 10 + 0.25 * 10 = 12.5.
        // The origin has no direction to turn from, hence its straight line.
        const fd::Vec3 got = fd::slerpPosition(c.from, c.to, c.t);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-4f);
    }
}

}  // namespace
