// The garage's options column and graphics switch step out of view while a
// window is in front of them and come back when it closes, opened and
// closed through the garage's own buttons; so does the bottom bar behind
// the challenge list.
#include <gtest/gtest.h>

#include <string>

#include "menus/step_aside.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "tests/garage/garage_scene_fixture.hpp"

namespace {

using fd::Object;

struct OptionsColumn : fdtest::GarageScene {
    void SetUp() override {
        GarageScene::SetUp();
        fx.store->setInt("firstmoped", 1);
        load();
    }
    void click(const std::string& name) { GarageScene::click(name, 2); }
    // Both the column and the graphics switch where the screen has them.
    bool inPlace() {
        return find("optionscolumn")->localPosition().x == 560 && find("graphicsbutton")->localPosition().x == 560;
    }
    bool away() {
        return find("optionscolumn")->localPosition().x > 5000 && find("graphicsbutton")->localPosition().x > 5000;
    }
};

TEST_F(OptionsColumn, StepsAsideWhileAWindowIsInViewAndComesBackWhenItCloses) {
    struct Case {
        const char *open, *close;
    };
    const Case cases[] = {
        {"openpartsmenu", "partsmenuclose"},  {"openpaintmenu", "closepaintmenu"},
        {"openupgradesmenu", "upgradeskehysclose"}, {"opensellmenu", "sellcancel"},
        {"openstatsbutton", "closestats"},    {"opencoinshopbutton", "coinshopclose"},
        {"gotoplay", "closeracewindow"},
    };
    ASSERT_TRUE(inPlace());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        click(c.open);
        EXPECT_TRUE(away());
        click(c.close);
        EXPECT_TRUE(inPlace());
    }
    // The challenge list over the race window: aside until both are shut.
    click("gotoplay");
    const float barX = find("bottombar")->localPosition().x;
    click("openchallenges");
    EXPECT_TRUE(away());
    EXPECT_GT(find("bottombar")->localPosition().x, 5000) << "the bar reaches past the list: aside too";
    click("closelevelmenu");
    EXPECT_TRUE(away()) << "the race window is still open";
    EXPECT_EQ(find("bottombar")->localPosition().x, barX) << "the race window leaves the bar in view";
    click("closeracewindow");
    EXPECT_TRUE(inPlace());
}

TEST_F(OptionsColumn, TheGraphicsSwitchStillWritesItsTextWhileAside) {
    click("openpartsmenu");
    ASSERT_TRUE(away());
    fx.frames(30);  // the setting's apply step runs with the column aside
    auto* t = find("graphicstext")->get<fd::UiText>();
    EXPECT_EQ(t->text, "Graphics:\nHigh");
}

TEST_F(OptionsColumn, WhatWasMovedWhileAsideStaysWhereItWasPut) {
    fd::Object* offer = find("garageads2");
    ASSERT_NE(offer, nullptr);
    const fd::Vec3 shown = offer->localPosition();
    click("openstatsbutton");
    EXPECT_GT(offer->localPosition().x, 5000);
    click("closestats");
    EXPECT_EQ(offer->localPosition(), shown) << "a shown offer comes back";
    // Hidden while a window is open (it was watched): it stays hidden.
    click("openstatsbutton");
    offer->setPosition({9999, 9999, 9999});
    const fd::Vec3 hidden = offer->localPosition();
    click("closestats");
    EXPECT_EQ(offer->localPosition(), hidden);
    // Hidden before: stepping aside and back leaves it hidden.
    click("openstatsbutton");
    click("closestats");
    EXPECT_EQ(offer->localPosition(), hidden);
}

TEST_F(OptionsColumn, TheMouseWheelZoomsTheShowroomOnlyWithNoWindowInFront) {
    auto fieldOfView = [&] { return find("Main Camera")->get<fd::Camera>()->fieldOfView; };
    auto turnWheel = [&] {
        const float before = fieldOfView();
        fx.rt.controls().scrollWheel(1);
        fx.frames(1);
        return fieldOfView() != before;
    };
    EXPECT_TRUE(turnWheel()) << "no window: the wheel zooms";
    click("openstatsbutton");
    EXPECT_FALSE(turnWheel()) << "the wheel over the records window leaves the view alone";
    click("closestats");
    EXPECT_TRUE(turnWheel());
}

}  // namespace
