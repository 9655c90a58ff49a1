// The ride's controls: the keys and the on-screen controls reach the moped
// through the same camera operations; the throttle slider; the gear
// buttons; the throttle choice.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "camera_fixture.hpp"
#include "ride/gear_button.hpp"
#include "ride/ride_controls.hpp"
#include "ride/throttle_choice.hpp"
#include "ride/throttle_slider.hpp"
#include "state/save_keys.hpp"

using fdtest::CameraScene;

namespace {

using fdtest::rig;

// The component is dereferenced without a check, so the name must belong to an object that carries
// a button; a wrong one crashes the test run instead of failing one expectation.
fd::UiButton& button(CameraScene& t, const char* name) { return *t.find(name).get<fd::UiButton>(); }

// How a control is worked: by the virtual controls (keys, script) or by
// its on-screen button.
enum class Via { Keys, Screen };

// One held control under its two names, the one given to the virtual controls and the one of the
// on-screen button, with the values the moped must show while it is held.
struct HeldCase {
    const char* name;  // the case as the test list prints it
    const char* control;
    const char* onScreen;
    // Expected throttle and brake pedal during the hold. Both are checked in each case, so a
    // control that also moved the other value would fail. The brake counts downwards: held, it
    // reads -1.
    float fwdHeld, backHeld;
};

// GoogleTest finds these printers by argument-dependent lookup, so they must stay in the namespace
// of the types they print.
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.control; }
void PrintTo(Via v, std::ostream* os) { *os << (v == Via::Keys ? "keys" : "on screen"); }

// Each parameter pairs a control with a way of working it, so one test body covers both paths to
// the moped.
class HeldControl : public ::testing::TestWithParam<std::tuple<HeldCase, Via>> {};

TEST_P(HeldControl, HoldingGivesTheModelsValueAndLettingGoClearsIt) {
    const auto [c, via] = GetParam();
    CameraScene t;
    t.start();
    // Both branches only start the hold. The matching release below must use the same path, or the
    // control would stay held.
    auto press = [&] {
        if (via == Via::Keys)
            t.rt.controls().press(c.control);
        else
            button(t, c.onScreen).pointerDown();
    };
    auto release = [&] {
        if (via == Via::Keys)
            t.rt.controls().release(c.control);
        else
            button(t, c.onScreen).pointerUp();
    };
    press();
    // Three frames instead of one show that the value lasts as long as the hold and is not a pulse
    // from the press.
    t.frames(3);
    EXPECT_EQ(t.bike->state().throttle, c.fwdHeld);
    EXPECT_EQ(t.bike->state().brakePedal, c.backHeld);
    release();
    t.frames(1);
    EXPECT_EQ(t.bike->state().throttle, 0);
    EXPECT_EQ(t.bike->state().brakePedal, 0);
}

// Two controls times two ways give four tests. Another HeldCase adds two more.
INSTANTIATE_TEST_SUITE_P(ThrottleAndBrake, HeldControl,
                         ::testing::Combine(::testing::Values(HeldCase{"Throttle", "throttle", "throttlebutton", 1, 0},
                                                              HeldCase{"Brake", "brake", "brakebutton", 0, -1}),
                                            ::testing::Values(Via::Keys, Via::Screen)),
                         [](const ::testing::TestParamInfo<std::tuple<HeldCase, Via>>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique. The printed form "on screen" has a
                             // space, hence the separate endings: the brake case becomes
                             // BrakeByKey and BrakeOnScreen.
                             const Via via = std::get<1>(i.param);
                             return std::string(std::get<0>(i.param).name) + (via == Via::Keys ? "ByKey" : "OnScreen");
                         });

