/*
 * Checks the seeded generator's contract: which bounds each range call can return, what an empty
 * or reversed range gives, and that equal seeds give equal sequences. Each test makes its own
 * generators from fixed seeds, so a run repeats exactly.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/random.hpp"

TEST(Random, IntegerBoundsAreExplicit) {
    fd::Random r(7);
    std::set<int> excl, incl;
    // With 5000 draws over eight values a missing value is practically impossible, so the sets
    // show both ends.
    for (int i = 0; i < 5000; ++i) {
        excl.insert(r.rangeExclusive(0, 8));
        incl.insert(r.rangeInclusive(0, 7));
    }
    EXPECT_EQ(excl, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(incl, excl);
}

TEST(Random, EmptyRangesGiveTheLowerBound) {
    fd::Random r(1);
    EXPECT_EQ(r.rangeExclusive(5, 5), 5);
    EXPECT_EQ(r.rangeExclusive(5, 2), 5);
    EXPECT_EQ(r.rangeInclusive(3, 3), 3);
    EXPECT_EQ(r.rangeInclusive(-2, -5), -2);
}

TEST(Random, SameSeedSameSequenceOtherSeedOther) {
    fd::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.next();
        EXPECT_EQ(x, b.next());
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, FloatsStayInRange) {
    fd::Random r(3);
    for (int i = 0; i < 2000; ++i) {
        float v = r.rangeFloat(-2.5f, 4.0f);
        EXPECT_GE(v, -2.5f);
        EXPECT_LE(v, 4.0f);
    }
}
