// What the race screen shows and plays a player: the help panel opens over
// the race's own panels and names keys as players know them; the player's
// own crash is heard.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/dump_documents.hpp"
#include "tests/app/run_moped.hpp"

using json = nlohmann::json;

namespace {
class RideScreens : public fdtest::RunFolder {
protected:
    // Runs a script headless and returns every document it printed.
    std::vector<json> dumps(const std::string& script) {
        last = fdtest::runMoped({"--headless", "--store", store, "--script", writeScript(script)});
        EXPECT_EQ(last.code, 0) << last.err;
        return fdtest::jsonDocuments(last.out);
    }
    fdtest::Result last;
};
}  // namespace

TEST_F(RideScreens, HelpPanelDrawsOverTheRacePanelsWithPlayersKeyNames) {
    const std::vector<json> docs = dumps("0.5 click startracebutton\n1.5 click helpbutton\n2 dump scene\n");
    ASSERT_EQ(docs.size(), 3u) << last.err;
    const json& texts = docs[1];
    const json& scene = docs[2];
    // Drawing goes in hierarchy order: the later object is on top.
    auto indexOf = [&](const std::string& path) {
        const json& objects = scene["objects"];
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]["path"] == path) return static_cast<long>(i);
        ADD_FAILURE() << "no " << path;
        return -1L;
    };
    const long help = indexOf("Canvas/helppanel");
    for (const char* panel : {"Canvas/tekstikehys1", "Canvas/tekstikehys1b", "Canvas/current wheelie"})
        EXPECT_GT(help, indexOf(panel)) << panel;
    EXPECT_EQ(fdtest::objectAt(scene, "Canvas/helppanel")["position"], json::array({0, 0, 0}));
    const std::string lines = texts["helptext"];
    EXPECT_NE(lines.find("Throttle: Up arrow, W, pad RT"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("Pad righttrigger"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("AC Back"), std::string::npos) << lines;
    // The number under the race clock before the start says what it is.
    EXPECT_EQ(texts["opponentreactioncaption"], "OPPONENT REACTION");
    EXPECT_FALSE(texts["enemytime3"].get<std::string>().empty());
}

// A stored moped number the catalogue does not know (or none at all) leaves
// no player without a moped to ride.
TEST_F(RideScreens, UnknownMopedInUseStillGivesAMopedToRide) {
    for (const char* moped : {"mopoinuse=i:999", "mopoinuse=i:0"}) {
        SCOPED_TRACE(moped);
        auto r = fdtest::runMoped({"--headless", "--store", store, "--set", "newplayergarages=i:1", "--set", moped,
                                   "--script", writeScript("0.5 click startracebutton\n3 dump scene\n")});
        ASSERT_EQ(r.code, 0) << r.err;
        const std::vector<json> docs = fdtest::jsonDocuments(r.out);
        ASSERT_EQ(docs.size(), 3u);
        EXPECT_EQ(docs[0]["mopoinuse"]["value"], 1);
        EXPECT_FALSE(docs[2]["moped"].is_null()) << "the race has the player's moped";
        EXPECT_NE(r.err.find("moped 1 is in use now"), std::string::npos) << r.err;
    }
}

// The first frames of a drag race are covered with "Loading track..." until
// the player's moped is there, and the cover goes once it is.
TEST_F(RideScreens, LoadingCoverLiesOverTheFirstFramesUntilTheMopedIsThere) {
    const std::vector<json> docs = dumps("0.5 click startracebutton\n0.52 dump scene\n1 dump scene\n");
    ASSERT_EQ(docs.size(), 6u) << last.err;
    const json& first = docs[2];
    const json& later = docs[5];
    ASSERT_EQ(first["scene"]["index"], 1);
    EXPECT_TRUE(first["moped"].is_null()) << "the moped comes a tenth of a second in";
    const json& objects = first["objects"];
    long cover = -1, last = -1;
    for (size_t i = 0; i < objects.size(); ++i) {
        const std::string path = objects[i]["path"];
        if (path == "Canvas/loadingcover") cover = static_cast<long>(i);
        if (path.rfind("Canvas/", 0) == 0 && path.find('/', 7) == std::string::npos) last = static_cast<long>(i);
    }
    ASSERT_GE(cover, 0) << "the cover is up";
    EXPECT_EQ(cover, last) << "the cover is the canvas's last child, drawn over all";
    EXPECT_FALSE(later["moped"].is_null());
    for (const json& o : later["objects"]) EXPECT_NE(o["path"], "Canvas/loadingcover") << "the cover is gone";
}

// One second into the ride the player's own crash thump is turned up, not
// the first one a look-up by name finds (the opponent's).
TEST_F(RideScreens, ThePlayersCrashThumpIsTurnedUpOneSecondIn) {
    const std::vector<json> docs = dumps("0.5 click startracebutton\n6 dump scene\n");
    ASSERT_EQ(docs.size(), 3u) << last.err;
    EXPECT_EQ(fdtest::objectAt(docs[2], "mopo/Sounds/LowCrashSound")["audio"][0]["volume"], 1);
}
