/*
 * Checks the coins paid for a drag win and the ladder that moves the stored difficulty between -1
 * and 3. The ladder functions keep their state in the store, as the difficulty, a count of losses
 * and three win counters, so the results of earlier calls decide what the next one does. Each
 * ladder test starts from a fresh store, replays a run of results and reads the keys back. The
 * number given with a win is a time difference, negative when the player was faster, and its size
 * decides which counters the win raises.
 */
#include <gtest/gtest.h>

#include "modes/drag_ladder.hpp"
#include "platform/store.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

TEST(DragPrize, SinglePrecisionHalvesToEven) {
    // The rows fit a payment of coins + bonus + 1500 + 50 * w, rounded at the end. With 1000 coins
    // and w 10, a bonus of 1234.5 makes 4234.5 and pays 4234, while 1235.5 makes 4235.5 and pays
    // 4236: both halves go to the even number.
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
        EXPECT_EQ(fd::keys::difficulty.get(*s), 0);
        EXPECT_EQ(fd::keys::lossesAtEasiest.get(*s), i + 1);
    }
    // Three counted losses leave the difficulty at 0, and only the next loss drops it.
    fd::ladderAfterLoss(*s);
    EXPECT_EQ(fd::keys::difficulty.get(*s), -1);
    fd::ladderAfterLoss(*s);
    EXPECT_EQ(fd::keys::difficulty.get(*s), -1) << "-1 stays on a loss";
}

TEST(DragLadder, LossesStepDownAndClearTheWinCounters) {
    for (int start : {1, 2, 3}) {
        auto s = fd::Store::memory();
        fd::keys::difficulty.set(*s, start);
        fd::keys::ladderWins0.set(*s, 3);
        fd::keys::ladderWins1.set(*s, 1);
        fd::keys::ladderWins2.set(*s, 1);
        fd::ladderAfterLoss(*s);
        EXPECT_EQ(fd::keys::difficulty.get(*s), start - 1);
        // The counters count up from 0, so a sum of 0 means that all three were cleared.
        EXPECT_EQ(fd::keys::ladderWins0.get(*s) + fd::keys::ladderWins1.get(*s) + fd::keys::ladderWins2.get(*s), 0);
    }
}

TEST(DragLadder, FiveNarrowWinsAtZeroPromoteToOne) {
    auto s = fd::Store::memory();
    for (int i = 0; i < 4; ++i) {
        fd::ladderAfterWin(*s, -0.5f);
        EXPECT_EQ(fd::keys::difficulty.get(*s), 0);
        EXPECT_EQ(fd::keys::ladderWins0.get(*s), i + 1);
    }
    fd::ladderAfterWin(*s, -0.5f);
    EXPECT_EQ(fd::keys::difficulty.get(*s), 1);
    EXPECT_EQ(fd::keys::ladderWins0.get(*s), 0);
}

TEST(DragLadder, NarrowWinAtMinusOneReturnsToZero) {
    auto s = fd::Store::memory();
    fd::keys::difficulty.set(*s, -1);
    // If this count survived the return to 0, a single loss would drop the player straight back to
    // -1.
    fd::keys::lossesAtEasiest.set(*s, 3);
    fd::ladderAfterWin(*s, 0.3f);  // even a win by a slower time counts as narrow
    EXPECT_EQ(fd::keys::difficulty.get(*s), 0);
    EXPECT_EQ(fd::keys::lossesAtEasiest.get(*s), 0);
}

TEST(DragLadder, BigWinsGoToTwoAndFromTwoToThree) {
    struct Case {
        int start, after;
    } cases[] = {{0, 2}, {-1, 2}, {1, 2}, {2, 3}, {3, 2}};
    // The third big win leads to 2 from every start except 2 itself, which goes on to 3. A start
    // at 3 therefore also ends at 2.
    for (const auto& c : cases) {
        auto s = fd::Store::memory();
        fd::keys::difficulty.set(*s, c.start);
        fd::ladderAfterWin(*s, -3.0f);
        fd::ladderAfterWin(*s, -3.0f);
        EXPECT_EQ(fd::keys::difficulty.get(*s), c.start) << "two big wins only count";
        EXPECT_EQ(fd::keys::ladderWins2.get(*s), 2);
        EXPECT_EQ(fd::keys::ladderWins1.get(*s), 2);
        fd::ladderAfterWin(*s, -3.0f);
        EXPECT_EQ(fd::keys::difficulty.get(*s), c.after) << c.start;
        EXPECT_EQ(fd::keys::ladderWins2.get(*s), 0);
    }
}

TEST(DragLadder, ClearWinsPromoteByOneOnTheThird) {
    auto s = fd::Store::memory();
    fd::keys::difficulty.set(*s, 1);
    fd::ladderAfterWin(*s, -1.5f);
    fd::ladderAfterWin(*s, -1.5f);
    EXPECT_EQ(fd::keys::difficulty.get(*s), 1);
    fd::ladderAfterWin(*s, -1.5f);
    EXPECT_EQ(fd::keys::difficulty.get(*s), 2);
    fd::keys::difficulty.set(*s, 3);
    // The count is already above the three that promote at lower levels, so a check that ignored
    // the top level would show here.
    fd::keys::ladderWins1.set(*s, 5);
    fd::ladderAfterWin(*s, -1.5f);
    EXPECT_EQ(fd::keys::difficulty.get(*s), 3);
    EXPECT_EQ(fd::keys::ladderWins1.get(*s), 5) << "at 3 a clear win changes nothing";
}

TEST(DragLadder, FarAheadPromotes) {
    auto s = fd::Store::memory();
    fd::keys::lossesAtEasiest.set(*s, 2);
    fd::ladderFarAhead(*s);
    EXPECT_EQ(fd::keys::ladderWins2.get(*s), 1);
    EXPECT_EQ(fd::keys::ladderWins0.get(*s), 1);
    EXPECT_EQ(fd::keys::lossesAtEasiest.get(*s), 0);
    fd::ladderFarAhead(*s);
    fd::ladderFarAhead(*s);
    EXPECT_EQ(fd::keys::difficulty.get(*s), 2);
    fd::ladderFarAhead(*s);
    fd::ladderFarAhead(*s);
    // The fourth and fifth calls were made at difficulty 2, so this count of 2 is left from the
    // climb. The sixth call is again the third big win since the last promotion and leads to 3.
    EXPECT_EQ(fd::keys::ladderWins0.get(*s), 2) << "at difficulty 2 the narrow counter is left alone";
    fd::ladderFarAhead(*s);
    EXPECT_EQ(fd::keys::difficulty.get(*s), 3);
}
