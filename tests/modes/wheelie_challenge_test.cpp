// The wheelie challenge on a small scene: the starting point and the first
// point's payment and record, the point draw that never repeats, the texts
// of the first run and the time running out before the first point.
#include <gtest/gtest.h>

#include <set>

#include "modes/wheelie_challenge.hpp"
#include "state/save_keys.hpp"
#include "content/tracks/city_layout.hpp"
#include "tests/modes/circuit_bot.hpp"
#include "tests/modes/city_modes_fixture.hpp"

namespace {

// A draw equal to the previous point moves on to the next one, wrapping at five: 2 after 2 gives
// 3, and 4 after 4 gives 0. Other draws stand as they are, as 1 after 3 gives 1.
TEST(WheeliePointDraw, NeverTheSamePointTwiceInARow) {
    struct Case {
        int draw, previous, point;
    } cases[] = {{4, 4, 0}, {2, 2, 3}, {0, 0, 1}, {1, 3, 1}, {4, 0, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(fd::nextWheeliePoint(c.draw, c.previous), c.point) << "draw " << c.draw << " after " << c.previous;
}

struct WheelieScene : fdtest::CityModesFixture {
    fd::WheelieChallenge* chain = nullptr;
    const fd::Vec3 start{10, 0, 10}, first{50, 0, 10};

    explicit WheelieScene(bool started = true) {
        // Stored before the scene is built. The starting 1000 makes payments show as a difference
        // and reveals a start that pays or resets the purse.
        fd::keys::coins.set(*store, 1000);
        build([this](fd::Scene& s) {
            s.create(fd::names::kFirstWheeliePoint).setPosition(first);
            fd::Object& target = s.create(fd::names::kWheelieTarget);
            target.setPosition(start);
            chain = &target.add<fd::WheelieChallenge>();
            for (int i = 0; i < fd::WheelieChallenge::kPoints; ++i)
                chain->points[static_cast<size_t>(i)] = {100.0f * (i + 1), 0, 0};
        });
        // The first frame lets the chain note its starting position; passing `false` leaves that
        // out, for a hit that comes earlier.
        if (started) frames(1);
    }
    // The chain moves its own object from point to point, so this is where the next hit is
    // expected.
    fd::Vec3 target() const { return chain->object().position(); }
};

TEST(WheelieChallengeChain, TheStartPaysNothingAndTheFirstPointPaysAndRecordsTwo) {
    WheelieScene w;
    w.chain->hitnow();
    EXPECT_EQ(fd::keys::coins.get(*w.store), 1000) << "the starting point pays nothing";
    EXPECT_FALSE(fd::keys::wheelieChallengeRecord.present(*w.store));
    EXPECT_EQ(w.target(), w.first);
    EXPECT_TRUE(w.arrow->activeSelf());
    EXPECT_EQ(w.chain->isgoal, 1);

    // Lets the clock run down, so the 60 found after the next hit shows that a point refills the
    // time.
    w.seconds(5);
    w.chain->hitnow();
    EXPECT_EQ(fd::keys::coins.get(*w.store), 1200);
    EXPECT_EQ(w.text(fd::names::kCoinCounter), "1200");
    // The start counts as a link in the chain though it pays nothing: start and first point make
    // 2.
    EXPECT_EQ(fd::keys::wheelieChallengeRecord.get(*w.store), 2);
    EXPECT_FLOAT_EQ(w.chain->timeLeft, 60);
    EXPECT_EQ(w.target(), w.chain->points[static_cast<size_t>(w.chain->newPoint)]);
}

TEST(WheelieChallengeChain, AStartBeforeTheFirstFrameKeepsTheStartingPoint) {
    WheelieScene w(false);
    w.chain->hitnow();  // a script's send, before the scene's first frame
    EXPECT_EQ(w.target(), w.first);
    EXPECT_TRUE(w.arrow->activeSelf());
    w.frames(1);
    // The hit has already moved the target to the first point, yet the position remembered must be
    // the original one. The frame must not send the target back either.
    EXPECT_EQ(w.chain->startPosition, w.start);
    EXPECT_EQ(w.target(), w.first);
}

TEST(WheelieChallengeChain, EveryNewPointDiffersFromTheOneBefore) {
    WheelieScene w;
    w.chain->hitnow();
    std::set<int> seen;
    int previous = w.chain->previousPoint;
    // No frames run in this loop, so the time cannot run out and all 60 hits belong to one chain.
    for (int i = 0; i < 60; ++i) {
        w.chain->hitnow();
        EXPECT_NE(w.chain->newPoint, previous) << "point " << i;
        previous = w.chain->newPoint;
        seen.insert(previous);
    }
    // Every one of the five points has to turn up, which 60 random draws make all but certain. The
    // record is the start plus 60, and the coins are 1000 + 60 * 200 = 13000.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(fd::keys::wheelieChallengeRecord.get(*w.store), 61);
    EXPECT_EQ(fd::keys::coins.get(*w.store), 1000 + 60 * 200);
}

TEST(WheelieChallengeChain, TheFirstRunsTextsAndItsTimeRunningOut) {
    WheelieScene w;
    w.chain->hitnow();
    w.seconds(2.5f);
    EXPECT_EQ(w.text(fd::names::kLapTime), "Wheelie to the next point.");
    // 3.5 s into the run 56.5 s are left, shown as 56.
    w.seconds(1);
    EXPECT_EQ(w.text(fd::names::kLapTime), "Time left: 56 S.");
    // Brings the total to 60.5 s, just past the limit and less than a second after it, so the
    // closing text is still on screen.
    w.seconds(57);
    EXPECT_EQ(w.text(fd::names::kLapTime), "Wheelie starting point") << "out of time before the first point";
    EXPECT_EQ(w.target(), w.start);
    EXPECT_FALSE(w.arrow->activeSelf());
    EXPECT_EQ(w.chain->isgoal, 0);
    w.seconds(1.1f);
    EXPECT_EQ(w.text(fd::names::kLapTime), "") << "cleared a second later";
}

TEST(WheelieChallengeChain, TimeRunningOutLaterClearsTheTextAtOnceAndKeepsTheRecord) {
    WheelieScene w;
    w.chain->hitnow();
    w.chain->hitnow();
    w.chain->hitnow();
    // The last hit refilled the clock, so a little over 60 s ends the run. The chain stands at 3:
    // the start and two points.
    w.seconds(60.1f);
    EXPECT_EQ(w.text(fd::names::kLapTime), "");
    EXPECT_EQ(w.target(), w.start);
    EXPECT_EQ(fd::keys::wheelieChallengeRecord.get(*w.store), 3);
    w.chain->hitnow();
    // A new chain of start and first point reaches 2, below the saved 3.
    w.chain->hitnow();
    EXPECT_EQ(fd::keys::wheelieChallengeRecord.get(*w.store), 3) << "a shorter chain keeps the record";
}

}  // namespace

namespace {

// On the flat city scene the target's own trigger runs the chain: the
// moped put at the starting point starts it, put at the first target pays.
TEST(WheelieChallengeRide, TheTargetsTriggerStartsTheChainAndPaysAtTheFirstPoint) {
    fdtest::CircuitBot ride;
    // Half a second of frames before the first move, so the chain has its starting position when
    // `rideTo` reads it.
    for (int i = 0; i < 30; ++i) ride.rt.frame(1.0f / 60);
    fd::Scene& s = ride.scene();
    fd::Object* moped = s.find(fd::names::kPlayerMoped);
    ASSERT_NE(moped, nullptr);
    auto* chain = s.find(fd::names::kWheelieTarget)->get<fd::WheelieChallenge>();
    ASSERT_NE(chain, nullptr);
    auto rideTo = [&](const fd::Vec3& p) {
        moped->setPosition({p.x, city_layout::kGroundY + 0.05f, p.z});
        // 70 frames are about 1.17 s. Arriving at the next point any sooner could be taken for the
        // same pass and not count.
        for (int i = 0; i < 70; ++i) ride.rt.frame(1.0f / 60);  // more than one pass apart
    };
    // Read before the chain starts, to compare with the target once it has moved there.
    const fd::Vec3 first = s.find(fd::names::kFirstWheeliePoint)->position();
    rideTo(chain->startPosition);
    EXPECT_EQ(chain->isgoal, 1);
    EXPECT_EQ(chain->object().position(), first);
    EXPECT_EQ(fd::keys::coins.get(*ride.store), 0);
    rideTo(first);
    EXPECT_EQ(chain->isgoal, 2);
    EXPECT_EQ(fd::keys::coins.get(*ride.store), 200);
    EXPECT_EQ(fd::keys::wheelieChallengeRecord.get(*ride.store), 2);
}

}  // namespace
