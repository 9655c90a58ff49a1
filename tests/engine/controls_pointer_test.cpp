// The pointers on the controls: phases from down to gone, the frame's
// movement, presses the UI took, and the wheel of one frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/controls.hpp"

namespace fd {
namespace {

TEST(ControlsPointers, APointerGoesFromBeganToGone) {
    Controls c;
    c.pointerDown(1, {100, 600}, false);
    ASSERT_EQ(c.pointers().size(), 1u);
    EXPECT_EQ(c.pointer(1)->phase, PointerPhase::Began);
    c.pointerMove(1, {110, 598});  // moving in the frame it went down stays Began
    EXPECT_EQ(c.pointer(1)->phase, PointerPhase::Began);
    c.endFrame();
    EXPECT_EQ(c.pointer(1)->phase, PointerPhase::Stationary);
    EXPECT_EQ(c.pointer(1)->delta.x, 0);

    c.pointerMove(1, {120, 590});
    c.pointerMove(1, {125, 580});
    const Pointer* p = c.pointer(1);
    EXPECT_EQ(p->phase, PointerPhase::Moved);
    EXPECT_EQ(p->delta.x, 15) << "the frame's moves add up";
    EXPECT_EQ(p->delta.y, -18);
    EXPECT_EQ(p->start.x, 100);
    EXPECT_EQ(p->position.y, 580);
    c.endFrame();
    c.pointerMove(1, {125, 580});
    EXPECT_EQ(c.pointer(1)->phase, PointerPhase::Stationary) << "a move to where it is moves nothing";

    c.pointerUp(1, {130, 580});
    EXPECT_EQ(c.pointer(1)->phase, PointerPhase::Ended);
    EXPECT_EQ(c.pointer(1)->delta.x, 5) << "the last stretch before the up counts";
    c.endFrame();
    EXPECT_TRUE(c.pointers().empty());
}

TEST(ControlsPointers, MovesAndUpsOfPointersNotDownAreIgnored) {
    Controls c;
    c.pointerMove(0, {5, 5});  // the mouse moving with no button held
    c.pointerUp(3, {5, 5});
    EXPECT_TRUE(c.pointers().empty());
    c.pointerDown(2, {NAN, 5}, false);
    EXPECT_TRUE(c.pointers().empty()) << "a point that is not a number is dropped";
}

TEST(ControlsPointers, DownAndUpInOneFrameIsSeenOnce) {
    Controls c;
    c.pointerDown(0, {10, 10}, false);
    c.pointerUp(0, {10, 10});
    ASSERT_EQ(c.pointers().size(), 1u);
    EXPECT_EQ(c.pointer(0)->phase, PointerPhase::Ended);
    c.pointerDown(0, {40, 10}, false);  // and down again: a new press
    EXPECT_EQ(c.pointer(0)->phase, PointerPhase::Began);
    EXPECT_EQ(c.pointer(0)->start.x, 40);
    EXPECT_EQ(c.pointers().size(), 1u);
}

TEST(ControlsPointers, PressesTheUiTookAreNotFree) {
    Controls c;
    c.pointerDown(1, {10, 10}, true);
    c.pointerDown(2, {600, 600}, false);
    c.pointerDown(3, {700, 600}, false);
    ASSERT_EQ(c.freePointers().size(), 2u);
    EXPECT_EQ(c.freePointers()[0]->id, 2);
    EXPECT_EQ(c.freePointers()[1]->id, 3);
    EXPECT_TRUE(c.pointer(1)->overUi);
    c.cancelPointers();  // the window lost focus
    c.endFrame();
    EXPECT_TRUE(c.pointers().empty());
}

TEST(ControlsPointers, TheWheelCountsOneFrame) {
    Controls c;
    c.scrollWheel(1);
    c.scrollWheel(0.5f);
    c.scrollWheel(NAN);
    EXPECT_EQ(c.wheel(), 1.5f);
    c.endFrame();
    EXPECT_EQ(c.wheel(), 0);
}

}  // namespace
}  // namespace fd
