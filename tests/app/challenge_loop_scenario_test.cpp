// The single-player loop through the headless runner from an empty store:
// the garage, the challenge list, a won drag race, back to the garage, and
// a second start of the program on the same store.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/dump_documents.hpp"
#include "tests/app/run_moped.hpp"

using json = nlohmann::json;

namespace {

class ChallengeLoop : public fdtest::RunFolder {
protected:
    std::vector<json> dumps(const std::string& script) {
        last = fdtest::runMoped({"--headless", "--store", store, "--script", writeScript(script)});
        EXPECT_EQ(last.code, 0) << last.err;
        return fdtest::jsonDocuments(last.out);
    }
    static int intOf(const json& st, const std::string& k) { return st.contains(k) ? st[k]["value"].get<int>() : 0; }
    static float floatOf(const json& st, const std::string& k) {
        return st.contains(k) ? st[k]["value"].get<float>() : 0.0f;
    }
    fdtest::Result last;
};

// The challenge list's captions of challenges 1..3 on the first page.
std::vector<std::string> firstStates(const json& texts) {
    return {texts.value("levelstate1", "?"), texts.value("levelstate2", "?"), texts.value("levelstate3", "?")};
}

const std::vector<std::string> kSlots{"0", "1", "2", "3", "4", "5", "6"};

}  // namespace

TEST_F(ChallengeLoop, WonChallengeOpensTheNextAndARestartKeepsTheProgress) {
    // From an empty store: the list shows challenge 1 open and 2 locked; the
    // first entry starts challenge 1, a clean launch wins it, and the ride
    // menu's garage button comes back to the garage.
    const std::vector<json> first = dumps(
        "0.5 click gotoplay\n"
        "1 click openchallenges\n"
        "1.2 dump\n"
        "1.5 click levelrow1\n"
        "3 hold clutch\n"
        "10.5 hold throttle\n"
        "15.6 release clutch\n"
        "16.5 tap up\n18 tap up\n20 tap up\n23 tap up\n"
        "43 dump\n"
        "44 click garagebutton\n"
        "47 click gotoplay\n"
        "47.5 click openchallenges\n"
        "48 dump scene\n");
    ASSERT_EQ(first.size(), 7u) << last.err;
    EXPECT_EQ(firstStates(first[1]), (std::vector<std::string>{"RACE", "LOCKED", "LOCKED"}));
    const json &raced = first[2], &racedTexts = first[3];
    ASSERT_EQ(racedTexts.value("winner1", ""), "YOU WIN!") << racedTexts.dump(1);
    EXPECT_EQ(intOf(raced, "maa"), 2);
    EXPECT_EQ(intOf(raced, "maaunlocked1"), 1);
    EXPECT_EQ(intOf(raced, "maaunlockedd2"), 1);
    EXPECT_GT(intOf(raced, "coins"), 15000);
    for (const std::string& n : kSlots) EXPECT_LE(intOf(raced, "partcondition" + n), 100) << "slot " << n;

    const json &garage = first[4], &garageTexts = first[5], &scene = first[6];
    EXPECT_EQ(scene["scene"]["index"], 0);
    EXPECT_EQ(firstStates(garageTexts), (std::vector<std::string>{"WON", "RACE", "LOCKED"}));
    EXPECT_EQ(garageTexts.value("levelpagecount", ""), "1 / 50 won");
    EXPECT_EQ(garageTexts.value("startnext", ""), "Challenge 2, 1/8 MILE");
    EXPECT_EQ(fdtest::objectAt(scene, "Canvas/levelmenu")["position"][0], 0) << "the list is in view";

    // A second start of the program on the same store: coins, record, the
    // moped and its wear are as the first run left them, the list the same,
    // and the open challenge 2 starts.
    const std::vector<json> second = dumps(
        "0.5 click gotoplay\n"
        "1 click openchallenges\n"
        "1.2 dump\n"
        "1.5 send levelrow3 click\n"  // locked: the entry refuses
        "2 click levelrow2\n"
        "4 dump scene\n");
    ASSERT_EQ(second.size(), 5u) << last.err;
    const json& again = second[0];
    for (const char* k : {"coins", "mopoinuse", "maa", "maaunlocked1", "maaunlockedd2"})
        EXPECT_EQ(intOf(again, k), intOf(garage, k)) << k;
    for (const std::string& n : kSlots)
        EXPECT_EQ(intOf(again, "partcondition" + n), intOf(garage, "partcondition" + n)) << "slot " << n;
    EXPECT_FLOAT_EQ(floatOf(again, "besttime8"), floatOf(garage, "besttime8"));
    EXPECT_EQ(firstStates(second[1]), (std::vector<std::string>{"WON", "RACE", "LOCKED"}));
    const json& ride = second[4];
    EXPECT_EQ(ride["scene"]["index"], 1);
    EXPECT_EQ(intOf(second[2], "maa"), 2) << "the open challenge, not the locked one, was started";
    EXPECT_LT(intOf(second[2], "partcondition6"), intOf(again, "partcondition6")) << "a started ride wears the motor";
}
