// The window's input leaves a tilt alone that no key, stick or sensor of
// its own set: a script's tilt steers in a window as it does headless.
#include <gtest/gtest.h>

#include "engine/controls.hpp"
#include "platform/input.hpp"

namespace {

using fd::Controls;
using fd::InputMapper;

TEST(InputScriptTilt, IdleInputKeepsATiltSetElsewhere) {
    Controls c;
    InputMapper m;
    c.setTilt(0.7f);
    m.update(0.1f, c);
    EXPECT_FLOAT_EQ(c.tilt(), 0.7f) << "no key held: the script's tilt stays";
    // A steering key takes over, and once let go eases back to the middle.
    m.keyDown("Right", c);
    m.update(1.0f, c);
    EXPECT_FLOAT_EQ(c.tilt(), 1);
    m.keyUp("Right", c);
    m.update(1.0f, c);
    EXPECT_FLOAT_EQ(c.tilt(), 0);
    c.setTilt(-0.4f);
    m.update(0.1f, c);
    EXPECT_FLOAT_EQ(c.tilt(), -0.4f);
}

}  // namespace
