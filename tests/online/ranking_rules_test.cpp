/*
 * Tables of inputs and expected results for the rules between saved values and the ranking lists:
 * what is sent, how a value is shown and logged, the player's own line, and which backup text
 * counts as coins. Times are saved as float seconds and sent as negative whole milliseconds, so
 * 9.876 s goes up as -9876 and is shown as "9,876 S.". A case that needs saved values fills a
 * memory store of its own, so no case sees another's.
 */
#include <gtest/gtest.h>

#include "online/ranking_rules.hpp"
#include "platform/store.hpp"
#include "state/save_keys.hpp"

using namespace fd;
using ranking::List;

TEST(RankingRules, TimesGoUpAsNegatedMillisecondsHalvesToEven) {
    struct Case {
        float seconds;
        // nullopt means that nothing is sent, which is not the same as sending 0.
        std::optional<int32_t> sent;
    };
    // 2.0625 and 2.1875 are exact in binary, so their milliseconds are true ties and test the
    // rounding itself, not a float error.
    const Case cases[] = {
        {666.0f, -666000},  // a new player's time is sent like any other
        {9.876f, -9876},    {12.3456f, -12346},
        {2.0625f, -2062},   // 2062.5 goes to the even neighbour
        {2.1875f, -2188},   // 2187.5 likewise
        {1.0f, std::nullopt},  // not above 1 s
        {0.0f, std::nullopt},
    };
    for (List list : {List::Quarter, List::Eighth, List::Manual}) {
        for (const Case& c : cases) {
            auto st = Store::memory();
            // All three keys get the time, so one table serves whichever list is asked.
            keys::bestTimeQuarter.set(*st, c.seconds);
            keys::bestTimeEighth.set(*st, c.seconds);
            keys::bestTimeQuarterManual.set(*st, c.seconds);
            EXPECT_EQ(ranking::uploadValue(list, *st), c.sent) << ranking::statisticName(list) << " " << c.seconds;
        }
    }
    // The manual list's key is written by nobody: nothing is sent.
    auto empty = Store::memory();
    EXPECT_EQ(ranking::uploadValue(List::Manual, *empty), std::nullopt);
}

TEST(RankingRules, WinsAreSentAboveZeroAndShownAboveOne) {
    struct Case {
        int wins;
        std::optional<int32_t> sent;
        const char* own;
    };
    // One win shows the two limits apart: it is sent, but the own line stays empty until the
    // second.
    const Case cases[] = {{0, std::nullopt, ""}, {1, 1, ""}, {2, 2, "My wins: 2"}, {40, 40, "My wins: 40"}};
    for (const Case& c : cases) {
        auto st = Store::memory();
        keys::onlineWins.set(*st, c.wins);
        EXPECT_EQ(ranking::uploadValue(List::Wins, *st), c.sent) << c.wins;
        EXPECT_EQ(ranking::ownLine(List::Wins, *st), c.own) << c.wins;
    }
}

TEST(RankingRules, TextsOfTheLists) {
    struct Case {
        List list;
        // 64 bits leave room to turn -2147483648 positive, which 32 bits could not hold.
        int64_t value;
        const char* shown;
        const char* logged;
    };
    // The log's suffix depends on the list: M for Quarter and Wins, S for Eighth and Manual.
    // Milliseconds are padded to three digits, so 5 becomes "0,005".
    const Case cases[] = {
        {List::Quarter, -666000, "666,000 S.", "0. Ada -666000M."},
        {List::Quarter, -9876, "9,876 S.", "0. Ada -9876M."},
        {List::Eighth, -12346, "12,346 S.", "0. Ada -12346S."},
        {List::Manual, -1000, "1,000 S.", "0. Ada -1000S."},
        {List::Eighth, -5, "0,005 S.", "0. Ada -5S."},  // another client's odd value keeps the form
        {List::Quarter, -2147483648LL, "2147483,648 S.", "0. Ada -2147483648M."},
        {List::Wins, 12, "12", "0. Ada 12M."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ranking::shownValue(c.list, c.value), c.shown) << c.value;
        EXPECT_EQ(ranking::logLine(c.list, 0, "Ada", c.value), c.logged) << c.value;
        // Places count from 0. The log prints them as they are, while the row adds one, so 4 reads
        // "5.".
        EXPECT_EQ(ranking::rowText(c.list, 4, "Ada", c.value), std::string("5. Ada ") + c.shown);
    }
}

TEST(RankingRules, OwnTimeLineUsesTheNumbersDefaultText) {
    struct Case {
        float seconds;
        const char* own;
    };
    // The own line has a decimal point, no rounding to milliseconds and no padding, unlike the
    // list's "666,000 S.". A time of 1 s, which is not sent, gives no line.
    const Case cases[] = {{666.0f, "My time: 666 S."}, {9.876f, "My time: 9.876 S."},
                          {12.3456f, "My time: 12.3456 S."}, {1.0f, ""}};
    for (const Case& c : cases) {
        auto st = Store::memory();
        keys::bestTimeQuarter.set(*st, c.seconds);
        EXPECT_EQ(ranking::ownLine(List::Quarter, *st), c.own);
    }
}

TEST(RankingRules, RestoredCoinsMustBeAWholeNumberInTheIntRange) {
    struct Case {
        const char* text;
        std::optional<int32_t> coins;
    };
    // The whole text must be digits: a sign, a space, a point or an exponent refuses it, and no
    // leading number is salvaged.
    const Case cases[] = {
        {"5000", 5000}, {"0", 0}, {"2147483647", 2147483647},
        {"2147483648", std::nullopt},   // past the int range
        {"99999999999", std::nullopt},  // far past it
        {"-5", std::nullopt},           // negative
        {"+5", std::nullopt},  {"12.5", std::nullopt}, {"", std::nullopt},
        {" 5", std::nullopt},  {"5 ", std::nullopt},   {"abc", std::nullopt}, {"1e3", std::nullopt},
    };
    // The quotes make an empty text or a stray space visible in the failure message.
    for (const Case& c : cases) EXPECT_EQ(restoredCoins(c.text), c.coins) << '"' << c.text << '"';
}
