// The storage engines under concurrent writers, the per-player key limit,
// and the analytics funnel built from their rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "services/backend/report.hpp"
#include "tests/services/backend/api_fixture.hpp"

namespace backend_test {
namespace {

// Runs the same storage tests on SQLite and PostgreSQL: the fixture supplies the store, and the
// suite's parameter picks the engine. One test calls the store from several threads at once and
// checks the totals after joining them; the others write a few rows and read them back. The funnel
// test at the end needs no engine and feeds hand-made rows to the report code.
class BackendStore : public BackendOnEngine {};

TEST_P(BackendStore, ConcurrentWritersKeepOneAccountPerIdentifierAndEveryPlayersBest) {
    backend::Store& store = storeView();
    constexpr int kThreads = 6;
    constexpr int kRounds = 40;
    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes its own slot without a lock and the vector
    // does not move under them.
    std::vector<std::optional<backend::LoginResult>> logins(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while threads run. The rest is
        // captured by reference, so the threads must be joined before these locals go away.
        threads.emplace_back([&, t] {
            logins[t] = store.login("same-hash", true);
        });
    }
    for (auto& thread : threads) thread.join();

    std::set<std::string> ids;
    int created = 0;
    for (const auto& login : logins) {
        ASSERT_TRUE(login.has_value());
        ids.insert(login->account.playerId);
        created += login->newlyCreated ? 1 : 0;
    }
    EXPECT_EQ(ids.size(), 1u);
    // All six logins race for one identifier; exactly one may report that it created the account,
    // and the others must get that same account.
    EXPECT_EQ(created, 1);

    // Every thread sends a different value each round, one to a shared
    // player and one to its own; the best overall is thread 5's round 39.
    std::vector<std::string> players;
    for (int t = 0; t < kThreads; ++t) {
        players.push_back(store.login("hash-" + std::to_string(t), true)->account.playerId);
    }
    threads.clear();
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                // Values rise by 10 a round, and the threads' ranges do not overlap, since 39 * 10
                // is less than 1,000. So each time8 value is a new best for its player. The top
                // value is -100,000 + 5,000 + 390 = -94,610.
                int64_t value = -100'000 + t * 1'000 + i * 10;
                store.submitStatistic("time4", players[0], value);
                store.submitStatistic("time8", players[t], value);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    auto best = store.leaderboard("time4", 0, 100);
    ASSERT_EQ(best.entries.size(), 1u);
    EXPECT_EQ(best.entries[0].value, -100'000 + 5 * 1'000 + 39 * 10);
    auto each = store.leaderboard("time8", 0, 100);
    ASSERT_EQ(each.entries.size(), static_cast<size_t>(kThreads));
    for (int t = 0; t < kThreads; ++t) {
        // Later threads send higher values, so the board runs backwards: entry 0 is player 5 and
        // entry 5 is player 0 with -99,610.
        EXPECT_EQ(each.entries[t].playerId, players[kThreads - 1 - t]);
        EXPECT_EQ(each.entries[t].value, -100'000 + (kThreads - 1 - t) * 1'000 + 39 * 10);
    }
    // Every improvement moved the version on, and nothing else did.
    EXPECT_EQ(each.version, kThreads * kRounds);
}

TEST_P(BackendStore, AWriteBeyondTheKeyLimitKeepsNothingOfIt) {
    backend::Store& store = storeView();
    EXPECT_TRUE(store.setUserData("p", {{"a", "1"}, {"b", "2"}}, 3));
    EXPECT_TRUE(store.setUserData("p", {{"a", "10"}, {"c", "3"}}, 3));
    // The limit counts the distinct keys a player would have afterwards. The second write replaces
    // a and adds c, making three; this one would make four with d. It is refused whole, so a stays
    // "10" and does not become "100".
    EXPECT_FALSE(store.setUserData("p", {{"a", "100"}, {"d", "4"}}, 3));
    std::map<std::string, std::string> expected = {{"a", "10"}, {"b", "2"}, {"c", "3"}};
    EXPECT_EQ(store.userData("p", {}), expected);
    // An empty key list asks for all of the player's data; a named key that was not stored is left
    // out of the answer.
    EXPECT_EQ(store.userData("p", {"c", "d"}), (std::map<std::string, std::string>{{"c", "3"}}));
    EXPECT_TRUE(store.userData("q", {}).empty());
}

TEST_P(BackendStore, EventCountsAndPlayerDaysComeFromTheStoredEvents) {
    backend::Store& store = storeView();
    const int64_t day = 20'447;  // 2025-12-25
    const int64_t noon = day * 86400 + 43'200;
    store.addEvents("ann", {{"playday", noon, "{}"}, {"tracks", noon + 1, "{\"track\":3}"}, {"tracks", noon + 2, "{}"}});
    store.addEvents("ben", {{"playday", noon + 86'400, "{}"}});
    auto counts = store.eventCounts();
    ASSERT_EQ(counts.size(), 2u);
    // The most sent first, equal counts by name.
    EXPECT_EQ(counts[0].name, "playday");
    EXPECT_EQ(counts[0].count, 2);
    EXPECT_EQ(counts[1].name, "tracks");
    EXPECT_EQ(counts[1].count, 2);
    auto rows = store.playerDayEvents({"playday", "tracks"});
    // Sorted here so that the checks do not depend on the order in which an engine returns its
    // rows.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::tie(a.day, a.playerId, a.name) < std::tie(b.day, b.playerId, b.name);
    });
    // Four events for the asked names become three rows: ann's two tracks events on one day merge
    // into one, and ben's playday falls on the next day.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].day, day);
    EXPECT_EQ(rows[0].name, "playday");
    EXPECT_EQ(rows[1].name, "tracks");
    EXPECT_EQ(rows[2].day, day + 1);
    EXPECT_EQ(rows[2].playerId, "ben");
}

INSTANTIATE_TEST_SUITE_P(Engines, BackendStore, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineParamName);

TEST(BackendReport, TheFunnelCountsPlayersWhoTookEveryStepBeforeOnTheSameDay) {
    using backend::PlayerDayEvent;
    const std::vector<std::string> steps = {"playday", "tracks", "ostaapartsin"};
    const std::vector<PlayerDayEvent> rows = {
        {10, "ann", "playday"}, {10, "ann", "tracks"}, {10, "ann", "ostaapartsin"},
        {10, "ben", "playday"}, {10, "ben", "ostaapartsin"},  // skipped a step: counts for the first only
        {10, "cid", "tracks"},                                 // never played that day: counts nowhere
        {11, "ann", "playday"}, {11, "ann", "tracks"},
        {11, "ann", "playday"},                                // a repeated row counts once
    };
    auto funnel = backend::buildFunnel(rows, steps);
    ASSERT_EQ(funnel.size(), 2u);
    EXPECT_EQ(funnel[0].day, 10);
    // On day 10 ann and ben have playday, giving 2. Only ann also has tracks, giving 1, and she
    // has the last step too, giving 1.
    EXPECT_EQ(funnel[0].players, (std::vector<int64_t>{2, 1, 1}));
    EXPECT_EQ(funnel[1].players, (std::vector<int64_t>{1, 1, 0}));
    // The days sit around February's end: 59 is 31 + 28, so 1970 goes straight to 1 March, while
    // 2000 has a 29 February.
    const std::vector<std::pair<int64_t, const char*>> days = {
        {0, "1970-01-01"}, {59, "1970-03-01"}, {11'016, "2000-02-29"}, {20'447, "2025-12-25"}};
    for (const auto& [day, text] : days) EXPECT_EQ(backend::dayText(day), text);
}

}  // namespace
}  // namespace backend_test
