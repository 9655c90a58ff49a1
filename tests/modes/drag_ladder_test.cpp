#include <gtest/gtest.h>

#include "modes/drag_ladder.hpp"
#include "platform/store.hpp"
#include "state/numbers.hpp"

TEST(DragPrize, SinglePrecisionHalvesToEven) {
    struct Case {
        int coins;
        float bonus;
        int w;
        int paid;
        float shown;
    } cases[] = {{1000, 1234.25f, 10, 4234, 2434.25f},
                 {1000, 1234.5f, 10, 4234, 2434.5f},
                 {1000, 1235.5f, 10, 4236, 2435.5f},
                 {0, 0.0f, 1, 1550, 750.0f},
                 {15000, 300.0f, 51, 19350, 3550.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(fd::dragWinCoins(c.coins, c.bonus, c.w), c.paid) << c.bonus;
        EXPECT_EQ(fd::dragWinShownTotal(c.bonus, c.w), c.shown);
    }
    // The shown total is 800 below what is paid.
    EXPECT_EQ(fd::dragWinCoins(0, 300.0f, 51) - fd::R(fd::dragWinShownTotal(300.0f, 51)), 800);
}

TEST(DragLadder, FourLossesAtZeroDropToMinusOne) {
    auto s = fd::Store::memory();
    for (int i = 0; i < 3; ++i) {
        fd::ladderAfterLoss(*s);
        EXPECT_EQ(s->getInt("difficult"), 0);
        EXPECT_EQ(s->getInt("haviot"), i + 1);
    }
    fd::ladderAfterLoss(*s);
    EXPECT_EQ(s->getInt("difficult"), -1);
    fd::ladderAfterLoss(*s);
    EXPECT_EQ(s->getInt("difficult"), -1) << "-1 stays on a loss";
}

TEST(DragLadder, LossesStepDownAndClearTheWinCounters) {
    for (int start : {1, 2, 3}) {
        auto s = fd::Store::memory();
        s->setInt("difficult", start);
        s->setInt("voitot0s", 3);
        s->setInt("voitot1s", 1);
        s->setInt("voitot2s", 1);
        fd::ladderAfterLoss(*s);
        EXPECT_EQ(s->getInt("difficult"), start - 1);
        EXPECT_EQ(s->getInt("voitot0s") + s->getInt("voitot1s") + s->getInt("voitot2s"), 0);
    }
}

TEST(DragLadder, FiveNarrowWinsAtZeroPromoteToOne) {
    auto s = fd::Store::memory();
    for (int i = 0; i < 4; ++i) {
        fd::ladderAfterWin(*s, -0.5f);
        EXPECT_EQ(s->getInt("difficult"), 0);
        EXPECT_EQ(s->getInt("voitot0s"), i + 1);
    }
    fd::ladderAfterWin(*s, -0.5f);
    EXPECT_EQ(s->getInt("difficult"), 1);
    EXPECT_EQ(s->getInt("voitot0s"), 0);
}

TEST(DragLadder, NarrowWinAtMinusOneReturnsToZero) {
    auto s = fd::Store::memory();
    s->setInt("difficult", -1);
    s->setInt("haviot", 3);
    fd::ladderAfterWin(*s, 0.3f);  // even a win by a slower time counts as narrow
    EXPECT_EQ(s->getInt("difficult"), 0);
    EXPECT_EQ(s->getInt("haviot"), 0);
}

TEST(DragLadder, BigWinsGoToTwoAndFromTwoToThree) {
    struct Case {
        int start, after;
    } cases[] = {{0, 2}, {-1, 2}, {1, 2}, {2, 3}, {3, 2}};
    for (const auto& c : cases) {
        auto s = fd::Store::memory();
        s->setInt("difficult", c.start);
        fd::ladderAfterWin(*s, -3.0f);
        fd::ladderAfterWin(*s, -3.0f);
        EXPECT_EQ(s->getInt("difficult"), c.start) << "two big wins only count";
        EXPECT_EQ(s->getInt("voitot2s"), 2);
        EXPECT_EQ(s->getInt("voitot1s"), 2);
        fd::ladderAfterWin(*s, -3.0f);
        EXPECT_EQ(s->getInt("difficult"), c.after) << c.start;
        EXPECT_EQ(s->getInt("voitot2s"), 0);
    }
}

TEST(DragLadder, ClearWinsPromoteByOneOnTheThird) {
    auto s = fd::Store::memory();
    s->setInt("difficult", 1);
    fd::ladderAfterWin(*s, -1.5f);
    fd::ladderAfterWin(*s, -1.5f);
    EXPECT_EQ(s->getInt("difficult"), 1);
    fd::ladderAfterWin(*s, -1.5f);
    EXPECT_EQ(s->getInt("difficult"), 2);
    s->setInt("difficult", 3);
    s->setInt("voitot1s", 5);
    fd::ladderAfterWin(*s, -1.5f);
    EXPECT_EQ(s->getInt("difficult"), 3);
    EXPECT_EQ(s->getInt("voitot1s"), 5) << "at 3 a clear win changes nothing";
}

TEST(DragLadder, FarAheadPromotes) {
    auto s = fd::Store::memory();
    s->setInt("haviot", 2);
    fd::ladderFarAhead(*s);
    EXPECT_EQ(s->getInt("voitot2s"), 1);
    EXPECT_EQ(s->getInt("voitot0s"), 1);
    EXPECT_EQ(s->getInt("haviot"), 0);
    fd::ladderFarAhead(*s);
    fd::ladderFarAhead(*s);
    EXPECT_EQ(s->getInt("difficult"), 2);
    fd::ladderFarAhead(*s);
    fd::ladderFarAhead(*s);
    EXPECT_EQ(s->getInt("voitot0s"), 2) << "at difficulty 2 the narrow counter is left alone";
    fd::ladderFarAhead(*s);
    EXPECT_EQ(s->getInt("difficult"), 3);
}
