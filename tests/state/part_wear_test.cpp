/*
 * Runs the wear rules on a memory store that holds a condition and a stage for each of seven
 * parts. Wear is subtracted from the stored conditions, and the broken test then reads them back,
 * so a moped must be set up before either is called.
 */
#include <gtest/gtest.h>

#include "platform/store.hpp"
#include "state/part_wear.hpp"
#include "state/keys.hpp"

namespace {
std::unique_ptr<fd::Store> newMoped(std::array<int, 7> stages = {}) {
    auto s = fd::Store::memory();
    for (int n = 0; n < 7; ++n) {
        s->setInt(fd::key("partcondition", n), 100);
        s->setInt(fd::key("partinuse", n), stages[n]);
    }
    return s;
}

int ridesUntilBroken(fd::Store& s) {
    // The ride that breaks the moped is counted. The limit turns a moped that never breaks into -1
    // instead of an endless loop.
    for (int rides = 1; rides < 1000; ++rides) {
        fd::applyPerRideWear(s);
        if (fd::isMopedBroken(s)) return rides;
    }
    return -1;
}
}  // namespace

TEST(PartWear, LossPerRideByStage) {
    auto s = newMoped({3, 4, 2, 4, 1, 4, 2});
    auto loss = fd::perRideWearLoss(*s);
    // The loss depends on the part as well as the stage: stage 4 costs part 1 10, part 3 nothing
    // and part 5 1.
    EXPECT_EQ(loss, (std::array<int, 7>{1, 10, 15, 0, 2, 1, 9}));
    fd::applyPerRideWear(*s);
    EXPECT_EQ(s->getInt("partcondition1"), 90);
    EXPECT_EQ(s->getInt("partcondition3"), 100);
    EXPECT_EQ(s->getInt("partcondition6"), 91);
}

TEST(PartWear, StockMopedBreaksAfterTwentyRidesTurboFourAfterTen) {
    auto stock = newMoped();
    // Part 2 goes from 100 to 0 in 20 rides, 5 a ride, so a condition of exactly 0 already counts
    // as broken.
    EXPECT_EQ(ridesUntilBroken(*stock), 20);
    EXPECT_EQ(stock->getInt("partcondition2"), 0);
    auto turbo = newMoped({0, 4, 0, 0, 0, 0, 0});
    EXPECT_EQ(ridesUntilBroken(*turbo), 10);
}

TEST(PartWear, ConditionsFallBelowZeroAndNitroNeverBreaks) {
    auto s = newMoped();
    s->setInt("partcondition0", 5);
    fd::applyCrashWear(*s);
    // A crash takes 10 from part 0, and 5 less 10 is kept as -5, not raised to 0.
    EXPECT_EQ(s->getInt("partcondition0"), -5);
    EXPECT_EQ(s->getInt("partcondition4"), 80);
    EXPECT_EQ(s->getInt("partcondition5"), 95);
    EXPECT_TRUE(fd::isMopedBroken(*s));

    auto n = newMoped();
    n->setInt("partcondition3", -40);
    EXPECT_FALSE(fd::isMopedBroken(*n));
    fd::applyEngineFailureWear(*n);
    EXPECT_EQ(n->getInt("partcondition6"), 90);
}

TEST(PartWear, ConditionColours) {
    struct Case {
        // Green holds from 71 up, red and green together from 36 to 70, and red alone from 35
        // down, below zero included.
        int c;
        float r, g;
    } cases[] = {{100, 0, 1}, {71, 0, 1}, {70, 1, 1}, {36, 1, 1}, {35, 1, 0}, {-5, 1, 0}};
    for (const auto& c : cases) {
        auto col = fd::conditionColor(c.c);
        EXPECT_EQ(col.r, c.r) << c.c;
        EXPECT_EQ(col.g, c.g) << c.c;
        EXPECT_EQ(col.b, 0.0f);
    }
}
