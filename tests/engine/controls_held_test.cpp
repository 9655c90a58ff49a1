// The held controls and this frame's edges: a control is held once however
// often it is pressed, the held list a recording starts from is in name
// order without repeats, and a restored list holds without press edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/controls.hpp"

namespace {

using Names = std::vector<std::string>;

TEST(HeldControls, PressesAndReleasesInAnyOrderLeaveOneNameEach) {
    struct Case {
        const char* what;
        Names press, release, held;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {}},
        {"one", {"throttle"}, {}, {"throttle"}},
        {"pressed twice", {"clutch", "clutch"}, {}, {"clutch"}},
        {"out of name order", {"up", "brake", "throttle", "clutch"}, {}, {"brake", "clutch", "throttle", "up"}},
        {"one let go", {"throttle", "clutch", "brake"}, {"clutch"}, {"brake", "throttle"}},
        {"let go without a press", {"throttle"}, {"nitro"}, {"throttle"}},
        {"all let go", {"down", "camera"}, {"camera", "down"}, {}},
        // Names of one length differ only in their letters.
        {"same lengths", {"reset", "nitro", "brake"}, {"nitro"}, {"brake", "reset"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fd::Controls ctl;
        for (const std::string& n : c.press) ctl.press(n);
        for (const std::string& n : c.release) ctl.release(n);
        EXPECT_EQ(ctl.heldControls(), c.held);
        for (const std::string& n : c.press) {
            const bool letGo = std::find(c.release.begin(), c.release.end(), n) != c.release.end();
            EXPECT_EQ(ctl.held(n), !letGo) << n;
            EXPECT_TRUE(ctl.pressedThisFrame(n)) << n;
            EXPECT_EQ(ctl.releasedThisFrame(n), letGo) << n;
        }
        ctl.endFrame();
        for (const std::string& n : c.press) {
            EXPECT_FALSE(ctl.pressedThisFrame(n)) << n;
            EXPECT_FALSE(ctl.releasedThisFrame(n)) << n;
        }
        EXPECT_EQ(ctl.heldControls(), c.held) << "the held controls outlast the frame";
    }
}

TEST(HeldControls, ARestoredListHoldsWithoutPressEdges) {
    fd::Controls ctl;
    ctl.press("brake");
    ctl.restoreHeld({"throttle", "clutch", "throttle"});
    EXPECT_EQ(ctl.heldControls(), (Names{"clutch", "throttle"}));
    EXPECT_FALSE(ctl.held("brake"));
    EXPECT_TRUE(ctl.held("clutch"));
    EXPECT_FALSE(ctl.pressedThisFrame("clutch"));
    // A press of a restored control is no new press; its release is one.
    ctl.press("clutch");
    EXPECT_FALSE(ctl.pressedThisFrame("clutch"));
    ctl.release("clutch");
    EXPECT_TRUE(ctl.releasedThisFrame("clutch"));
    EXPECT_EQ(ctl.heldControls(), (Names{"throttle"}));
}

}  // namespace
