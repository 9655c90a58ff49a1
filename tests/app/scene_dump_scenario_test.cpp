// The scene dump of the game's own scenes through the headless runner: the
// garage, then a drag race with its HUD, sounds, menus and pause.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dump_documents.hpp"
#include "run_moped.hpp"

namespace fs = std::filesystem;
using fdtest::objectAt;
using nlohmann::json;

namespace {

// Each test plays a timed script through the game binary, collects the JSON documents it prints
// and looks objects up in them by path. A path is the chain of names from the root object down, so
// renaming or moving one of these objects in the scene means changing it here.
constexpr const char* kTachometer = "Canvas/tachometerdial/needlepivot/Tachometer";
constexpr const char* kNitroFill = "Canvas/nitrobutton/nitroface/nitrogauge/Fill Image";
constexpr const char* kNitroGlow = "Canvas/nitrobutton/nitroglow";
constexpr const char* kHighEngine = "mopo/Sounds/HighEngine";

class SceneDumpScenario : public fdtest::ScriptRun {
protected:
    // Runs a script headless and returns every document it printed.
    std::vector<json> run(const std::string& script, std::vector<std::string> extra = {}) {
        // Returns the documents in the order they were printed. The base class keeps the raw
        // output in `last`, which the tests use in failure messages and to compare whole runs.
        return runScript(script, std::move(extra));
    }
    // The scene documents of "dump scene" commands (each after the store and the texts).
    std::vector<json> scenes(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<json> docs = run(script, std::move(extra));
        // Holds only for scripts whose dumps are all "dump scene". A plain "dump" prints two
        // documents and would shift the groups of three, so tests that mix dumps call run()
        // instead.
        EXPECT_EQ(docs.size() % 3, 0u) << last.out;
        std::vector<json> out;
        // In each group of three the scene is the last document, so the indices taken are 2, 5, 8
        // and so on.
        for (size_t i = 2; i < docs.size(); i += 3) out.push_back(docs[i]);
        return out;
    }

};

// A player on moped 1 with nitro of level 2 and every part in full condition.
std::vector<std::string> nitroPlayer() {
    std::vector<std::string> a{"--set", "newplayergarages=i:1", "--set", "mopoinuse=i:1", "--set", "partinuse3=i:2"};
    // The parts are numbered 0 to 6, and each setting needs its own --set in front of it.
    for (int n = 0; n < 7; ++n) a.insert(a.end(), {"--set", "partcondition" + std::to_string(n) + "=i:100"});
    return a;
}

}  // namespace

TEST_F(SceneDumpScenario, RaceShowsTheLoadTheTachometerTintTheEnginePitchAndTheNitroGauge) {
    const std::vector<json> s = scenes(
        "0.2 dump scene\n"
        "0.5 click startracebutton\n"
        "1 dump scene\n"
        "2 hold clutch\n9.5 hold throttle\n"
        "12 dump scene\n"
        "14.6 release clutch\n15.5 tap up\n16 tap nitro\n"
        "18 dump scene\n",
        nitroPlayer());
    // Must be an ASSERT: the references below index all four documents, and a run that stopped
    // early would leave some of them out.
    ASSERT_EQ(s.size(), 4u) << last.err;
    const json &garage = s[0], &idle = s[1], &revved = s[2], &boost = s[3];

    EXPECT_EQ(garage["scene"], (json{{"index", 0}, {"name", "garage"}}));
    // The click comes at 0.5 and this dump at 1, so the ride scene must have replaced the garage
    // within that half second.
    EXPECT_EQ(idle["scene"], (json{{"index", 1}, {"name", "ride"}})) << "the load the button asked for";
    EXPECT_EQ(idle["timeScale"], 1);

    // The needle is white at idle and red over 5000 rpm with the clutch in.
    EXPECT_EQ(objectAt(idle, kTachometer)["ui"]["image"]["color"], json::array({1, 1, 1, 1}));
    // At 12 s the clutch has been held since 2 and the throttle since 9.5, and the clutch is let
    // go only at 14.6. The engine therefore revs without load, and the next line checks that it is
    // indeed past 5000.
    EXPECT_EQ(objectAt(revved, kTachometer)["ui"]["image"]["color"], json::array({1, 0, 0, 1}));
    EXPECT_GT(revved["moped"]["engineSpeed"].get<double>(), 5000);
    EXPECT_EQ(revved["moped"]["path"], "mopo");

    // The engine's high loop plays; its pitch follows the engine speed.
    const json& high = objectAt(revved, kHighEngine)["audio"][0];
    EXPECT_EQ(high["clip"], "engine_high");
    EXPECT_EQ(high["playing"], true);
    EXPECT_GT(high["pitch"].get<double>(), 2.0);
    // The idle pitch of 1 is the base for the check above: more than 2.0 at high revs shows that
    // the pitch rises.
    EXPECT_EQ(objectAt(idle, kHighEngine)["audio"][0]["pitch"], 1);

    // The charge burns down the gauge, the glow shows and the nitro sounds.
    EXPECT_EQ(objectAt(revved, kNitroFill)["ui"]["image"]["fillAmount"], 1);
    // Nitro is tapped at 16 and the dump comes at 18, while the charge is still burning. The gauge
    // must be below the full 1 seen before but not yet empty, so the bounds also catch a gauge
    // that drops to 0 at once.
    const double fill = objectAt(boost, kNitroFill)["ui"]["image"]["fillAmount"];
    EXPECT_GT(fill, 0.0);
    EXPECT_LT(fill, 0.9);
    EXPECT_EQ(objectAt(revved, kNitroGlow)["active"], false);
    EXPECT_EQ(objectAt(boost, kNitroGlow)["active"], true);
    EXPECT_EQ(objectAt(boost, "mopo/Sounds/NitroSound")["audio"][0]["playing"], true);
    EXPECT_GT(boost["moped"]["speed"].get<double>(), 20);
    EXPECT_GE(boost["moped"]["gear"].get<int>(), 2);
}

