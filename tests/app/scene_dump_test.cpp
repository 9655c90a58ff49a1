// The scene dump of a small scene built here: hierarchy order and paths,
// transforms and active flags, UI pieces, sound sources, the time scale and
// the scene after a load.
#include "app/scene_dump.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/ui.hpp"
#include "tests/app/dump_documents.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fd {
namespace {

using nlohmann::json;

// Builds a small scene in code, dumps it through dumpScene and compares the parsed JSON with the
// values put in. SetUp registers the scenes, loads the first and runs one frame; each test then
// calls dump() and finds objects by path with at(). The expected values repeat the numbers in
// build(), so a change there has to be followed in the tests.
class SceneDump : public ::testing::Test {
protected:
    void SetUp() override {
        initAudio(false);
        fx.rt.registerScene(0, "fixture", [](Scene& s) { build(s); });
        fx.rt.registerScene(3, "empty", [](Scene&) {});
        fx.rt.loadScene(0);
        // The frame counter in the dumps starts from this one frame, so an extra frame here would
        // change the counts the last test expects.
        fx.frames(1);
    }

    // A canvas with a row where a name repeats, controls and an off-screen
    // panel; a turned and scaled object with a tag and labels; a hidden
    // object with a child; a sound source.
    static void build(Scene& s) {
        Object& canvas = uiCanvas(s);
        Object& panel = uiPanel(s, canvas, "panel", {9990, 0}, {300, 200});
        // The button is switched off so that the dump has to show a value set here.
        uiButton(s, panel, "okbutton", {0, -40}, {120, 60}, "OK", nullptr, "").get<UiButton>()->interactable = false;
        // Made with a plain create, without a UI component, so it checks that a mere parent gets
        // no "ui" entry.
        Object& row = s.create("row", &canvas);
        // The caption between the two dots makes their child positions 0 and 2. Counting only the
        // repeats would give 0 and 1, so the paths show which number is used.
        uiObject(s, row, "dot", {-20, 0}, {10, 10});
        uiLabel(s, row, "caption", {0, 30}, {200, 30}, "Ready", 20).get<UiText>()->color = {1, 0.5f, 0, 1};
        uiObject(s, row, "dot", {20, 0}, {10, 10});
        UiImage& gauge = uiObject(s, canvas, "gauge", {0, -200}, {40, 100}).add<UiImage>(Color{0.3f, 0.8f, 1, 1});
        gauge.sprite = uiRegisterSprite("dumptestsprite", 1, 1, {255, 255, 255, 255});
        gauge.fill = UiFill::Vertical;
        // 0.3 has no exact float form. Printed as a widened double it would read about
        // 0.300000012, which the UI test would notice.
        gauge.fillAmount = 0.3f;
        uiObject(s, canvas, "choice", {0, 0}, {40, 40}).add<UiToggle>().setOn(true);
        UiSlider& amount = uiObject(s, canvas, "amount", {0, 0}, {200, 30}).add<UiSlider>();
        // Set before the value, so that 7.5 lies inside the range at the moment it is set.
        amount.maxValue = 10;
        amount.setValue(7.5f);
        uiObject(s, canvas, "name", {0, 0}, {200, 30}).add<UiInputField>().text = "Ada";

        Object& spun = s.create("spun");
        // A negative angle on purpose: -150 + 360 = 210 is what the dump must show.
        spun.setLocalEuler({0, 0, -150});
        spun.setLocalScale({2, 1, 0.5f});
        spun.setTag("Player");
        spun.addLabel("front");
        spun.addLabel("lit");
        Object& hidden = s.create("hidden");
        s.create("inner", &hidden);
        // Hides the parent only. The child keeps its own active flag, and so the two flags in the
        // dump differ for it.
        hidden.hide();
        Object& speaker = s.create("speaker");
        AudioSource& engine = speaker.add<AudioSource>("engine_high", true, 0.25f);
        engine.pitch = 1.5f;
        // Only this source starts by itself; the second one, added below, stays silent, so the
        // dump has one of each.
        engine.playOnStart = true;
        speaker.add<AudioSource>("cash");
    }

