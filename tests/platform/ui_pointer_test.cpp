// Pointer events on the UI: topmost wins, hidden panels take nothing,
// buttons send their operation, sliders report drags in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"

namespace fd {
namespace {

// Counts the operations it is sent.
class OperationLog : public Component {
public:
    std::vector<std::string> calls;
    bool invoke(std::string_view op) override {
        if (op != "openmenu" && op != "changed" && op != "released") return false;
        calls.emplace_back(op);
        return true;
    }
};

// A 1280x720 window over a canvas, so window pixels equal reference pixels:
// the window point (640 + x, 360 - y) is the canvas point (x, y).
class UiPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.registerScene(0, "t", [this](Scene& s) { build(s); });
        rt.loadScene(0);
        rt.frame(1 / 60.f);
        scene = rt.scene();
        buildUiDrawList(*scene, 1280, 720);
    }
    virtual void build(Scene& s) { canvas = &uiCanvas(s); }
    bool down(float x, float y) { return uiPointerDown(*scene, 640 + x, 360 - y); }
    bool move(float x, float y) { return uiPointerMove(*scene, 640 + x, 360 - y); }
    bool up(float x, float y) { return uiPointerUp(*scene, 640 + x, 360 - y); }
    void click(float x, float y) {
        down(x, y);
        up(x, y);
    }

    std::unique_ptr<Store> store = Store::memory();
    Runtime rt{*store, 1};
    Scene* scene = nullptr;
    Object* canvas = nullptr;
};

TEST_F(UiPointerTest, TopmostInDrawingOrderTakesTheClick) {
    int lower = 0, upper = 0, inner = 0;
    Object& a = uiPanel(*scene, *canvas, "a", {0, 0}, {400, 300});
    a.add<UiButton>().onPress = [&] { ++lower; };
    // A later sibling overlapping the right half of the first one.
    Object& b = uiPanel(*scene, *canvas, "b", {150, 0}, {200, 200});
    b.add<UiButton>().onPress = [&] { ++upper; };
    // A child of the first panel draws before the later sibling, so the
    // sibling still covers it where they overlap.
    Object& c = uiObject(*scene, a, "c", {100, 0}, {60, 60});
    c.add<UiButton>().onPress = [&] { ++inner; };

    EXPECT_EQ(uiHitTest(*scene, 640 + 150, 360), &b);
    click(150, 0);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(inner, 0);
    click(-150, 0);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 1);
    // Outside the overlap the child is on top of its parent.
    b.setLocalPosition({300, 200, 0});
    click(100, 0);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(lower, 1);
}

TEST_F(UiPointerTest, PlainPanelOnTopBlocksTheButtonBelow) {
    int presses = 0;
    Object& btn = uiButton(*scene, *canvas, "btn", {0, 0}, {200, 80}, "Go", nullptr, "");
    btn.get<UiButton>()->onPress = [&] { ++presses; };
    Object& cover = uiPanel(*scene, *canvas, "cover", {0, 0}, {600, 400});
    EXPECT_TRUE(down(0, 0));
    EXPECT_TRUE(up(0, 0));
    EXPECT_EQ(presses, 0);
    // Inactive objects take no touches.
    cover.setActive(false);
    click(0, 0);
    EXPECT_EQ(presses, 1);
}

TEST_F(UiPointerTest, PanelsMovedFarAwayTakeNoClicks) {
    for (float far : {9990.f, 9999.f, 99990.f}) {
        int presses = 0;
        Object& menu = uiPanel(*scene, *canvas, "menu", {0, 0}, {500, 400});
        Object& btn = uiButton(*scene, menu, "btn", {0, 0}, {200, 80}, "Go", nullptr, "");
        btn.get<UiButton>()->onPress = [&] { ++presses; };
        menu.setLocalPosition({far, 0, 0});
        EXPECT_EQ(uiHitTest(*scene, 640, 360), nullptr) << far;
        EXPECT_FALSE(down(0, 0)) << far;
        up(0, 0);
        EXPECT_EQ(presses, 0) << far;
        // Nothing of it reaches the draw list either.
        EXPECT_TRUE(buildUiDrawList(*scene, 1280, 720).quads.empty()) << far;
        menu.setLocalPosition({0, 0, 0});
        click(0, 0);
        EXPECT_EQ(presses, 1) << far;
        menu.setActive(false);
    }
}