TEST_F(SceneDumpScenario, PanelsMoveOutOfViewAndBackAndThePauseStopsTime) {
    const std::vector<json> s = scenes(
        "0.5 click startracebutton\n"
        "1 dump scene\n"
        "1.5 click helpbutton\n2 dump scene\n"
        "2.5 click helpbutton\n3 dump scene\n"
        "4 key back\n5 dump scene\n");
    ASSERT_EQ(s.size(), 4u) << last.err;
    // A panel is put away by moving it far to the right, not by hiding it, so its position tells
    // whether it is in view.
    const json far = json::array({9990, 0, 0}), home = json::array({0, 0, 0});
    struct Case {
        const char* path;
        json positions[4];
    } cases[] = {
        {"Canvas/helppanel", {far, home, far, far}},
        {"Canvas/gamemenu", {far, far, far, home}},
    };
    for (const auto& c : cases)
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(objectAt(s[i], c.path)["position"], c.positions[i]) << c.path << " " << i;
    EXPECT_EQ(s[2]["timeScale"], 1);
    EXPECT_EQ(s[3]["timeScale"], 0) << "the pause";
    // The frame counter separates a paused game from one that has stopped: the time scale is 0,
    // yet frames are still counted.
    EXPECT_GT(s[3]["frame"].get<int>(), s[2]["frame"].get<int>()) << "frames go on while time stands";

    // Hidden objects, and what a hidden parent hides with it.
    const json& slider = objectAt(s[0], "Canvas/Control/throttleslider");
    const json& caption = objectAt(s[0], "Canvas/Control/throttleslider/throttleslidertext");
    EXPECT_EQ(slider["active"], false);
    EXPECT_EQ(caption["active"], true);
    // "active" is the object's own flag, while "activeInHierarchy" also asks its parents. The
    // caption is on itself but sits under a slider that is off, so it is not shown.
    EXPECT_EQ(caption["activeInHierarchy"], false);
    EXPECT_EQ(objectAt(s[2], "mopo/Main")["active"], true);
    EXPECT_EQ(objectAt(s[3], "mopo/Main")["active"], false) << "the pause hides the ridden moped";
    const json& tyre = objectAt(s[0], "Canvas/tyrepanel/tyreslider")["ui"];
    EXPECT_EQ(tyre["kind"], "slider");
    EXPECT_EQ(tyre["slider"]["interactable"], false);
}

TEST_F(SceneDumpScenario, SameSeedAndScriptGiveTheSameDump) {
    const std::string script = "0.5 click startracebutton\n2 hold throttle\n3 dump scene\n";
    run(script, {"--seed", "9"});
    const std::string first = last.out;
    // Without this the second run would start from what the first one saved, and the store in its
    // dump could differ.
    fs::remove(store);
    run(script, {"--seed", "9"});
    // Two empty outputs would be equal as well, so the comparison below means something only after
    // this check.
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == last.out) << "two runs differ";
}

TEST_F(SceneDumpScenario, FlagAndVerbPrintTheSceneAfterTheStoreAndTheTexts) {
    // The script's "dump" gives documents 0 and 1, then the end of the run gives the store, the
    // texts and the scene as 2, 3 and 4.
    std::vector<json> docs = run("0.1 dump\n", {"--scene", "1", "--seconds", "0.5", "--dump-store", "--dump-texts",
                                                "--dump-scene"});
    ASSERT_EQ(docs.size(), 5u) << "plain dump: the store and the texts; then the three flags";
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(docs[i].contains("objects")) << "document " << i << " is no scene";
    EXPECT_TRUE(docs[1].contains("geartext") && docs[3].contains("geartext")) << "the texts";
    EXPECT_EQ(docs[4]["scene"]["index"], 1);
    // 0.5 s at 60 frames a second is 30 frames, so the flag's dump is taken after the last frame.
    EXPECT_EQ(docs[4]["frame"], 30);

    // --scene takes a name as well as an index. With no script and a single flag, just one
    // document may come out.
    docs = run("", {"--scene", "ride", "--seconds", "0.1", "--dump-scene"});
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]["scene"]["name"], "ride");
    EXPECT_FALSE(docs[0]["objects"].empty());
}