    json dump() {
        std::ostringstream out;
        dumpScene(fx.rt, out);
        // The raw text is kept because parsing drops how a number was written: as numbers, -0.0
        // and 0 compare equal.
        last = out.str();
        return json::parse(last);
    }
    static const json& at(const json& d, const std::string& path) { return fdtest::objectAt(d, path); }

    fdtest::SceneFixture fx;
    std::string last;
};

TEST_F(SceneDump, ObjectsComeInHierarchyOrderWithChildIndicesOnRepeatedNames) {
    const json d = dump();
    std::vector<std::string> paths;
    for (const json& o : d["objects"]) paths.push_back(o["path"]);
    const std::vector<std::string> expected{
        "Canvas", "Canvas/panel", "Canvas/panel/okbutton", "Canvas/panel/okbutton/Text", "Canvas/row",
        "Canvas/row/dot[0]", "Canvas/row/caption", "Canvas/row/dot[2]", "Canvas/gauge", "Canvas/choice",
        "Canvas/amount", "Canvas/name", "spun", "hidden", "hidden/inner", "speaker"};
    // A parent comes before its children and a whole branch before the next root. A name that is
    // unique among its siblings, like "caption", carries no index.
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(at(d, "Canvas/row/dot[2]")["name"], "dot");
    // The position belongs to the second dot, so the path leads to the right one of the two.
    EXPECT_EQ(at(d, "Canvas/row/dot[2]")["position"], json::array({20, 0, 0}));
}

TEST_F(SceneDump, TransformsInGameDegreesAndActiveFlags) {
    const json d = dump();
    const json& spun = at(d, "spun");
    EXPECT_EQ(spun["position"], json::array({0, 0, 0}));
    // The angle goes through the object's rotation and back, which costs some float precision,
    // hence the tolerance.
    EXPECT_NEAR(spun["rotation"][2].get<double>(), 210, 1e-3) << "Euler degrees read back in 0..360";
    EXPECT_EQ(spun["rotation"][0], 0);
    EXPECT_EQ(spun["scale"], json::array({2, 1, 0.5}));
    EXPECT_EQ(spun["tag"], "Player");
    EXPECT_EQ(spun["labels"], json::array({"front", "lit"}));
    EXPECT_EQ(at(d, "Canvas/panel")["position"], json::array({9990, 0, 0}));
    // An unturned object reads 0, never -0.
    EXPECT_EQ(last.find("-0.0,"), std::string::npos);
    // Two searches, because a number inside a list is followed by a comma and the last one by a
    // bracket.
    EXPECT_EQ(last.find("-0.0]"), std::string::npos);

    struct Case {
        const char* path;
        bool active, shown;
    } cases[] = {{"spun", true, true}, {"hidden", false, false}, {"hidden/inner", true, false}};
    // The hidden object's child is the telling row: its own flag is true, but it is not shown.
    for (const auto& c : cases) {
        EXPECT_EQ(at(d, c.path)["active"], c.active) << c.path;
        EXPECT_EQ(at(d, c.path)["activeInHierarchy"], c.shown) << c.path;
    }
    // An object without UI or sound leaves these keys out altogether instead of setting them to
    // null.
    EXPECT_FALSE(spun.contains("ui"));
    EXPECT_FALSE(spun.contains("audio"));
}

TEST_F(SceneDump, UiElementsShowTheirKindStateAndLooks) {
    const json d = dump();
    struct Case {
        const char* path;
        const char* kind;
    } kinds[] = {{"Canvas", "canvas"},          {"Canvas/panel", "image"},      {"Canvas/panel/okbutton", "button"},
                 {"Canvas/row/dot[0]", "rect"}, {"Canvas/row/caption", "text"}, {"Canvas/choice", "toggle"},
                 {"Canvas/amount", "slider"},   {"Canvas/name", "inputField"}};
    // The kind names the main role when an object has several pieces: the button also has an
    // image, as checked below, but its kind is "button".
    for (const auto& c : kinds) EXPECT_EQ(at(d, c.path)["ui"]["kind"], c.kind) << c.path;
    EXPECT_FALSE(at(d, "Canvas/row").contains("ui")) << "an object without UI components is no UI element";

    const json& ok = at(d, "Canvas/panel/okbutton")["ui"];
    EXPECT_EQ(ok["button"]["interactable"], false);
    EXPECT_EQ(ok["image"]["color"], json::array({1.0, 0.72, 0.12, 1})) << "the amber face";
    EXPECT_EQ(ok["rect"]["size"], json::array({120, 60}));
    EXPECT_EQ(at(d, "Canvas/panel/okbutton/Text")["ui"]["text"]["text"], "OK");

    const json& gauge = at(d, "Canvas/gauge")["ui"]["image"];
    EXPECT_EQ(gauge["sprite"], "dumptestsprite");
    EXPECT_EQ(gauge["fill"], "vertical");
    // The JSON text 0.3 parses to the same double as the literal here, so an exact comparison
    // works although the field is a float.
    EXPECT_EQ(gauge["fillAmount"], 0.3) << "floats print as their shortest text, which reads back as written";
    EXPECT_EQ(gauge["color"], json::array({0.3, 0.8, 1, 1}));
    // An image without a sprite keeps the key and sets it to null, unlike the missing "ui" key
    // above.
    EXPECT_TRUE(at(d, "Canvas/panel")["ui"]["image"]["sprite"].is_null());

    EXPECT_EQ(at(d, "Canvas/row/caption")["ui"]["text"]["color"], json::array({1, 0.5, 0, 1}));
    EXPECT_EQ(at(d, "Canvas/choice")["ui"]["toggle"]["on"], true);
    EXPECT_EQ(at(d, "Canvas/amount")["ui"]["slider"]["value"], 7.5);
    EXPECT_EQ(at(d, "Canvas/amount")["ui"]["slider"]["maxValue"], 10);
    EXPECT_EQ(at(d, "Canvas/name")["ui"]["inputField"]["text"], "Ada");
}

TEST_F(SceneDump, SoundSourcesShowClipPlayingPitchAndVolume) {
    Object* speaker = fx.rt.scene()->find("speaker");
    // Index 1 is the second source, "cash", as components are listed in the order they were added.
    // It has to be disabled before the dump is taken.
    speaker->components()[1]->setEnabled(false);
    const json d = dump();
    const json& audio = at(d, "speaker")["audio"];
    ASSERT_EQ(audio.size(), 2u);
    // The whole entry is compared, so a field added to the sound dump must be added here too.
    EXPECT_EQ(audio[0], (json{{"enabled", true}, {"clip", "engine_high"}, {"playing", true}, {"loop", true},
                              {"pitch", 1.5}, {"volume", 0.25}, {"oneShots", 0}}));
    EXPECT_EQ(audio[1]["clip"], "cash");
    EXPECT_EQ(audio[1]["playing"], false);
    EXPECT_EQ(audio[1]["enabled"], false);
}

TEST_F(SceneDump, TimeScaleFrameAndTheSceneAfterALoad) {
    json d = dump();
    EXPECT_EQ(d["scene"], (json{{"index", 0}, {"name", "fixture"}}));
    EXPECT_EQ(d["timeScale"], 1);
    EXPECT_EQ(d["frame"], 1);
    // No moped is ridden in this scene, and the key is still there with null as its value.
    EXPECT_TRUE(d["moped"].is_null());

    // Set before the load, so the dump afterwards shows that a new scene does not reset the time
    // scale.
    fx.rt.time().timeScale = 0;
    fx.rt.loadScene(3);
    fx.frames(2);
    d = dump();
    EXPECT_EQ(d["scene"], (json{{"index", 3}, {"name", "empty"}}));
    EXPECT_EQ(d["timeScale"], 0);
    // One frame from SetUp and two here make 3: the count goes on through the load and while the
    // time scale is 0.
    EXPECT_EQ(d["frame"], 3);
    // A scene without objects gives an empty list, not null or a missing key, so a reader can loop
    // over it without a special case.
    EXPECT_EQ(d["objects"], json::array());
}

}  // namespace
}  // namespace fd
