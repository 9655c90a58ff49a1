// Device input to the ride controls: bindings, several keys on one control,
// the back key, and the tilt from keys, stick and accelerometer.
#include <gtest/gtest.h>

#include "engine/controls.hpp"
#include "platform/input.hpp"

namespace fd {
namespace {

TEST(RenderInput, EveryDefaultActionIsAControlASteeringSideOrBack) {
    for (const InputBinding& b : defaultBindings())
        EXPECT_TRUE(Controls::isControl(b.action) || b.action == "left" || b.action == "right" || b.action == "back")
            << b.key << " -> " << b.action;
    // The reverse direction: a control added without a default key fails here.
    for (const std::string& c : Controls::names()) {
        bool bound = false;
        for (const InputBinding& b : defaultBindings()) bound |= b.action == c;
        EXPECT_TRUE(bound) << c << " has no key";
    }
}

TEST(RenderInput, KeysPressAndReleaseTheirControls) {
    struct Case {
        const char* key;
        const char* control;
    };
    const Case cases[] = {{"Up", "throttle"}, {"w", "throttle"}, {"Down", "brake"}, {"Space", "clutch"},
                          {"E", "up"},        {"Q", "down"},     {"N", "nitro"},    {"C", "camera"},
                          {"R", "reset"},     {"Pad a", "throttle"}, {"Pad rightshoulder", "up"}};
    for (const Case& c : cases) {
        // Fresh objects for each case, so a key left down by one cannot hide a failure in the
        // next.
        Controls controls;
        InputMapper m;
        m.keyDown(c.key, controls);
        EXPECT_TRUE(controls.held(c.control)) << c.key;
        EXPECT_TRUE(controls.pressedThisFrame(c.control)) << c.key;
        m.keyUp(c.key, controls);
        EXPECT_FALSE(controls.held(c.control)) << c.key;
    }
}

TEST(RenderInput, ControlStaysHeldUntilEveryKeyOnItIsUp) {
    Controls c;
    InputMapper m;
    m.keyDown("Up", c);
    m.keyDown("W", c);
    // W still holds the throttle, so the mapper has to track keys, not just one flag per control.
    m.keyUp("Up", c);
    EXPECT_TRUE(c.held("throttle"));
    m.keyUp("W", c);
    EXPECT_FALSE(c.held("throttle"));
    m.keyUp("W", c);  // a stray release changes nothing
    EXPECT_FALSE(c.releasedThisFrame("brake"));
}

TEST(RenderInput, BackKeyCountsOncePerPressAndFocusLossLetsGo) {
    Controls c;
    InputMapper m;
    m.keyDown("Escape", c);
    m.keyDown("Escape", c);  // auto-repeat
    EXPECT_EQ(c.backPresses(), 1);
    m.keyUp("Escape", c);
    m.keyDown("Pad back", c);
    // The count is shared by the keys bound to back: one from Escape, one from the pad.
    EXPECT_EQ(c.backPresses(), 2);
    m.keyDown("Down", c);
    m.keyDown("N", c);
    // The mapper must forget its pressed keys as well as let go of the controls, or the next Down
    // could pass for an auto-repeat and be ignored.
    m.releaseAll(c);
    EXPECT_FALSE(c.held("brake"));
    EXPECT_FALSE(c.held("nitro"));
    m.keyDown("Down", c);  // down again after the focus came back
    EXPECT_TRUE(c.held("brake"));
}

TEST(RenderInput, SteeringKeysEaseTheTiltToFullLockAndBack) {
    Controls c;
    InputMapper m;
    m.keyDown("Left", c);
    m.update(0.1f, c);
    // Left is negative, and one update moves the tilt by rate times elapsed time instead of
    // jumping to the lock.
    EXPECT_NEAR(c.tilt(), -InputMapper::kKeyTiltRate * 0.1f, 1e-5f);
    for (int i = 0; i < 10; ++i) m.update(0.1f, c);
    // After 1.1 s in total the tilt rests at the limit and does not run past it.
    EXPECT_FLOAT_EQ(c.tilt(), -1);
    m.keyUp("Left", c);
    m.update(0.1f, c);
    EXPECT_NEAR(c.tilt(), -1 + InputMapper::kReturnRate * 0.1f, 1e-5f);
    // A long step must stop at centre and not swing over to the right.
    m.update(1.0f, c);
    EXPECT_FLOAT_EQ(c.tilt(), 0);
    m.keyDown("D", c);
    m.keyDown("A", c);  // both sides at once cancel
    m.update(0.5f, c);
    EXPECT_FLOAT_EQ(c.tilt(), 0);
}

// Sources are ranked: a sensor reading overrides both stick and keys. Values persist between
// updates, so the stick is still at 0.6 when the sensor takes over.
TEST(RenderInput, StickSteersPastItsDeadZoneAndTheAccelerometerWins) {
    Controls c;
    InputMapper m;
    m.setStickTilt(0.05f);
    m.update(0.016f, c);
    EXPECT_FLOAT_EQ(c.tilt(), 0);
    m.setStickTilt(0.6f);
    m.update(0.016f, c);
    // The stick value arrives whole after one short update: it is neither eased like the keys nor
    // rescaled for the dead zone.
    EXPECT_FLOAT_EQ(c.tilt(), 0.6f);
    m.setSensorTilt(-0.3f);
    m.keyDown("Right", c);
    m.update(0.016f, c);
    EXPECT_FLOAT_EQ(c.tilt(), -0.3f);
    m.setSensorTilt(2.5f);  // lying flat on its side and shaken: clamped
    m.update(0.016f, c);
    EXPECT_FLOAT_EQ(c.tilt(), 1);
}

TEST(RenderInput, HelpLinesListEveryKeyOfAnAction) {
    std::vector<InputBinding> b{{"Up", "throttle"}, {"Escape", "back"},          {"W", "throttle"},
                                {"Left", "left"}, {"Pad righttrigger", "throttle"}, {"AC Back", "back"}};
    std::vector<std::string> lines = bindingHelpLines(b);
    // Six bindings fold into three lines, ordered by where each action first appears; keys within
    // a line keep their list order, so throttle collects entries 1, 3 and 5.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Throttle: Up arrow, W, pad RT") << "keys as players know them";
    EXPECT_EQ(lines[1], "Back: Escape, phone Back");
    EXPECT_EQ(lines[2], "Steer left: Left arrow");
}

}  // namespace
}  // namespace fd
