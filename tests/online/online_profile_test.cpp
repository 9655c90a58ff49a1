/*
 * Follows the ranking chains from the message that asks for a list to the filled rows. A full
 * chain logs in, uploads the player's statistic, sets the display name and fetches the list, and
 * each step starts only when the answer to the one before has arrived. The backend's call record
 * shows how far a chain came, while rows, log lines and waiting indicators show what the player
 * was left with. A saved player name is needed first; without one the name menu opens and nothing
 * is sent.
 */
#include <gtest/gtest.h>

#include "state/save_keys.hpp"
#include "tests/online/online_fixture.hpp"

using namespace fd;
using fdtest::OnlineFixture;

namespace {

class RankingChain : public OnlineFixture {
protected:
    Store& store() { return fx.rt.store(); }
    void named(const char* name = "Ada") { keys::playerName.set(store(), name); }
};

}  // namespace

TEST_F(RankingChain, QuarterListUploadsNamesAndFillsTheRows) {
    named();
    // Times go up as negative thousandths, so that the faster run is the greater value: 666 s
    // becomes -666000 and ranks below -9876.
    keys::bestTimeQuarter.set(store(), 666.0f);
    backend.addOther("time4", "Quick", -9876);
    send("gotoleadernow");
    EXPECT_EQ(waiting(), 1u) << "the indicator shows while the chain runs";
    settle();
    const std::string id = keys::installationId.get(store());
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"login " + id, "statistics time4 -666000",
                                                       "display_name Ada", "leaderboard time4"}));
    EXPECT_EQ(backend.title, profile().title);
    EXPECT_EQ(row(0), "1. Quick 9,876 S.");
    EXPECT_EQ(row(1), "2. Ada 666,000 S.");
    EXPECT_EQ(text(names::kOwnScore), "My time: 666 S.");
    EXPECT_EQ(waiting(), 0u);
    EXPECT_TRUE(shown(names::kRankingMenu));
    EXPECT_EQ(profile().howmanys, 2);
    // The log keeps the raw value and counts from 0, so "1. Ada -666000M." here is the row "2. Ada
    // 666,000 S.".
    for (const char* l : {"Congratulations, you made your first successful API call!", "User statistics updated",
                          "Leaderboard version: 7", "0. Quick -9876M.", "1. Ada -666000M."})
        EXPECT_TRUE(logged(l)) << l << "\n" << log();
    // The same identifier the next time: one account per installation.
    send("gotoleadernow");
    settle();
    EXPECT_EQ(keys::installationId.get(store()), id);
    // The two accounts are Quick's and this installation's; a new identifier on the second request
    // would have made a third.
    EXPECT_EQ(backend.accountCount(), 2u);
}

TEST_F(RankingChain, EachListUploadsItsOwnStatistic) {
    struct Case {
        const char* op;
        const char* statistic;
        const char* suffix;
        float indicatorY;
    };
    const Case cases[] = {{"gotoleadernow4", "time8", "S.", 100},
                          {"gotoleadernow4b", "manual", "S.", 100},
                          {"gotoleadernow3", "howmanyonlinewins", "M.", 0}};
    named();
    keys::bestTimeEighth.set(store(), 12.3456f);
    keys::bestTimeQuarterManual.set(store(), 9.876f);
    keys::onlineWins.set(store(), 3);
    for (const Case& c : cases) {
        // Cleared for each list so that the indexes below belong to this chain: 0 login, 1
        // statistic, 2 name, 3 list.
        backend.calls.clear();
        send(c.op);
        // Looked up before any frame runs, because a finished chain takes its indicator away.
        auto indicators = scene().findAllWithLabel(names::kWaitingLabel);
        ASSERT_EQ(indicators.size(), 1u) << c.op;
        EXPECT_EQ(indicators[0]->localPosition().y, c.indicatorY) << c.op;
        EXPECT_EQ(indicators[0]->parent()->name(), names::kCanvas);
        settle();
        ASSERT_EQ(backend.calls.size(), 4u) << c.op;
        // Only the statistic's name is compared here, not the uploaded number.
        EXPECT_EQ(backend.calls[1].rfind(std::string("statistics ") + c.statistic + " ", 0), 0u) << backend.calls[1];
        EXPECT_EQ(backend.calls[3], std::string("leaderboard ") + c.statistic);
        // The last line logged is the list's last entry, and its ending differs between times and
        // wins.
        EXPECT_EQ(lines.back().substr(lines.back().size() - 2), c.suffix) << c.op;
    }
    // The wins list came last, so the rows still show it: a plain count without a sign change or a
    // unit.
    EXPECT_EQ(row(0), "1. Ada 3");
    EXPECT_EQ(text(names::kOwnScore), "My wins: 3");
}

TEST_F(RankingChain, NothingToUploadGoesStraightToTheList) {
    named();
    keys::onlineWins.set(store(), 0);
    backend.addOther("howmanyonlinewins", "Winner", 9);
    send("gotoleadernow3");
    settle();
    // With no wins both the statistic and the display name are left out, so the list directly
    // follows the login.
    ASSERT_EQ(backend.calls.size(), 2u);
    EXPECT_EQ(backend.calls[1], "leaderboard howmanyonlinewins");
    EXPECT_FALSE(logged("User statistics updated"));
    EXPECT_EQ(text(names::kOwnScore), "");
    EXPECT_EQ(row(0), "1. Winner 9");
}