TEST_F(UiPointerTest, ButtonSendsItsOperationToTheTarget) {
    Object& logic = scene->create("gamelogic");
    auto& log = logic.add<OperationLog>();
    Object& btn = uiButton(*scene, *canvas, "options", {0, -200}, {240, 90}, "Options", &logic, "openmenu");
    // The caption is a child; clicking it presses the button.
    click(0, -200);
    EXPECT_EQ(log.calls, std::vector<std::string>{"openmenu"});
    // Released away from the button: no press.
    down(0, -200);
    up(400, 200);
    EXPECT_EQ(log.calls.size(), 1u);
    // Not interactable: nothing.
    btn.get<UiButton>()->interactable = false;
    click(0, -200);
    EXPECT_EQ(log.calls.size(), 1u);
    // The runner's click goes through the same press.
    btn.get<UiButton>()->interactable = true;
    EXPECT_TRUE(btn.get<UiButton>()->onClick());
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST_F(UiPointerTest, HeldButtonHearsDownAndUpOnce) {
    std::vector<std::string> events;
    Object& gas = uiObject(*scene, *canvas, "gas", {500, -250}, {160, 160});
    auto& b = gas.add<UiButton>();
    b.onDown = [&] { events.push_back("down"); };
    b.onUp = [&] { events.push_back("up"); };
    down(500, -250);
    EXPECT_TRUE(b.held());
    // A second finger elsewhere does not release it.
    uiPointerDown(*scene, 10, 10, 1);
    uiPointerUp(*scene, 10, 10, 1);
    EXPECT_TRUE(b.held());
    // Dragged off before release, the control still hears the release.
    move(0, 0);
    up(0, 0);
    EXPECT_FALSE(b.held());
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UiPointerTest, ControlHiddenWhileHeldStillHearsTheRelease) {
    int ups = 0, presses = 0;
    float released = -1;
    Object& control = uiObject(*scene, *canvas, "Control", {0, 0}, {1280, 720});
    Object& gas = uiObject(*scene, control, "gas", {500, -250}, {160, 160});
    auto& b = gas.add<UiButton>();
    b.onUp = [&] { ++ups; };
    b.onPress = [&] { ++presses; };
    Object& slider = uiObject(*scene, control, "slider", {-300, 0}, {400, 40});
    auto& s = slider.add<UiSlider>();
    s.onReleased = [&](float v) { released = v; };
    down(500, -250);
    uiPointerDown(*scene, 640 - 300, 360, 1);
    // The whole control group is switched off while both are held.
    control.setActive(false);
    up(500, -250);
    uiPointerUp(*scene, 640 - 300, 360, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(b.held());
    EXPECT_EQ(presses, 0);  // a hidden button is not pressed
    EXPECT_FALSE(s.dragging());
    EXPECT_NEAR(released, 0.5f, 1e-4);
}

TEST_F(UiPointerTest, SliderReportsChangesDuringTheDragAndTheReleaseLast) {
    Object& logic = scene->create("logic");
    auto& log = logic.add<OperationLog>();
    // 600 wide, 40 high: the handle centre runs from x = -280 to 280.
    Object& obj = uiObject(*scene, *canvas, "slider", {0, 0}, {600, 40});
    auto& s = obj.add<UiSlider>();
    s.target = &logic;
    s.changedOperation = "changed";
    s.releasedOperation = "released";
    std::vector<std::string> events;
    s.onValueChanged = [&](float v) { events.push_back("changed " + std::to_string(v)); };
    s.onReleased = [&](float v) { events.push_back("released " + std::to_string(v)); };

    down(0, 0);
    EXPECT_NEAR(s.value(), 0.5f, 1e-4);
    move(140, 5);
    EXPECT_NEAR(s.value(), 0.75f, 1e-4);
    move(900, 0);  // past the end: clamped
    EXPECT_EQ(s.value(), 1.0f);
    move(900, 0);  // no change, no event
    up(900, 0);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].rfind("changed 0.5", 0), 0u);
    EXPECT_EQ(events[1].rfind("changed 0.75", 0), 0u);
    EXPECT_EQ(events[2].rfind("changed 1", 0), 0u);
    EXPECT_EQ(events[3].rfind("released 1", 0), 0u);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"changed", "changed", "changed", "released"}));
    // A move after the release changes nothing.
    EXPECT_FALSE(move(-280, 0));
    EXPECT_EQ(s.value(), 1.0f);
}

