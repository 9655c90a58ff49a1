// The ride menu's two settings: "Controls" switches the on-screen layout
// between right and left hand, "Gears" between the manual gearbox and the
// automatic one; each press switches to the other choice, the buttons say
// which one the ride has, and the ride follows it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/dump_documents.hpp"
#include "tests/app/run_moped.hpp"

using json = nlohmann::json;

namespace {

class RideSettings : public fdtest::RunFolder {
protected:
    // Every document of the run: per "dump scene" the store, the texts and
    // the scene; then the final store dump.
    std::vector<json> run(const std::string& script, std::vector<std::string> sets = {}) {
        std::vector<std::string> args{"--headless", "--store", store, "--script", writeScript(script), "--dump-store"};
        for (const std::string& s : sets) args.insert(args.end(), {"--set", s});
        last = fdtest::runMoped(args);
        EXPECT_EQ(last.code, 0) << last.err;
        return fdtest::jsonDocuments(last.out);
    }
    static std::string caption(const json& scene, const std::string& button) {
        return fdtest::objectAt(scene, "Canvas/gamemenu/menusettings/" + button + "/Text")["ui"]["text"]["text"];
    }
    static float x(const json& scene, const std::string& path) {
        return fdtest::objectAt(scene, path)["position"][0].get<float>();
    }
    fdtest::Result last;
};

// A clean clutch launch on green with the throttle held to the finish and
// no gear button pressed.
const char* kLaunchAndHold =
    "0.5 click startracebutton\n"
    "2 hold clutch\n"
    "9.5 hold throttle\n"
    "14.6 release clutch\n"
    "24 dump scene\n"
    "40 dump scene\n";

}  // namespace

TEST_F(RideSettings, EachPressSwitchesToTheOtherChoiceAndTheButtonSaysIt) {
    struct Case {
        const char* button;
        const char* key;
        const char* first;   // the caption of a ride with the setting off
        const char* second;  // after one press
    };
    for (const Case& c : {Case{"gearsbutton", "gears", "Gears:\nManual", "Gears:\nAutomatic"},
                          Case{"controlsbutton", "buttons", "Controls:\nRight hand", "Controls:\nLeft hand"}}) {
        SCOPED_TRACE(c.button);
        std::filesystem::remove(store);
        const std::vector<json> d = run(std::string("0.5 click startracebutton\n"
                                                    "2 dump scene\n"
                                                    "3 key back\n4 click ") +
                                        c.button + "\n6 dump scene\n7 key back\n8 click " + c.button +
                                        "\n10 dump scene\n");
        ASSERT_EQ(d.size(), 10u) << last.err;
        EXPECT_EQ(caption(d[2], c.button), c.first);
        EXPECT_EQ(d[3][c.key]["value"], 1);
        EXPECT_EQ(caption(d[5], c.button), c.second);
        EXPECT_EQ(d[6][c.key]["value"], 0) << "the second press switches back";
        EXPECT_EQ(caption(d[8], c.button), c.first);
    }
}

TEST_F(RideSettings, TheAutomaticGearboxChangesUpAtTheTopOfTheKickBand) {
    const std::vector<json> manual = run(kLaunchAndHold);
    ASSERT_EQ(manual.size(), 7u) << last.err;
    EXPECT_EQ(manual[2]["moped"]["gear"], 1) << "the manual gearbox stays where the rider left it";

    std::filesystem::remove(store);
    const std::vector<json> automatic = run(kLaunchAndHold, {"gears=i:1"});
    ASSERT_EQ(automatic.size(), 7u) << last.err;
    EXPECT_GE(automatic[2]["moped"]["gear"].get<int>(), 3);
    // Changing up in every gear wins the first challenge, which the moped
    // held in first gear cannot finish in time.
    EXPECT_LT(automatic[6]["besttime8"]["value"].get<float>(), 15.0f);
    EXPECT_EQ(automatic[6]["maa"]["value"], 2);
}

TEST_F(RideSettings, TheLeftHandedLayoutMirrorsTheThumbControlsAndTheDashboard) {
    const char* script = "0.5 click startracebutton\n3 dump scene\n";
    const std::vector<json> right = run(script);
    std::filesystem::remove(store);
    const std::vector<json> left = run(script, {"buttons=i:1"});
    ASSERT_EQ(right.size(), 4u) << last.err;
    ASSERT_EQ(left.size(), 4u) << last.err;
    for (const char* path : {"Canvas/Control/throttlebutton", "Canvas/Control/throttleslider",
                             "Canvas/Control/brakebutton", "Canvas/Control/clutchbutton",
                             "Canvas/Control/gearbuttons/gearup", "Canvas/Control/gearbuttons/geardown",
                             "Canvas/speedpanel", "Canvas/tachometerdial"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(x(right[2], path), 0);
        EXPECT_EQ(x(left[2], path), -x(right[2], path));
    }
    EXPECT_GT(x(right[2], "Canvas/Control/throttlebutton"), 0) << "right-handed: the throttle on the right";
    // The top row stays beside the camera button.
    EXPECT_EQ(x(left[2], "Canvas/Control/resetbutton"), x(right[2], "Canvas/Control/resetbutton"));
}