TEST(RideControls, AThrottleHeldBeforeTheMopedExistsOpensOnceItIsLinked) {
    CameraScene t;
    // The second argument leaves the moped out, so the press below has nothing to act on until
    // buildMopedLater adds one.
    t.start(1, false);
    t.rt.controls().press("throttle");
    t.frames(5);
    t.buildMopedLater();
    t.frames(2);
    EXPECT_EQ(t.bike->state().throttle, 1);
    t.bike->setThrottle(0);  // a pause closes it; the held key does not fight that
    t.frames(2);
    // Still zero although the key was not released: the hold is handed over once, when the moped
    // is linked, and not written again each frame.
    EXPECT_EQ(t.bike->state().throttle, 0);
}

// Press and release are one frame apart, the shortest tap in which the press still meets a frame
// of its own.
TEST(RideControls, ATappedThrottleOpensForOneFrameAndCloses) {
    CameraScene t;
    t.start();
    t.rt.controls().press("throttle");
    t.frames(1);
    EXPECT_EQ(t.bike->state().throttle, 1);
    t.rt.controls().release("throttle");
    t.frames(1);
    EXPECT_EQ(t.bike->state().throttle, 0);
}

TEST(RideControls, CameraAndResetActOncePerPress) {
    CameraScene t;
    t.start();
    t.frames(61);
    t.rt.controls().press("camera");
    // The key stays down for ten frames, yet the mode moves on by one only; acting on each frame
    // of the hold would push it past 1.
    t.frames(10);
    EXPECT_EQ(t.cam->mode, 1);
    t.rt.controls().release("camera");
    t.frames(1);
    // The on-screen button calls its operation directly, so the mode is 2 at once, with no frame
    // in between.
    button(t, "camerabutton").onClick();
    EXPECT_EQ(t.cam->mode, 2);

    t.rt.controls().press("reset");
    t.frames(1);
    // Only a lower bound is checked, so a cooldown that has already run for a frame still passes.
    EXPECT_GT(t.cam->resetCooldown, 1.9f);
}

TEST(RideControls, NitroFiresOnlyWhileItsButtonIsOnScreenAndOnlyOnce) {
    CameraScene t;
    // Stored before the start so that the ride begins with the part fitted. The burn uses it up:
    // the same key reads 0 at the end of the test.
    fd::keys::partInUse(3).set(*t.store, 2);
    t.start();
    fd::Object& nitro = t.find("nitrobutton");
    const fd::Vec3 home = nitro.position();
    // Only x changes. The button object stays active, so its place alone decides that the key does
    // nothing.
    nitro.setPosition({9999, home.y, home.z});
    t.rt.controls().press("nitro");
    t.frames(1);
    EXPECT_EQ(t.bike->state().nitro, 0) << "no nitro fitted: the button is off screen";
    // The key has to come up before it is pressed again, since a continued hold is not a new
    // press.
    t.rt.controls().release("nitro");
    t.frames(1);

    nitro.setPosition(home);
    // Read before the press because the burn raises this limit in the moped's own settings. The
    // later checks compare with this value plus 20.
    const float before = t.bike->setting().LimitForwardSpeed;
    t.rt.controls().press("nitro");
    t.frames(1);
    EXPECT_EQ(t.bike->state().nitro, 1);
    EXPECT_TRUE(nitro.child(1)->activeSelf());
    EXPECT_TRUE(nitro.child(2)->activeSelf());
    EXPECT_TRUE(t.camObj->get<fd::TunnelVision>()->enabled());
    EXPECT_EQ(t.bike->setting().LimitForwardSpeed, before + 20);
    EXPECT_EQ(fd::keys::partInUse(3).get(*t.store), 0);
    // If presses added up, the limit would now be 40 above the start value instead of 20.
    button(t, "nitrobutton").onClick();
    EXPECT_EQ(t.bike->setting().LimitForwardSpeed, before + 20) << "a second press during the burn adds nothing";
}

