/*
 * Checks how a world code selects the race distance, the track and the challenge progress. The
 * distance class depends on the code alone, while track choice also reads and updates the saved
 * index "ratais" and takes a random source. Winning a challenge writes progress keys to the store,
 * and the challenge list derives its states from the same keys. Code 6969, the online race, is the
 * exception throughout: it places no track and records no challenge win. Tests that need saved
 * state use in-memory stores, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/random.hpp"
#include "platform/store.hpp"
#include "state/worlds.hpp"

using fd::FinishLine;

// The cases sit on both sides of each boundary: 50 and 51, then 300 and 301. Negative codes fall
// into the shortest class.
TEST(Worlds, DistanceClasses) {
    struct Case {
        int w;
        FinishLine finish;
        std::string key;
        std::string label;
    } cases[] = {{0, FinishLine::AsPlaced, "besttime8", "1/8 MILE"},
                 {1, FinishLine::AsPlaced, "besttime8", "1/8 MILE"},
                 {50, FinishLine::AsPlaced, "besttime8", "1/8 MILE"},
                 {51, FinishLine::AtSpawnplace3, "besttime4", "1/4 MILE"},
                 {300, FinishLine::AtSpawnplace3, "besttime4", "1/4 MILE"},
                 {301, FinishLine::AtSpawnplace4, "besttime1", "1 MILE"},
                 {400, FinishLine::AtSpawnplace4, "besttime1", "1 MILE"},
                 {999, FinishLine::AtSpawnplace4, "besttime1", "1 MILE"},
                 // The mile's record, ridden to the quarter-mile mark.
                 {6969, FinishLine::AtSpawnplace3, "besttime1", "1/4 MILE"},
                 {-3, FinishLine::AsPlaced, "besttime8", "1/8 MILE"}};
    for (const auto& c : cases) {
        auto d = fd::distanceClass(c.w);
        EXPECT_EQ(d.finish, c.finish) << c.w;
        EXPECT_EQ(d.recordKey.name, c.key) << c.w;
        EXPECT_EQ(d.label, c.label) << c.w;
    }
}

TEST(Worlds, FixedTracksByWorldCode) {
    struct Case {
        int w;
        const char* name;
        fd::Vec3 pos;
    } cases[] = {{1, "rata4citykuja", {331, -5.39f, 87}},
                 {2, "rata5lentokentta", {358.4848f, -3.524002f, 58.50681f}},
                 {3, "rata3stadium1", {358.4848f, -3.524002f, 58.50681f}},
                 {4, "rata1maalais", {358.4848f, -3.524002f, 58.50681f}},
                 {5, "rata1maalais2", {358.4848f, -3.524002f, 58.50681f}},
                 {6, "rata2aavikko", {358.4848f, -3.524002f, 58.50681f}},
                 {1000, "pelicity", {331, -5.39f, 87}},
                 {1001, "highway", {0, 0, 0}}};
    for (const auto& c : cases) {
        auto store = fd::Store::memory();
        // Index 3 is a usable saved choice, so the checks below would show if a fixed code
        // consulted or consumed it. World codes and saved indexes number the tracks differently:
        // code 3 is rata3stadium1, index 3 is rata4citykuja.
        store->setInt("ratais", 3);
        fd::Random r(1);
        auto t = fd::chooseTrack(c.w, *store, r);
        EXPECT_EQ(t.templateName, c.name);
        EXPECT_EQ(t.position, c.pos);
        EXPECT_EQ(t.drawn, 0);
        EXPECT_EQ(store->getInt("ratais"), 3) << "a fixed track leaves the saved index alone";
    }
}

TEST(Worlds, OnlineRacePlacesNothing) {
    auto store = fd::Store::memory();
    fd::Random r(1);
    // An empty template name is the sign that there is no track to place.
    EXPECT_TRUE(fd::chooseTrack(6969, *store, r).templateName.empty());
}

// World code 0 takes the saved index. Values outside the individually mapped tracks, such as 9 and
// -1, give the stadium rather than an error, and drawn reports the index as it was saved.
TEST(Worlds, SavedTrackIndexIsUsedOnceThenTen) {
    struct Case {
        int ratais;
        const char* name;
        fd::Vec3 pos;
    } cases[] = {{0, "rata1maalais", {358.4848f, -3.524002f, 58.50681f}},
                 {3, "rata4citykuja", {331, -5.39f, 87}},
                 {4, "rata5lentokentta", {358.4848f, -3.524002f, 58.50681f}},
                 {7, "rata3stadium1", {358.4848f, -3.524002f, 58.50681f}},
                 {9, "rata3stadium1", {358.4848f, -3.524002f, 58.50681f}},
                 {-1, "rata3stadium1", {358.4848f, -3.524002f, 58.50681f}}};
    for (const auto& c : cases) {
        auto store = fd::Store::memory();
        store->setInt("ratais", c.ratais);
        fd::Random r(1);
        auto t = fd::chooseTrack(0, *store, r);
        EXPECT_EQ(t.templateName, c.name) << c.ratais;
        EXPECT_EQ(t.position, c.pos);
        EXPECT_EQ(t.drawn, c.ratais);
        // 10 marks the index as used, so the next choice draws afresh instead of repeating this
        // track.
        EXPECT_EQ(store->getInt("ratais"), 10);
    }
}

TEST(Worlds, NewDrawFavoursTheStadiumThreeToOne) {
    // "ratais" missing or 10 draws 0..7; 5, 6 and 7 are all the stadium.
    auto store = fd::Store::memory();
    fd::Random r(99);
    std::map<std::string, int> counts;
    for (int i = 0; i < 8000; ++i) {
        // The first pass runs with the key missing and odd passes set 10 explicitly, so both
        // conditions for a new draw are covered, as are codes 0 and 999.
        if (i % 2) store->setInt("ratais", 10);
        auto t = fd::chooseTrack(i % 2 ? 0 : 999, *store, r);
        EXPECT_GE(t.drawn, 0);
        EXPECT_LE(t.drawn, 7);
        ++counts[t.templateName];
    }
    // Eight drawn numbers, three of them the stadium, leave five other tracks and so six names.
    EXPECT_EQ(counts.size(), 6u);
    // Out of 8000 draws this expects about 3000 stadiums, give or take 240; the next line expects
    // about 1000, give or take 160.
    EXPECT_NEAR(counts["rata3stadium1"] / 8000.0, 3.0 / 8, 0.03);
    EXPECT_NEAR(counts["rata2aavikko"] / 8000.0, 1.0 / 8, 0.02);
    EXPECT_FALSE(fd::Store::memory()->hasKey("ratais"));
}

// The saved code moves on by one until 400 and then stays, so 399 becomes 400 but 400 and 999 are
// unchanged.
TEST(Worlds, ChallengeProgress) {
    struct Case {
        int w;
        int maaAfter;
    } cases[] = {{1, 2}, {50, 51}, {399, 400}, {400, 400}, {999, 999}};
    for (const auto& c : cases) {
        auto store = fd::Store::memory();
        store->setInt("maa", c.w);
        fd::recordChallengeWin(c.w, *store);
        EXPECT_EQ(store->getInt("maa"), c.maaAfter) << c.w;
        // The two key names differ by a single d: "maaunlocked" marks the challenge just won,
        // "maaunlockedd" opens the one after it. Both are written even when the saved code no
        // longer moves, so winning 400 still opens 401.
        EXPECT_EQ(store->getInt("maaunlocked" + std::to_string(c.w)), 1);
        EXPECT_EQ(store->getInt("maaunlockedd" + std::to_string(c.w + 1)), 1);
    }
    auto store = fd::Store::memory();
    store->setInt("maa", 6969);
    fd::recordChallengeWin(6969, *store);
    EXPECT_EQ(store->getInt("maa"), 6969) << "an online win never moves the world code";
    EXPECT_FALSE(store->hasKey("maaunlocked6969")) << "nor marks a challenge won";
    EXPECT_FALSE(store->hasKey("maaunlockedd6970")) << "nor opens one";
}

TEST(Worlds, ChallengeListStates) {
    auto store = fd::Store::memory();
    store->setInt("maaunlocked7", 1);
    store->setInt("maaunlockedd8", 1);
    EXPECT_EQ(fd::challengeState(7, *store), fd::ChallengeState::Won);
    EXPECT_EQ(fd::challengeState(8, *store), fd::ChallengeState::Open);
    EXPECT_EQ(fd::challengeState(9, *store), fd::ChallengeState::Locked);
    // The first challenge of each block of fifty is open with no key stored, up to 401. The
    // pattern ends there, so 451 stays locked.
    for (int first : {1, 51, 101, 151, 201, 251, 301, 351, 401})
        EXPECT_EQ(fd::challengeState(first, *store), fd::ChallengeState::Open) << first;
    EXPECT_EQ(fd::challengeState(451, *store), fd::ChallengeState::Locked);
}
