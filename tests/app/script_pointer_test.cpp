// The runner's pointer verbs: a drag and a pinch become one step a frame,
// bad arguments are named, and the steps reach the UI before the controls
// (a press on a button is the UI's).
#include <gtest/gtest.h>

#include <string>

#include "app/runner.hpp"
#include "app/script.hpp"
#include "app/script_pointer.hpp"
#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"

namespace fd {
namespace {

TEST(ScriptPointerGrammar, ADragIsDownAMoveEachFrameAndUp) {
    Script s;
    std::string err;
    ASSERT_TRUE(parseScript("2 drag 100 600 160 540 0.05\n1 dump\n", "t", s, err)) << err;
    // 0.05 s is three frames: down, three moves, up, after the dump at 1 s.
    ASSERT_EQ(s.commands.size(), 6u);
    EXPECT_EQ(s.commands[0].verb, "dump");
    const char* phases[] = {"down", "move", "move", "move", "up"};
    for (int i = 0; i < 5; ++i) {
        const ScriptCommand& c = s.commands[size_t(i) + 1];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.verb, "drag");
        EXPECT_EQ(c.arg1, phases[i]);
        EXPECT_EQ(c.pointer, kDragFinger);
        EXPECT_EQ(c.line, 1);
        EXPECT_NEAR(c.time, 2 + i * Runner::kFrameTime, 1e-12);
        const float f = i == 0 ? 0.0f : std::min(1.0f, float(i) / 3.0f);
        EXPECT_FLOAT_EQ(c.x, 100 + 60 * f);
        EXPECT_FLOAT_EQ(c.y, 600 - 60 * f);
    }
}

TEST(ScriptPointerGrammar, APinchMovesTwoFingersAboutTheMiddle) {
    Script s;
    std::string err;
    ASSERT_TRUE(parseScript("0 pinch 2 0\n", "t", s, err)) << err;
    // No time: down, one move, up, for each finger.
    ASSERT_EQ(s.commands.size(), 6u);
    const ScriptCommand& a = s.commands[2];
    const ScriptCommand& b = s.commands[3];
    EXPECT_EQ(a.arg1, "move");
    EXPECT_EQ(a.pointer, kPinchFingers[0]);
    EXPECT_EQ(b.pointer, kPinchFingers[1]);
    EXPECT_FLOAT_EQ(b.x - a.x, 2 * kPinchSpan);
    EXPECT_FLOAT_EQ(a.y, 360);
    EXPECT_FLOAT_EQ((a.x + b.x) / 2, 640);
    ASSERT_TRUE(parseScript("0 pinch 0.5\n1 wheel -2.5\n", "t", s, err)) << err;
    EXPECT_EQ(s.commands.size(), 2 * 17u + 1u) << "0.25 s: down, 15 moves, up, each of two fingers";
    EXPECT_EQ(s.commands.back().verb, "wheel");
    EXPECT_EQ(s.commands.back().value, -2.5f);
}

TEST(ScriptPointerGrammar, BadArgumentsAreNamed) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"1 drag 1 2 3", "t:1: drag expects <x0> <y0> <x1> <y1> <seconds>"},
        {"1 drag 1 2 3 4 -1", "t:1: drag expects"},
        {"1 drag 1 2 x 4 1", "t:1: drag expects"},
        {"1 drag 1 2 3 4 1 5", "t:1: unexpected text"},
        {"1 pinch", "t:1: pinch expects a scale above 0"},
        {"1 pinch -2", "t:1: pinch expects a scale above 0"},
        {"1 pinch 2 soon", "t:1: pinch expects the seconds"},
        {"1 pinch 2 1 1", "t:1: unexpected text"},
        // A gesture makes a command a frame: an endless one would fill the memory.
        {"1 drag 1 2 3 4 601", "t:1: drag expects"},
        {"13 pinch 2222222222222222222222 2222222222222222222", "t:1: pinch expects the seconds (0 to 600)"},
        {"1 wheel", "t:1: wheel expects a number of notches"},
        {"1 wheel 0", "t:1: wheel expects a number of notches"},
        {"1 wheel inf", "t:1: wheel expects a number of notches"},
    };
    for (const auto& c : cases) {
        Script s;
        std::string err;
        EXPECT_FALSE(parseScript(c.text, "t", s, err)) << c.text;
        EXPECT_EQ(err.rfind(c.expect, 0), 0u) << err;
    }
}

// A button in the lower right of a 1280x720 canvas, as the garage's drive
// button sits.
class ScriptPointerRouting : public ::testing::Test {
protected:
    void SetUp() override {
        rt.registerScene(0, "t", [](Scene& s) {
            Object& canvas = uiCanvas(s);
            uiButton(s, canvas, "drive", {500, -300}, {200, 80}, "DRIVE", nullptr, "go");
        });
        rt.loadScene(0);
        rt.frame(1 / 60.f);
    }
    std::unique_ptr<Store> store = Store::memory();
    Runtime rt{*store, 1};
};

TEST_F(ScriptPointerRouting, APressOnAButtonIsTheUis) {
    struct Case {
        const char* script;
        bool overUi;
    } cases[] = {
        {"0 drag 1140 660 600 500 0\n", true},
        {"0 drag 600 500 1140 660 0\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Only the down: the pointer stays for the check.
        Script s;
        std::string err;
        ASSERT_TRUE(parseScript(c.script, "t", s, err)) << err;
        applyPointerCommand(s.commands.front(), rt);
        const Pointer* p = rt.controls().pointer(kDragFinger);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->overUi, c.overUi);
        for (size_t i = 1; i < s.commands.size(); ++i) applyPointerCommand(s.commands[i], rt);
        rt.frame(1 / 60.f);
        EXPECT_TRUE(rt.controls().pointers().empty());
    }
}

TEST_F(ScriptPointerRouting, PointsAreScaledToTheScreen) {
    rt.controls().setScreenSize(640, 360);
    Script s;
    std::string err;
    ASSERT_TRUE(parseScript("0 drag 1280 720 0 0 1\n", "t", s, err)) << err;
    applyPointerCommand(s.commands.front(), rt);
    const Pointer* p = rt.controls().pointer(kDragFinger);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->position.x, 640);
    EXPECT_EQ(p->position.y, 360);
}

}  // namespace
}  // namespace fd