TEST(RideControls, ClutchPressAndReleaseGoToTheMoped) {
    CameraScene t;
    t.start();
    ASSERT_FALSE(t.bike->state().neutral);
    // Lift is switched on first so that the clutch press can be seen to clear it; otherwise the
    // check below would pass without any effect.
    t.bike->setLift(true);
    t.rt.controls().press("clutch");
    t.frames(1);
    EXPECT_TRUE(t.bike->state().neutral);
    EXPECT_FALSE(t.bike->state().lift);
    t.rt.controls().release("clutch");
    t.frames(1);
    EXPECT_FALSE(t.bike->state().neutral);
}

TEST(RideControls, WithoutACameraNothingIsPressed) {
    CameraScene t;
    t.start();
    t.scene().remove(t.camObj);
    t.frames(1);
    // The result tells the caller whether a ride camera took the press. With the camera object
    // gone it is false, and the call must return without touching the moped.
    EXPECT_FALSE(fd::pressRideControl(t.scene(), "throttle"));
    EXPECT_FALSE(fd::pressRideControl(t.scene(), "horn"));
}

// The controls reach the ride camera that runs now: one switched off or
// taken away (as the finish takes it) gets nothing, and one switched on
// again gets the controls held meanwhile.
TEST(RideControls, TheHeldThrottleGoesToTheCameraThatRunsNow) {
    // One way of taking the camera out of use, and the way to bring it back. An empty back means
    // that the camera is gone for good.
    struct Case {
        const char* name;
        std::function<void(CameraScene&)> away, back;
    };
    const Case cases[] = {
        {"switched off", [](CameraScene& t) { t.cam->setEnabled(false); },
         [](CameraScene& t) { t.cam->setEnabled(true); }},
        {"camera object hidden", [](CameraScene& t) { t.camObj->setActive(false); },
         [](CameraScene& t) { t.camObj->setActive(true); }},
        {"taken away", [](CameraScene& t) { t.scene().removeComponent(t.cam); }, nullptr},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so neither the held key nor a removed camera carries over to
        // the next one.
        CameraScene t;
        t.start();
        c.away(t);
        t.frames(1);
        // Pressed while no camera runs, so the press itself reaches nobody and only the hold is
        // left to be picked up later.
        t.rt.controls().press("throttle");
        t.frames(2);
        EXPECT_EQ(t.bike->state().throttle, 0) << c.name;
        // After the component is removed there is nothing to switch on again, and t.cam must not
        // be used.
        if (!c.back) continue;
        c.back(t);
        t.frames(1);
        // One frame after the return the throttle is open without a second press: the camera takes
        // over controls that are already held.
        EXPECT_EQ(t.bike->state().throttle, 1) << c.name;
    }
}

TEST(ThrottleSlider, TheValueIsTheThrottleAndLettingGoClosesIt) {
    CameraScene t;
    t.start();
    fd::Object& obj = t.find("throttleslider");
    fd::UiSlider& slider = *obj.get<fd::UiSlider>();
    // No frame is run between setting and checking, so the slider passes its value on within the
    // call.
    slider.setValue(0.6f);
    EXPECT_FLOAT_EQ(t.bike->state().throttle, 0.6f);
    slider.setValue(0.25f);
    EXPECT_FLOAT_EQ(t.bike->state().throttle, 0.25f);
    // Set above 5000 so that the cut on release shows: 5600 must come down to 5000.
    rig(*t.bike).motorRPM = 5600;
    // The release ends a drag, so a drag has to be started first.
    slider.beginDrag();
    slider.release();
    EXPECT_EQ(slider.value(), 0);
    EXPECT_EQ(t.bike->state().throttle, 0);
    EXPECT_EQ(t.bike->state().motorRPM, 5000) << "the release cuts the engine speed to 5000";
}

