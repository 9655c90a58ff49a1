// The garage camera through the headless runner's pointer verbs: a finger
// or mouse drag turns the pivot, the wheel and a pinch zoom the camera,
// and a press the UI took (the drive button) turns nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/dump_documents.hpp"
#include "tests/app/run_moped.hpp"

using json = nlohmann::json;

namespace {

class GarageOrbit : public fdtest::RunFolder {
protected:
    // The scene after the script, by object path.
    json objectAfter(const std::string& script, const std::string& path) {
        fdtest::Result r = fdtest::runMoped({"--headless", "--store", store, "--script", writeScript(script), "--dump-scene"});
        EXPECT_EQ(r.code, 0) << r.err;
        const std::vector<json> docs = fdtest::jsonDocuments(r.out);
        if (docs.empty()) return json();
        for (const json& o : docs.back()["objects"])
            if (o["path"] == path) return o;
        ADD_FAILURE() << "no object " << path;
        return json();
    }
    json pivot(const std::string& script) { return objectAfter(script, "camerapivot"); }
};

// A 500-pixel drag over 30 frames moves 16.7 pixels a frame; every frame
// from the second on is more than 30 pixels from the start and turns the
// yaw by 0.02 degrees a pixel of that offset: 0.02 * 16.67 * (2 + .. + 30).
constexpr float kLongDragYaw = 0.02f * 500.0f / 30.0f * 464.0f;

TEST_F(GarageOrbit, DragsTurnThePivotWithinTheLimits) {
    struct Case {
        const char* what;
        const char* script;
        float pitch, yaw;
    } cases[] = {
        {"right across the lower half", "1 drag 400 600 900 600 0.5\n", 0, kLongDragYaw},
        {"left across the lower half", "1 drag 900 600 400 600 0.5\n", 0, 360 - kLongDragYaw},
        {"up: the pitch stops at 19", "1 drag 640 560 640 420 0.5\n", 19, 0},
        {"down: the pitch stops at 331", "1 drag 640 420 640 560 0.5\n", 331, 0},
        {"in the upper half", "1 drag 400 200 900 200 0.5\n", 0, 0},
        {"25 pixels", "1 drag 600 600 625 600 0.5\n", 0, 0},
        {"from the drive button off it", "1 drag 1145 661 600 560 0.5\n", 0, 0},
        {"a resting press", "1 drag 400 600 400 600 1\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json p = pivot(c.script);
        ASSERT_TRUE(p.contains("rotation")) << p.dump();
        EXPECT_NEAR(p["rotation"][0].get<float>(), c.pitch, 0.01f);
        EXPECT_NEAR(p["rotation"][1].get<float>(), c.yaw, 0.01f);
        EXPECT_EQ(p["rotation"][2].get<float>(), 0.0f);
    }
}

// The drive button keeps its click: a press that ends on it opens the race
// window, one dragged off it does not.
TEST_F(GarageOrbit, APressOnTheDriveButtonStaysTheButtons) {
    struct Case {
        const char* script;
        float windowX;
    } cases[] = {
        {"1 drag 1145 661 1150 660 0.2\n", 0},
        {"1 drag 1145 661 600 560 0.5\n", 9990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const json w = objectAfter(c.script, "Canvas/levelwindow");
        ASSERT_TRUE(w.contains("position")) << w.dump();
        EXPECT_EQ(w["position"][0].get<float>(), c.windowX);
    }
}

// The camera starts at 50 degrees; a wheel notch is 4 degrees, a pinch 0.1
// degrees a pixel of the fingers' change (they start 200 pixels apart),
// and the field of view stays within 40..90.
TEST_F(GarageOrbit, WheelAndPinchZoomTheCamera) {
    struct Case {
        const char* script;
        float fieldOfView;
    } cases[] = {
        {"1 wheel -1\n", 54},          {"1 wheel 2\n", 42},
        {"1 wheel 5\n", 40},           {"1 wheel -20\n", 90},
        {"1 pinch 0.5\n", 60},         {"1 pinch 2\n", 40},
        {"1 pinch 1.5 0.5\n", 40},     {"1 wheel -1\n2 pinch 0.75\n", 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const json cam = objectAfter(c.script, "camerapivot/Main Camera");
        ASSERT_TRUE(cam.contains("camera")) << cam.dump();
        EXPECT_NEAR(cam["camera"]["fieldOfView"].get<float>(), c.fieldOfView, 0.01f);
        EXPECT_EQ(cam["camera"]["orthographic"], false);
    }
}

}  // namespace
