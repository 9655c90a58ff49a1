// The ride HUD carries every object the ride's rules find by name, in the
// child order they count on, and the camera is wired to its readouts.
#include <gtest/gtest.h>

#include <string>

#include "../ride/camera_fixture.hpp"
#include "ride/gear_button.hpp"
#include "ride/gyro.hpp"
#include "ride/ride_controls.hpp"
#include "ride/ride_menu.hpp"
#include "ride/throttle_choice.hpp"
#include "ride/throttle_slider.hpp"
#include "state/save_keys.hpp"

using fdtest::CameraScene;

namespace {

TEST(RideHud, NamedObjectsCarryWhatTheRideWritesTo) {
    CameraScene t;
    // The coins are saved before the scene starts, so the readout checked below has to come from
    // the store. The expected text groups the digits by threes with spaces.
    fd::keys::coins.set(*t.store, 1234567);
    t.start();
    struct Named {
        const char* name;
        bool text, image, slider;
    };
    const Named named[] = {
        {"Tachometer", false, true, false}, {"Fill Image", false, true, false}, {"tyreslider", false, false, true},
        {"tyretext", true, false, false},   {"current wheelie", true, false, false}, {"coins", true, false, false},
        {"mytime2", true, false, false},    {"menuinfoa", true, false, false},   {"menurestarttext", true, false, false},
        {"throttletext", true, false, false}};
    // The lookup includes inactive objects because some of these names may sit in parts that are
    // switched off. Each flag is checked both ways: a missing component fails, and so does one the
    // row marks as false, such as a UiText on "tyreslider".
    for (const Named& n : named) {
        fd::Object* o = t.scene().findIncludingInactive(n.name);
        ASSERT_NE(o, nullptr) << n.name;
        EXPECT_EQ(o->get<fd::UiText>() != nullptr, n.text) << n.name;
        EXPECT_EQ(o->get<fd::UiImage>() != nullptr, n.image) << n.name;
        EXPECT_EQ(o->get<fd::UiSlider>() != nullptr, n.slider) << n.name;
    }
    EXPECT_EQ(t.textOf("coins"), "1 234 567");
    EXPECT_EQ(t.find("Fill Image").get<fd::UiImage>()->fill, fd::UiFill::Vertical);
    EXPECT_EQ(t.find("Canvas").get<fd::Canvas>() != nullptr, true);
}

TEST(RideHud, ControlChildrenAreInTheirAgreedOrder) {
    CameraScene t;
    t.start();
    fd::Object& control = t.find("Control");
    // The children are reached by index from here on, so the count has to be settled first.
    // Inserting a new control before one of these shifts the later indices and breaks the code
    // that relies on them.
    ASSERT_GE(control.childCount(), 4u);
    EXPECT_NE(control.child(0)->get<fd::UiSlider>(), nullptr);
    EXPECT_NE(control.child(0)->get<fd::ThrottleSlider>(), nullptr);
    EXPECT_NE(control.child(1)->get<fd::UiButton>(), nullptr);
    // The race and the free ride switch on 2 (gears) and 3 (reset).
    EXPECT_FALSE(control.child(2)->activeSelf());
    EXPECT_FALSE(control.child(3)->activeSelf());
    int up = 0, down = 0;
    // Only an up value of 1 counts as the upshift button; any other value is taken as down.
    // Children without a GearButton are passed over, so labels or pictures may be added to the
    // group.
    for (fd::Object* b : control.child(2)->children())
        if (auto* g = b->get<fd::GearButton>()) (g->up == 1 ? up : down)++;
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, 1);
}

TEST(RideHud, NitroGaugeIsFindableAtTheStartAndTheBurnChildrenWaitHidden) {
    CameraScene t;
    t.start();
    fd::Object& nitro = t.find("nitrobutton");
    // Child 0 holds the gauge and is active from the start, while 1 and 2 begin switched off.
    // Three children are a minimum, and more may follow them.
    ASSERT_GE(nitro.childCount(), 3u);
    EXPECT_TRUE(nitro.child(0)->activeSelf());
    EXPECT_FALSE(nitro.child(1)->activeSelf());
    EXPECT_FALSE(nitro.child(2)->activeSelf());
    // The moped links the gauge by name when the ride starts.
    EXPECT_EQ(t.scene().find("Fill Image"), nitro.child(0)->findChild("Fill Image"));
}

TEST(RideHud, MenuIsOutOfViewWithContinueAndSettingsFirst) {
    CameraScene t;
    t.start();
    fd::Object& menu = t.find("gamemenu");
    EXPECT_NE(menu.get<fd::RideMenu>(), nullptr);
    // Being out of view is a matter of position here: the menu is parked at x 9990.
    EXPECT_EQ(menu.localPosition(), (fd::Vec3{9990, 0, 0}));
    EXPECT_EQ(menu.child(0)->name(), "continuebutton");
    EXPECT_NE(menu.child(1)->findChild("throttlechoice")->get<fd::ThrottleChoice>(), nullptr);
    fd::Object& restart = t.find("restartmenu");
    EXPECT_EQ(restart.child(0)->name(), "menurestarttext");
    // The operation is compared letter by letter, the doubled e at the end included, so respelling
    // it on one side only breaks the match.
    EXPECT_EQ(t.find("garagebutton").get<fd::UiButton>()->operation, "togaragee");
}

TEST(RideHud, CameraCarriesTheRideComponentsAndIsWiredToTheReadouts) {
    CameraScene t;
    t.start();
    fd::Object& cam = t.find("Main Camera");
    EXPECT_NE(cam.get<fd::Camera>(), nullptr);
    EXPECT_NE(cam.get<fd::Gyro>(), nullptr);
    EXPECT_NE(cam.get<fd::RideControls>(), nullptr);
    ASSERT_NE(cam.get<fd::TunnelVision>(), nullptr);
    // The component must exist from the start but be disabled, so the view begins without its
    // effect.
    EXPECT_FALSE(cam.get<fd::TunnelVision>()->enabled());
    // These compare pointers, not texts: the camera must hold the very components that sit in the
    // HUD, or it would write to something the player does not see.
    EXPECT_EQ(t.cam->BikeUI.speedText, t.find("speedtext").get<fd::UiText>());
    EXPECT_EQ(t.cam->BikeUI.GearText, t.find("geartext").get<fd::UiText>());
    // The needle is the parent of the "Tachometer" object and not that object itself, so putting
    // another object between the two changes what the camera is wired to.
    EXPECT_EQ(t.cam->BikeUI.tachometerNeedle, t.find("Tachometer").parent());
}

TEST(RideHud, TheHelpButtonBringsTheKeysIntoViewAndTakesThemAway) {
    CameraScene t;
    t.start();
    fd::Object& help = t.find("helppanel");
    EXPECT_GT(help.localPosition().x, 9000);
    // The handler is called directly, without any pointer input. The same button serves both ways:
    // the first call brings the panel to the origin and the second sends it back beyond x 9000.
    t.find("helpbutton").get<fd::UiButton>()->onClick();
    EXPECT_EQ(help.localPosition(), (fd::Vec3{0, 0, 0}));
    EXPECT_NE(t.textOf("helptext").find("Throttle"), std::string::npos);
    t.find("helpbutton").get<fd::UiButton>()->onClick();
    EXPECT_GT(help.localPosition().x, 9000);
}

}  // namespace