TEST_F(UiPointerTest, SliderValueRespectsRangeAndWholeNumbers) {
    Object& obj = uiObject(*scene, *canvas, "tune", {0, 0}, {600, 40});
    auto& s = obj.add<UiSlider>();
    s.minValue = -10;
    s.maxValue = 10;
    s.wholeNumbers = true;
    down(-280 + 560 * 0.52f, 0);  // 0.4 of the way up from the middle: rounds to 0
    EXPECT_EQ(s.value(), 0.0f);
    move(-280 + 560 * 0.83f, 0);  // 6.6 -> 7
    EXPECT_EQ(s.value(), 7.0f);
    up(-280 + 560 * 0.83f, 0);
    s.setValue(99);
    EXPECT_EQ(s.value(), 10.0f);
    s.setValue(std::nanf(""));
    EXPECT_EQ(s.value(), -10.0f);
    // Not interactable: a drag leaves it alone, but the value can still be set by code.
    s.interactable = false;
    down(0, 0);
    up(0, 0);
    EXPECT_EQ(s.value(), -10.0f);
}

TEST_F(UiPointerTest, ToggleFlipsOnClick) {
    Object& obj = uiObject(*scene, *canvas, "mute", {0, 0}, {80, 80});
    auto& t = obj.add<UiToggle>();
    std::vector<bool> seen;
    t.onValueChanged = [&](bool on) { seen.push_back(on); };
    click(0, 0);
    click(0, 0);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(UiPointerTest, InputFieldTakesTextWhileFocused) {
    Object& obj = uiObject(*scene, *canvas, "namefield", {0, 0}, {400, 70});
    auto& f = obj.add<UiInputField>();
    f.characterLimit = 5;
    std::string ended;
    f.onEndEdit = [&](const std::string& t) { ended = t; };
    EXPECT_FALSE(uiTextInput(*scene, "x"));  // not focused yet
    click(0, 0);
    EXPECT_TRUE(f.focused());
    uiTextInput(*scene, "P\xC3\xA4iv\xC3\xA4\xC3\xA4");  // "Päivää": 6 code points, limit 5
    EXPECT_EQ(f.text, "P\xC3\xA4iv\xC3\xA4");
    uiKey(*scene, UiKey::Backspace);  // removes the whole two-byte letter
    EXPECT_EQ(f.text, "P\xC3\xA4iv");
    uiTextInput(*scene, "\x01\n");    // control bytes are dropped
    EXPECT_EQ(f.text, "P\xC3\xA4iv");
    // A press elsewhere ends the edit.
    down(500, 300);
    up(500, 300);
    EXPECT_FALSE(f.focused());
    EXPECT_EQ(ended, "P\xC3\xA4iv");
    EXPECT_FALSE(uiTextInput(*scene, "y"));
}

TEST_F(UiPointerTest, ARemovedPressedControlIsForgotten) {
    int presses = 0;
    Object& btn = uiButton(*scene, *canvas, "btn", {0, 0}, {200, 80}, "Go", nullptr, "");
    btn.get<UiButton>()->onPress = [&] { ++presses; };
    down(0, 0);
    scene->remove(&btn);
    rt.frame(1 / 60.f);
    EXPECT_TRUE(up(0, 0));
    EXPECT_EQ(presses, 0);
}

}  // namespace
}  // namespace fd
