// The checked lists: a time list's upload sends the distance's best run
// after the time (once the backend has ranked it, not again), a refused run
// leaves the list as it would be, and the checked tabs show the checked
// list apart, with nothing of the list shown before.
#include <gtest/gtest.h>

#include "online/best_run_source.hpp"
#include "state/save_keys.hpp"
#include "tests/online/online_fixture.hpp"

using namespace fd;

namespace {

// The kept runs: one for the eighth mile, none for the other lists.
class OneKeptRun final : public BestRunSource {
public:
    std::string runToSend(ranking::List list) override {
        if (list != ranking::List::Eighth || accepted_) return {};
        return "RUN eighth";
    }
    void accepted(ranking::List, const std::string& text) override { accepted_ = text == "RUN eighth"; }

private:
    bool accepted_ = false;
};

class CheckedRuns : public fdtest::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        fx.rt.setService<BestRunSource>(&runs);
        keys::playerName.set(fx.rt.store(), "Ada");
        keys::bestTimeEighth.set(fx.rt.store(), 7.25f);
        keys::bestTimeQuarter.set(fx.rt.store(), 12.5f);
    }
    void TearDown() override {
        fx.rt.setService<BestRunSource>(nullptr);
        OnlineFixture::TearDown();
    }
    // The chain's calls after its login.
    std::vector<std::string> callsOf(const char* op) {
        backend.calls.clear();
        send(op);
        settle();
        EXPECT_FALSE(backend.calls.empty());
        if (backend.calls.empty()) return {};
        EXPECT_EQ(backend.calls[0].rfind("login ", 0), 0u);
        return {backend.calls.begin() + 1, backend.calls.end()};
    }
    OneKeptRun runs;
};

TEST_F(CheckedRuns, TheBestRunGoesUpAfterItsTimeAndOnlyUntilItIsRanked) {
    EXPECT_EQ(callsOf("gotoleadernow4"), (std::vector<std::string>{"statistics time8 -7250",
                                                                   "verified_run -7250", "display_name Ada",
                                                                   "leaderboard time8"}));
    EXPECT_EQ(backend.verifiedRuns, std::vector<std::string>{"RUN eighth"});
    EXPECT_TRUE(logged("Checked run ranked: time8_verified -7250")) << log();
    EXPECT_EQ(row(0), "1. Ada 7,250 S.");
    // Ranked once: the next upload carries the time alone, and a list
    // without a kept run never sends one.
    EXPECT_EQ(callsOf("gotoleadernow4"),
              (std::vector<std::string>{"statistics time8 -7250", "display_name Ada", "leaderboard time8"}));
    EXPECT_EQ(callsOf("gotoleadernow"),
              (std::vector<std::string>{"statistics time4 -12500", "display_name Ada", "leaderboard time4"}));
}

TEST_F(CheckedRuns, ARefusedRunLeavesTheListAsItWouldBe) {
    backend.addOther("time8", "Quick", -6000);
    backend.failNext("verified_run", "time_mismatch", 409);
    send("gotoleadernow4");
    settle();
    EXPECT_TRUE(logged("Checked run not ranked: time_mismatch (409): injected failure")) << log();
    EXPECT_EQ(row(0), "1. Quick 6,000 S.");
    EXPECT_EQ(row(1), "2. Ada 7,250 S.");
    EXPECT_TRUE(shown(names::kRankingMenu));
    EXPECT_EQ(waiting(), 0u);
    // Not ranked, so the run goes up again the next time.
    backend.calls.clear();
    send("gotoleadernow4");
    settle();
    EXPECT_EQ(backend.verifiedRuns.size(), 2u);
}

TEST_F(CheckedRuns, TheCheckedTabsShowTheCheckedListsApart) {
    backend.addOther("time8", "Quick", -6000);
    backend.addOther("time8", "Slow", -9000);
    backend.addOther("time8_verified", "Honest", -7000);
    send("gotoleadernow4");
    settle();
    ASSERT_EQ(row(2), "3. Slow 9,000 S.");
    EXPECT_EQ(text(names::kRankingTitle), "RANKINGS");

    const std::vector<std::string> calls = callsOf("showcheckedeighth");
    EXPECT_EQ(calls.back(), "leaderboard time8_verified");
    EXPECT_EQ(text(names::kRankingTitle), "CHECKED RUNS");
    EXPECT_EQ(row(0), "1. Honest 7,000 S.");
    EXPECT_EQ(row(1), "2. Ada 7,250 S.");
    EXPECT_EQ(row(2), "") << "nothing of the longer list shown before";
    EXPECT_EQ(text(names::kOwnScore), "Checked: 7,250 S.");
    EXPECT_TRUE(shown(names::kRankingMenu));

    // A checked list the player is not on says what it holds.
    callsOf("showcheckedquarter");
    EXPECT_EQ(text(names::kOwnScore), "Replayed by the server");
    EXPECT_EQ(row(0), "No checked runs yet");
    EXPECT_EQ(row(1), "");
    callsOf("gotoleadernow4");
    EXPECT_EQ(text(names::kRankingTitle), "RANKINGS");
    EXPECT_EQ(text(names::kOwnScore), "My time: 7.25 S.");
}

}  // namespace
