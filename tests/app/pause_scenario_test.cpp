// A paused ride can be continued: Escape in the countdown, then "Continue",
// brings back the clock, the moped and the controls; and the ride menu's
// settings reload the ride running, not frozen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/dump_documents.hpp"
#include "tests/app/run_moped.hpp"

using json = nlohmann::json;

namespace {

class PauseScenario : public fdtest::RunFolder {
protected:
    // The scene documents of the script's "dump scene" commands.
    std::vector<json> scenes(const std::string& script) {
        last = fdtest::runMoped({"--headless", "--store", store, "--script", writeScript(script)});
        EXPECT_EQ(last.code, 0) << last.err;
        std::vector<json> docs = fdtest::jsonDocuments(last.out), out;
        for (size_t i = 2; i < docs.size(); i += 3) out.push_back(docs[i]);
        return out;
    }
    fdtest::Result last;
};

}  // namespace

TEST_F(PauseScenario, ContinueResumesTheRaceWhereItStood) {
    const std::vector<json> s = scenes(
        "0.5 click startracebutton\n"
        "3 key back\n"
        "3.5 tap up\n"
        "4 dump scene\n"
        "5 click continuebutton\n"
        "5.5 dump scene\n"
        "20 dump scene\n");
    ASSERT_EQ(s.size(), 3u) << last.err;
    EXPECT_EQ(s[0]["timeScale"], 0);
    EXPECT_EQ(s[0]["moped"]["gear"], s[1]["moped"]["gear"]) << "no gear change while paused";
    EXPECT_EQ(fdtest::objectAt(s[0], "mopo/Main")["active"], false);

    EXPECT_EQ(s[1]["timeScale"], 1) << "continue lets time run again";
    EXPECT_EQ(fdtest::objectAt(s[1], "Canvas/gamemenu")["position"], json::array({9990, 0, 0}));
    EXPECT_EQ(fdtest::objectAt(s[1], "mopo/Main")["active"], true) << "the moped shows again";
    EXPECT_EQ(fdtest::objectAt(s[0], "sound1")["audio"][0]["volume"], 0) << "the pause silences the effects";
    EXPECT_EQ(fdtest::objectAt(s[1], "sound1")["audio"][0]["volume"], 1) << "and continuing brings them back";
    // The race went on to the green light and past it.
    const json& clock = fdtest::objectAt(s[2], "Canvas/tekstikehys1/timeattacktext")["ui"]["text"];
    ASSERT_TRUE(clock.contains("text")) << clock.dump();
    EXPECT_NE(clock["text"].get<std::string>().find(" S."), std::string::npos) << clock.dump();
}

TEST_F(PauseScenario, SettingsFromThePauseReloadTheRideRunning) {
    for (const char* button : {"gearsbutton", "controlsbutton"}) {
        SCOPED_TRACE(button);
        const std::vector<json> s = scenes(std::string("0.5 click startracebutton\n3 key back\n4 click ") + button +
                                           "\n6 dump scene\n");
        ASSERT_EQ(s.size(), 1u) << last.err;
        EXPECT_EQ(s[0]["scene"]["index"], 1);
        EXPECT_EQ(s[0]["timeScale"], 1) << "the reloaded ride starts at time scale 1";
        EXPECT_FALSE(s[0]["moped"].is_null()) << "the moped is there";
    }
}

// A pause in the middle of a race holds the moped; continuing gives it back
// the speed it had, instead of leaving it standing on the strip.
TEST_F(PauseScenario, ContinueGivesTheMopedBackItsSpeed) {
    const std::vector<json> s = scenes(
        "0.5 click startracebutton\n"
        "2 hold clutch\n"
        "9.5 hold throttle\n"
        "14.6 release clutch\n"
        "15.5 tap up\n"
        "18 dump scene\n"
        "18.02 key back\n"
        "19 dump scene\n"
        "20 click continuebutton\n"
        "20.04 dump scene\n");
    ASSERT_EQ(s.size(), 3u) << last.err;
    const float before = s[0]["moped"]["speed"].get<float>();
    ASSERT_GT(before, 15) << "the moped is under way";
    EXPECT_EQ(s[1]["timeScale"], 0);
    EXPECT_NEAR(s[2]["moped"]["speed"].get<float>(), before, 0.15 * before);
}