TEST_F(RankingChain, NoNameOpensTheNameMenuWithABomberProposal) {
    ASSERT_FALSE(keys::playerName.present(store()));
    for (const char* op : {"gotoleadernow", "gotoleadernow3", "gotoleadernow4", "gotoleadernow4b"}) {
        // Moved aside on each pass, or the menu opened by the message before would count as shown.
        scene().find(names::kNameMenu)->setLocalPosition({9990, 0, 0});
        send(op);
        EXPECT_TRUE(shown(names::kNameMenu)) << op;
        const std::string proposal = scene().find(names::kNameField)->get<UiInputField>()->text;
        EXPECT_EQ(proposal.rfind("Bomber", 0), 0u) << proposal;
        // "Bomber" has six characters, so the number starts at index 6.
        const int n = std::stoi(proposal.substr(6));
        EXPECT_TRUE(n >= 0 && n <= 999998) << proposal;
    }
    EXPECT_TRUE(backend.calls.empty());
    // Confirming saves the name as typed and opens the 1/4 mile list.
    scene().find(names::kNameField)->get<UiInputField>()->text = "Bomber42";
    send("savename");
    EXPECT_EQ(keys::playerName.get(store()), "Bomber42");
    EXPECT_EQ(scene().find(names::kNameMenu)->localPosition(), (Vec3{99990, 9990, 0}));
    settle();
    ASSERT_FALSE(backend.calls.empty());
    EXPECT_EQ(backend.calls.back(), "leaderboard time4");
    EXPECT_TRUE(shown(names::kRankingMenu));
}

TEST_F(RankingChain, ListLongerThanTheRowsStopsAtTheFirstMissingRow) {
    named();
    // Each score is one lower than the last, which puts P0 first and keeps the players in the
    // order they were added.
    for (int i = 0; i < kRankingRows + 5; ++i) backend.addOther("time8", "P" + std::to_string(i), -10000 - i);
    send("gotoleadernow4");
    settle();
    EXPECT_EQ(profile().howmanys, kRankingRows);
    // The expected 10,019 belongs to 20 rows: the last one shows P19 with -10000 - 19.
    EXPECT_EQ(row(kRankingRows - 1), std::to_string(kRankingRows) + ". P" + std::to_string(kRankingRows - 1) +
                                         " 10,019 S.");
}

// Every failure stops its chain at that step; the list and the indicator
// stay as they were.
TEST_F(RankingChain, FailuresStopTheChain) {
    // The call count includes the failing call itself, so a failed login counts 1 and a failed
    // list fetch 4.
    struct Case {
        const char* failing;
        size_t calls;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"login", 1, {"Something went wrong with your first API call.  :(", "Here's some debug information:",
                      "server_error (500): injected failure"}},
        {"statistics", 2, {"server_error (500): injected failure"}},
        {"display_name", 3, {"Got error setting user data Ancestor to Arthur", "server_error (500): injected failure"}},
        {"leaderboard", 4, {}},
    };
    named();
    keys::bestTimeEighth.set(store(), 20.5f);
    for (const Case& c : cases) {
        backend.calls.clear();
        lines.clear();
        // A marker in the first row shows afterwards whether the failed chain touched the list.
        scene().find(names::kRankingRows)->child(0)->child(0)->get<UiText>()->text = "old row";
        backend.failNext(c.failing);
        send("gotoleadernow4");
        settle();
        EXPECT_EQ(backend.calls.size(), c.calls) << c.failing;
        for (const auto& l : c.logged) EXPECT_TRUE(logged(l)) << c.failing << ": " << l << "\n" << log();
        EXPECT_FALSE(logged("Leaderboard version: 7")) << c.failing;
        EXPECT_EQ(row(0), "old row") << c.failing;
        // Failed chains leave their indicators behind and these can add up over the cases, so the
        // check is for at least one.
        EXPECT_GE(waiting(), 1u) << c.failing;
    }
    // A later good list takes every waiting indicator away.
    send("gotoleadernow4");
    settle();
    EXPECT_EQ(waiting(), 0u);
}

TEST_F(RankingChain, AnswersComeOnTheMainLoopAndSkipAGoneScene) {
    named();
    // Held answers let the test stop between two steps: the first release brings the login's
    // answer, the second comes after the scene has been replaced.
    backend.holdAnswers = true;
    send("gotoleadernow");
    backend.release();
    // Released answers wait for the next frame's start.
    EXPECT_FALSE(logged("Congratulations, you made your first successful API call!"));
    fx.frames(1);
    EXPECT_TRUE(logged("Congratulations, you made your first successful API call!"));
    // The scene goes while the upload is on its way: its answer finds
    // nobody and writes nothing.
    fx.rt.registerScene(5, "other", [](Scene& s) { s.create("nothing"); });
    fx.rt.loadScene(5);
    backend.release();
    fx.frames(3);
    EXPECT_FALSE(logged("User statistics updated"));
}

TEST_F(RankingChain, TwoChainsLoggedInAsDifferentPlayersKeepTheirTickets) {
    named();
    account().email = "someone" + std::string(32, 'a');
    keys::coins.set(store(), 700);
    keys::bestTimeQuarter.set(store(), 15.0f);
    send("gotoleadernow");
    // Sent before any frame has run, so both chains are under way together, one logged in by the
    // installation's identifier and the other by the account's.
    send("reggauspalvelimeenjatallennus");
    settle();
    const auto* mine = backend.account(keys::installationId.get(store()));
    const auto* backup = backend.account(account().email);
    ASSERT_TRUE(mine && backup);
    EXPECT_EQ(mine->stats.at("time4"), -15000);
    // A time in the backup account, or coins in the installation's, would mean that one chain had
    // used the other's login.
    EXPECT_TRUE(backup->stats.empty());
    EXPECT_EQ(backup->data.at("coins"), "700");
    EXPECT_FALSE(mine->data.count("coins"));
}
