// Whole drag races through the headless runner, from the garage to
// the result and the restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_moped.hpp"

using nlohmann::json;

namespace {

class DragScenario : public fdtest::RunFolder {
protected:
    // Runs a script and returns the store and the texts dumped at the end.
    std::pair<json, json> run(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--store", store, "--script", writeScript(script), "--dump-store",
                                      "--dump-texts"};
        args.insert(args.end(), extra.begin(), extra.end());
        last = fdtest::runMoped(args);
        std::istringstream in(last.out);
        json st, tx;
        in >> st >> tx;
        return {st, tx};
    }
    static int intOf(const json& st, const char* k) { return st.contains(k) ? st[k]["value"].get<int>() : 0; }

    fdtest::Result last;
};

// A clean launch: clutch in, throttle up, clutch out at green, shift up.
const char* kCleanLaunch =
    "0.5 click startracebutton\n"
    "2 hold clutch\n"
    "9.5 hold throttle\n"
    "14.6 release clutch\n"
    "15.5 tap up\n17 tap up\n19 tap up\n22 tap up\n";

}  // namespace

TEST_F(DragScenario, WonRacePaysBonusPlusFiftyPerCodePlus1500AndShows800Less) {
    auto [st, tx] = run(std::string(kCleanLaunch) + "42 dump\n");
    ASSERT_EQ(last.code, 0) << last.err;
    ASSERT_EQ(tx["winner1"], "YOU WIN!") << tx.dump(1);
    EXPECT_FALSE(tx.contains("winner2"));
    const std::string total = tx["totalpoints"];
    ASSERT_EQ(total.rfind("Total: ", 0), 0u);
    int shown = std::stoi(total.substr(7));
    EXPECT_EQ(intOf(st, "coins") - 15000 - shown, 800) << "paid " << intOf(st, "coins") - 15000 << ", shown " << shown;
    EXPECT_EQ(intOf(st, "maa"), 2);
    EXPECT_EQ(intOf(st, "maaunlocked1"), 1);
    EXPECT_EQ(intOf(st, "maaunlockedd2"), 1);
    float reaction = st["reaction"]["value"];
    EXPECT_GT(reaction, 0.0f) << "the reaction is never 0";
    // The starting moped on a clean launch: an eighth of a mile in 10 to 15 s,
    // ahead of challenge 1's opponent.
    float time = st["besttime8"]["value"];
    EXPECT_GT(time, 10.0f);
    EXPECT_LT(time, 15.0f);
}

TEST_F(DragScenario, StartingMopedLosesToChallenge300) {
    auto [st, tx] = run(std::string(kCleanLaunch) + "50 dump\n", {"--set", "maa=i:300"});
    ASSERT_EQ(last.code, 0) << last.err;
    EXPECT_EQ(tx["winner2"], "YOU LOST") << tx.dump(1);
    EXPECT_EQ(intOf(st, "coins"), 15000);
    EXPECT_EQ(intOf(st, "maa"), 300);
}

TEST_F(DragScenario, LostRacePaysNothingAndRestartRepeatsTheTrack) {
    // Challenge 7 races on a drawn track. The rider never launches, the
    // opponent wins; after the restart the same track is placed again.
    const char* marks[] = {"fields", "lake", "mesas", "stands", "blocks", "airport"};
    std::string probe;
    for (const char* m : marks) probe += std::string("39 send ") + m + " probe\n";
    std::string after;
    for (const char* m : marks) after += std::string("41 send ") + m + " probe\n";
    auto [st, tx] = run("0.5 click startracebutton\n" + probe + "40 click restartmenu\n" + after,
                        {"--set", "maa=i:7", "--seed", "7"});
    EXPECT_EQ(intOf(st, "coins"), 15000);
    EXPECT_EQ(intOf(st, "haviot"), 1);
    EXPECT_EQ(intOf(st, "maa"), 7);
    EXPECT_EQ(intOf(st, "ratais"), 10) << "the repeated index is used by the new placement";
    EXPECT_EQ(intOf(st, "partcondition2"), 90) << "two rides of tyre wear";
    // Exactly one track mark answered each time, and the same one.
    auto present = [&](const std::string& at) {
        std::vector<std::string> found;
        for (const char* m : marks)
            if (last.err.find(":" + at + ": send: no component of \"" + m + "\"") != std::string::npos) found.push_back(m);
        return found;
    };
    int probeLine = 2, afterLine = 2 + 6 + 1;
    std::vector<std::string> before, then;
    for (int i = 0; i < 6; ++i) {
        auto b = present(std::to_string(probeLine + i));
        auto a = present(std::to_string(afterLine + i));
        before.insert(before.end(), b.begin(), b.end());
        then.insert(then.end(), a.begin(), a.end());
    }
    ASSERT_EQ(before.size(), 1u) << last.err;
    EXPECT_EQ(before, then);
}

TEST_F(DragScenario, BrokenMopedAfterARestartGoesToTheGarage) {
    auto [st, tx] = run(
        "0.5 click startracebutton\n40 click restartmenu\n41 send startpanel none\n",
        {"--set", "newplayergarages=i:1", "--set", "mopoinuse=i:1", "--set", "coins=i:500", "--set", "partcondition2=i:6",
         "--set", "partcondition0=i:100", "--set", "partcondition1=i:100", "--set", "partcondition4=i:100",
         "--set", "partcondition5=i:100", "--set", "partcondition6=i:100"});
    // The garage is found (its race panel has no such operation).
    EXPECT_NE(last.err.find("no component of \"startpanel\" has the operation \"none\""), std::string::npos) << last.err;
    EXPECT_EQ(intOf(st, "partcondition2"), 100) << "the garage mends a broken moped until the parts menu can";
}
