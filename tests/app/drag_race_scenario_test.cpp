// Whole drag races through the headless runner, from the garage to
// the result and the restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "dump_documents.hpp"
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
    // Two ride starts of tyre wear (5 each) from 6; the garage keeps it: the
    // repair is bought in the parts menu.
    EXPECT_EQ(intOf(st, "partcondition2"), -4);
}

// A competition start after the online lobby rides the online code in the
// ride scene: the scene's own start strip, the moped on its start line, the
// countdown, the finish at the quarter-mile mark counted for the mile
// record, and an opponent that never leaves its line. Nothing of the
// challenges, the ladder or the track memory changes.
TEST_F(DragScenario, OnlineCodeInTheRideSceneCountsDownAndFinishesAtTheQuarterMark) {
    // The garage's first start writes the profile and the moped's figures.
    fdtest::Result garage = fdtest::runMoped({"--headless", "--store", store, "--seconds", "0.5", "--dump-store"});
    ASSERT_EQ(garage.code, 0) << garage.err;
    const json before = fdtest::jsonDocuments(garage.out).at(0);

    std::string script = "2 hold clutch\n3 dump scene\n9 hold throttle\n10.5 dump scene\n14.1 release clutch\n"
                         "14.4 dump scene\n15 tap up\n16.5 tap up\n18.5 tap up\n21.5 tap up\n";
    // Every two seconds a look at where the moped is and whether the
    // record is in yet.
    for (int t = 16; t <= 80; t += 2) script += std::to_string(t) + ".1 dump scene\n";
    last = fdtest::runMoped({"--headless", "--store", store, "--set", "maa=i:6969", "--scene", "1", "--script",
                             writeScript(script)});
    ASSERT_EQ(last.code, 0) << last.err;
    const std::vector<json> docs = fdtest::jsonDocuments(last.out);
    ASSERT_EQ(docs.size() % 3, 0u);
    struct Look {
        json store, texts, scene;
        float x(const std::string& path) const { return fdtest::objectAt(scene, path)["position"][0]; }
        bool lamp(int i) const { return fdtest::objectAt(scene, "startstrip/dragvalo/lamp" + std::to_string(i))["active"]; }
    };
    std::vector<Look> looks;
    for (size_t i = 0; i < docs.size(); i += 3) looks.push_back({docs[i], docs[i + 1], docs[i + 2]});
    ASSERT_GE(looks.size(), 4u);

    // The countdown: the warm-up prompt, the first lamp with its prompt,
    // then green with the running time.
    EXPECT_EQ(looks[0].texts["current wheelie"], "Hold Brake & Throttle\nto warm up tyre");
    EXPECT_FALSE(looks[0].lamp(0));
    EXPECT_EQ(looks[1].texts["current wheelie"], "Hold Clutch & tap Throttle\nto rev engine");
    EXPECT_TRUE(looks[1].lamp(0));
    EXPECT_FALSE(looks[1].lamp(2));
    EXPECT_TRUE(looks[2].lamp(2)) << "green";
    const std::string running = looks[2].texts["timeattacktext"];
    EXPECT_EQ(running.substr(running.size() - 3), " S.") << running;

    // The moped stood on the start line of the strip, and the finish line
    // moved to the quarter-mile mark.
    const float strip = fdtest::objectAt(looks[0].scene, "startstrip")["position"][0];
    EXPECT_NEAR(looks[0].x("mopo"), strip + looks[0].x("startstrip/spawnplace"), 0.5);
    const float finishX = strip + looks[0].x("startstrip/maali");
    EXPECT_FLOAT_EQ(looks[0].x("startstrip/maali"), looks[0].x("startstrip/spawnplace3"));

    // The record comes in when the moped reaches that line, not before.
    int beforeFinish = 0, afterFinish = 0;
    for (const Look& l : looks) {
        // The moped's body reaches the trigger a little before its centre
        // does.
        if (l.store["besttime1"]["value"].get<float>() < 666) {
            ++afterFinish;
            EXPECT_GT(l.x("mopo"), finishX - 3) << "recorded before the line, frame " << l.scene["frame"];
        } else {
            ++beforeFinish;
            EXPECT_LT(l.x("mopo"), finishX + 1) << "past the line unrecorded, frame " << l.scene["frame"];
        }
        // The opponent is neither started nor finished.
        EXPECT_EQ(l.x("startstrip/enemy"), looks[0].x("startstrip/enemy")) << "frame " << l.scene["frame"];
    }
    EXPECT_GT(beforeFinish, 0);
    ASSERT_GT(afterFinish, 0) << "the moped never finished";

    const Look& end = looks.back();
    EXPECT_NEAR(std::stof(end.texts["mytime1"].get<std::string>()), end.store["besttime1"]["value"].get<float>(), 0.001)
        << "the result shows the recorded time";
    EXPECT_EQ(end.texts["enemytime1"], "") << "the opponent never finished";
    EXPECT_EQ(end.texts["winner1"], "YOU WIN!");
    EXPECT_FALSE(end.texts.contains("winner2"));

    // The prize of a win without the money per challenge code (paid 800
    // above the shown total), and nothing else of the race's keys changes.
    const std::string total = end.texts["totalpoints"];
    ASSERT_EQ(total.rfind("Total: ", 0), 0u) << total;
    const int paid = intOf(end.store, "coins") - intOf(before, "coins");
    EXPECT_EQ(paid - std::stoi(total.substr(7)), 800);
    EXPECT_LT(paid, 50 * 6969) << "50 coins per world code would be 348 450";
    EXPECT_EQ(intOf(end.store, "maa"), 6969);
    std::vector<std::string> untouched{"besttime8", "besttime4", "difficult", "haviot", "voitot0s", "voitot1s", "voitot2s",
                                       "ratais"};
    for (int n = 0; n <= 6; ++n) untouched.push_back("partcondition" + std::to_string(n));
    for (const std::string& k : untouched) EXPECT_EQ(end.store.value(k, json()), before.value(k, json())) << k;
    for (const auto& [k, v] : end.store.items())
        EXPECT_NE(k.rfind("maaunlocked", 0), 0u) << k << " written by a ride that is no challenge";
}