TEST(GearButton, TheButtonsShiftTheMopedUpAndDown) {
    CameraScene t;
    t.start();
    // The rig gives the test direct access to the moped's fields.
    rig(*t.bike).currentGear = 1;  // the moped's riding is off: no ride start put it in first
    ASSERT_FALSE(t.bike->state().neutral);
    rig(*t.bike).motorRPM = 2000;
    // A click on a hidden button returns false and runs nothing, which is why the gear is still 1
    // afterwards.
    EXPECT_FALSE(button(t, "gearup").onClick()) << "hidden until the moped moves off";
    EXPECT_EQ(t.bike->state().currentGear, 1);
    // Shown by hand, in place of the moped moving off; this child must be visible before the gear
    // buttons accept a click.
    t.find("Control").child(2)->show();
    button(t, "gearup").onClick();
    EXPECT_EQ(t.bike->state().currentGear, 2);
    t.frames(40);  // past the shift delay
    button(t, "geardown").onClick();
    EXPECT_EQ(t.bike->state().currentGear, 1);
}

TEST(ThrottleSettings, AMissingChoiceIsWrittenAsZeroAndTheButtonIsUsed) {
    CameraScene t;
    t.start();
    // Presence is checked apart from the value, because a missing key could also read as 0.
    EXPECT_TRUE(fd::keys::throttleSlider.present(*t.store));
    EXPECT_EQ(fd::keys::throttleSlider.get(*t.store), 0);
    t.frames(10);
    fd::Object& control = t.find("Control");
    // Child 0 holds the slider and child 1 the button. Exactly one of them is active, according to
    // the saved choice.
    EXPECT_FALSE(control.child(0)->activeSelf());
    EXPECT_TRUE(control.child(1)->activeSelf());
    EXPECT_EQ(t.textOf("throttletext"), fd::ThrottleChoice::kButtonText);
    EXPECT_EQ(t.bike->state().throttleSlider, 0);
}

TEST(ThrottleSettings, TheSliderChoiceShowsTheSliderAndTellsTheMoped) {
    CameraScene t;
    // Saved before the start, as the start reads the choice and writes 0 only when the key is
    // missing.
    fd::keys::throttleSlider.set(*t.store, 1);
    t.start();
    t.frames(10);
    fd::Object& control = t.find("Control");
    EXPECT_TRUE(control.child(0)->activeSelf());
    EXPECT_FALSE(control.child(1)->activeSelf());
    EXPECT_EQ(t.textOf("throttletext"), "Throttle:\nSlider");
    EXPECT_EQ(t.bike->state().throttleSlider, 1);
}

TEST(ThrottleSettings, ChangeFlipsSavesAndAppliesTheChoice) {
    CameraScene t;
    t.start();
    t.frames(10);
    fd::Object& choice = t.find("throttlechoice");
    struct Step {
        int isslider;
        const char* text;
        bool sliderShown;
    };
    // The store starts without a choice, which counts as 0, so the first click must give 1 and the
    // second must lead back to 0.
    const Step steps[] = {{1, "Throttle:\nSlider", true}, {0, "Throttle:\nButton", false}};
    for (const Step& s : steps) {
        choice.get<fd::UiButton>()->onClick();
        EXPECT_EQ(fd::keys::throttleSlider.get(*t.store), s.isslider);
        EXPECT_EQ(t.textOf("throttletext"), s.text);
        // The saved value and the text change within the click. The shown control and the moped's
        // own copy are given ten frames to follow.
        t.frames(10);
        EXPECT_EQ(t.find("Control").child(0)->activeSelf(), s.sliderShown);
        EXPECT_EQ(t.find("Control").child(1)->activeSelf(), !s.sliderShown);
        EXPECT_EQ(t.bike->state().throttleSlider, s.isslider);
    }
}

TEST(ThrottleSettings, WithoutAMopedTheChoiceStillApplies) {
    CameraScene t;
    fd::keys::throttleSlider.set(*t.store, 1);
    // No moped is there to be told of the choice, and that must not keep the slider from being
    // shown.
    t.start(1, false);
    t.frames(10);
    EXPECT_TRUE(t.find("Control").child(0)->activeSelf());
}

}  // namespace
