// A new player's first garage visit in a real window (the test command
// runs under xvfb-run) with SDL's own mouse clicks at the buttons' places
// on screen: sell the first moped, buy another, fit a part, paint it and
// start challenge 1 from the list. A button hidden behind a window or left
// without an operation stops the walk at its step. The race and the way
// back are walked in walkthrough_scenario_test.cpp.
#include <string>

#include "state/save_keys.hpp"
#include "tests/app/garage_window_fixture.hpp"

namespace fd {
namespace {

class GarageWalkWindow : public GarageWindow {
protected:
    // A left click at the middle of the named object as it is on screen,
    // then half a second for the window it opens or closes.
    void click(const std::string& name) {
        Object* o = rt_.scene()->find(name);
        ASSERT_TRUE(o) << "no " << name;
        UiScreenRect r;
        ASSERT_TRUE(uiScreenRect(*o, r)) << name << " is not on screen";
        pushButton(SDL_MOUSEBUTTONDOWN, int(r.cx), int(r.cy));
        frames(2);
        pushButton(SDL_MOUSEBUTTONUP, int(r.cx), int(r.cy));
        frames(30);
    }
    int get(const IntKey& k) const { return k.get(*store_); }
};

TEST_F(GarageWalkWindow, SellBuyFitPaintAndStartChallengeOneWithTheMouse) {
    frames(30);
    ASSERT_EQ(get(keys::mopedInUse), 1) << "the first start's moped";
    const int start = get(keys::coins);

    click("opensellmenu");
    click("sellnowbutton");
    ASSERT_EQ(get(keys::mopedInUse), 0) << "sold";
    const int afterSale = get(keys::coins);
    EXPECT_GT(afterSale, start);

    click("openshopbutton");
    click("nextarrow");
    click("buybike");
    const int moped = get(keys::mopedInUse);
    ASSERT_GT(moped, 1) << "another moped from the shop";
    EXPECT_EQ(get(keys::coins), afterSale) << "shop mopeds are free";

    click("openpartsmenu");
    click("enginegategorybutton2");
    click("buybuttonii2");
    EXPECT_EQ(keys::partInUse(2).get(*store_), 0) << "nothing bought before the confirmation";
    click("confirmyes");
    EXPECT_EQ(keys::partInUse(2).get(*store_), 1) << "stage 1 tyres fitted";
    const int afterPart = get(keys::coins);
    EXPECT_LT(afterPart, afterSale);
    click("partsmenuclose");

    click("openpaintmenu");
    click("palettebutton1");
    click("savepaintbutton");
    EXPECT_EQ(keys::usedColor(1).get(*store_), 1) << "the body painted";
    EXPECT_LT(get(keys::coins), afterPart);

    click("gotoplay");
    click("openchallenges");
    click("levelrow1");
    frames(120);
    ASSERT_TRUE(rt_.scene());
    EXPECT_EQ(rt_.scene()->index(), 1) << "challenge 1's drag race";
    EXPECT_EQ(get(keys::worldCode), 1);
    EXPECT_EQ(get(keys::mopedInUse), moped);
}

}  // namespace
}  // namespace fd
