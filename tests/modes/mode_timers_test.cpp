// The modes' small timers on a small scene: the time challenge's seconds
// by world code and its fall at zero, the daily event's countdown, its one
// variant and its fall, and the object that takes itself away.
#include <gtest/gtest.h>

#include "modes/challenge_timer.hpp"
#include "modes/daily_event.hpp"
#include "modes/timed_removal.hpp"
#include "state/save_keys.hpp"
#include "tests/modes/city_modes_fixture.hpp"

namespace {

TEST(ChallengeTimerSeconds, TheFarCodesGetLessTime) {
    struct Case {
        int worldCode, seconds;
    } cases[] = {{0, 20}, {415, 20}, {416, 16}, {420, 16}, {430, 16}, {431, 14}, {1000, 14}};
    for (const Case& c : cases) EXPECT_EQ(fd::challengeSeconds(20, c.worldCode), c.seconds) << c.worldCode;
}

TEST(ChallengeTimerCountdown, CountsOnTheTextAndTheRiderFallsOnceAtZero) {
    fdtest::CityModesFixture f;
    fd::keys::worldCode.set(*f.store, 431);
    fd::ChallengeTimer* timer = nullptr;
    f.build([&](fd::Scene& s) { timer = &s.create("timechallenge").add<fd::ChallengeTimer>(); });
    EXPECT_EQ(timer->timer, 14);
    f.seconds(1.05f);
    EXPECT_EQ(f.text(fd::names::kLapTime), "13 S.");
    f.seconds(13);
    EXPECT_EQ(f.text(fd::names::kLapTime), "0 S.");
    EXPECT_EQ(f.rider->falls, 1);
    f.seconds(3);
    EXPECT_EQ(f.rider->falls, 1) << "silent at zero";
}

TEST(DailyEventCountdown, ShowsOneVariantCountsDownAndTheRiderFallsBelowOne) {
    fdtest::CityModesFixture f;
    fd::DailyEvent* event = nullptr;
    fd::Object* holder = nullptr;
    f.build([&](fd::Scene& s) {
        holder = &s.create("dailyevent");
        for (int i = 0; i < 4; ++i) s.create("variant", holder);
        event = &holder->add<fd::DailyEvent>();
    });
    int shown = 0;
    for (fd::Object* v : holder->children()) shown += v->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(holder->child(static_cast<size_t>(event->variant))->activeSelf());

    f.seconds(28.9f);
    EXPECT_EQ(f.text(fd::names::kLapTime), "1.1 S. time left");
    EXPECT_EQ(f.rider->falls, 0);
    f.seconds(0.1f);
    EXPECT_EQ(f.text(fd::names::kLapTime), "1 S. time left");
    f.seconds(0.1f);
    EXPECT_EQ(f.rider->falls, 1);
    EXPECT_EQ(f.rt.scene()->find("dailyevent"), nullptr) << "the event took itself away";
}

// One off per step from 100, gone once below 1: still there at 1 after 99
// steps, gone with the 100th.
TEST(TimedRemovalSteps, GoesOnceTheCountFallsBelowOne) {
    fdtest::CityModesFixture f;
    fd::TimedRemoval* timer = nullptr;
    f.build([&](fd::Scene& s) { timer = &s.create("shortlived").add<fd::TimedRemoval>(); });
    int steps = 0;
    for (; timer->steps > 1 && steps < 200; ++steps) f.rt.frame(fd::Time::kPhysicsStep);
    EXPECT_FLOAT_EQ(timer->steps, 1);
    EXPECT_NE(f.rt.scene()->find("shortlived"), nullptr);
    f.rt.frame(fd::Time::kPhysicsStep);
    EXPECT_EQ(f.rt.scene()->find("shortlived"), nullptr);
}

}  // namespace
