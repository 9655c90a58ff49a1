// The upgrades view: level prices, buying and the free raise up to the
// level paid, lowering, the turbo model of mopeds 15 and 16, the tune
// sliders' delayed update and the page switcher.
#include <gtest/gtest.h>

#include <vector>

#include "content/parts_menu.hpp"
#include "garage/category_page.hpp"
#include "garage/upgrade_button.hpp"
#include "shop/upgrade_levels.hpp"
#include "tests/garage/parts_menu_fixture.hpp"

namespace {

using fdtest::PartsMenuFixture;
using fdtest::sameEntries;

// The price is the base times 1.3 + 0.3 * level: with a base of 3000, level 1 costs 3000 * 1.6 =
// 4800 and level 9 costs 3000 * 4 = 12000. The last two arguments are the present level and the
// highest level paid; a price is due when they are equal and the level is below 10.
TEST(UpgradeLevelPrices, GrowThirtyPercentOfTheBaseALevel) {
    const int base3000[] = {4800, 5700, 6600, 7500, 8400, 9300, 10200, 11100, 12000};
    const int base30000[] = {48000, 57000, 66000, 75000, 84000, 93000, 102000, 111000, 120000};
    for (int level = 1; level <= 9; ++level) {
        EXPECT_EQ(fd::upgradeLevelPrice(3000, level, level), base3000[level - 1]) << "level " << level;
        EXPECT_EQ(fd::upgradeLevelPrice(30000, level, level), base30000[level - 1]) << "level " << level;
    }
    EXPECT_EQ(fd::upgradeLevelPrice(3000, 3, 5), 0) << "raising back is free";
    EXPECT_EQ(fd::upgradeLevelPrice(3000, 10, 10), 0) << "no level after 10";
}

// Takes both edges of the bands: the base changes at mopeds 5, 10 and 20, so 4 and 19 still belong
// to the cheaper side.
TEST(UpgradeLevelPrices, BaseByMopedNumber) {
    struct Case {
        int moped, base;
    } cases[] = {{0, 3000}, {4, 3000}, {5, 6000}, {9, 6000}, {10, 10000}, {19, 10000}, {20, 30000}, {31, 30000}};
    for (const auto& c : cases) EXPECT_EQ(fd::upgradeBasePrice(c.moped), c.base) << "moped " << c.moped;
}

// Reads the buttons by the order of their children: 0 is the price, 2 the level and 3 the minus
// button. A change in how the view builds them has to be followed here.
struct Upgrades : ::testing::Test {
    PartsMenuFixture fx;
    // The motor (0), rpm (1), suspension (2) or turbo (3) button.
    fd::Object& button(int u) { return fx.object("upgradebutton" + std::to_string(u)); }
    fd::UpgradeButton& upgrade(int u) { return *button(u).get<fd::UpgradeButton>(); }
    std::string price(int u) { return button(u).child(0)->get<fd::UiText>()->text; }
    std::string level(int u) { return button(u).child(2)->get<fd::UiText>()->text; }
    bool minusShown(int u) { return button(u).child(3)->activeSelf(); }
    void press(int u) { fx.click("upgradebutton" + std::to_string(u)); }
    // Runs the click handler directly, so it works on a hidden minus button too; the test of the
    // lowest level needs that.
    void minus(int u) { button(u).child(3)->get<fd::UiButton>()->onClick(); }
};

TEST_F(Upgrades, BuyingTheNextLevelOnMoped4) {
    fx.open(4, 10000);
    fd::openUpgradesView(fx.scene());
    EXPECT_TRUE(fx.inView("upgradeskehys"));
    EXPECT_EQ(price(0), "4 800");
    EXPECT_EQ(level(0), "1 / 10");
    EXPECT_FALSE(minusShown(0));
    press(0);
    // The level in use and the level paid are saved separately and rise together on a purchase.
    // Later lowering touches the first and leaves the second.
    EXPECT_EQ(fx.store->getInt("mopo4motor"), 2);
    EXPECT_EQ(fx.store->getInt("mopo4motorpaid"), 2);
    EXPECT_EQ(fx.store->getInt("paidpart"), 1);
    // 10000 - 4800 leaves 5200, and the button moves on to the price from level 2, 3000 * 1.9 =
    // 5700.
    EXPECT_EQ(fx.store->getInt("coins"), 5200);
    EXPECT_EQ(upgrade(0).paidpart, 1);
    EXPECT_EQ(price(0), "5 700");
    EXPECT_EQ(level(0), "2 / 10");
    EXPECT_TRUE(minusShown(0));
    EXPECT_EQ(fx.text("coins"), "5 200");
    EXPECT_TRUE(fx.sounds->heardOf("soitaosto"));
}

TEST_F(Upgrades, LoweredLevelsComeBackForFreeUpToTheLevelPaid) {
    fx.store->setInt("mopo4rpm", 5);
    fx.store->setInt("mopo4rpmpaid", 5);
    fx.open(4, 20000);
    fd::openUpgradesView(fx.scene());
    // From level 5 the next one costs 3000 * 2.8 = 8400.
    EXPECT_EQ(price(1), "8 400");
    minus(1);
    minus(1);
    EXPECT_EQ(fx.store->getInt("mopo4rpm"), 3);
    EXPECT_EQ(fx.store->getInt("mopo4rpmpaid"), 5) << "the paid level never goes down";
    // At level 3 with 5 paid the next step has been bought before, so the button shows 0 until the
    // level is back at 5.
    EXPECT_EQ(price(1), "0");
    EXPECT_EQ(level(1), "3 / 10");
    press(1);
    EXPECT_EQ(price(1), "0") << "level 4 is still below the level paid";
    press(1);
    EXPECT_EQ(fx.store->getInt("mopo4rpm"), 5);
    EXPECT_EQ(fx.store->getInt("coins"), 20000);
    // Free raises do not count as purchases; the counter moves to 1 with the paid step to level 6
    // below.
    EXPECT_EQ(fx.store->getInt("paidpart"), 0);
    EXPECT_EQ(price(1), "8 400") << "back at the level paid: the next one costs";
    EXPECT_TRUE(fx.sounds->heardOf("soitaalennus"));
    press(1);
    EXPECT_EQ(fx.store->getInt("mopo4rpm"), 6);
    EXPECT_EQ(fx.store->getInt("mopo4rpmpaid"), 6);
    // Just the one paid step is charged: 20000 - 8400.
    EXPECT_EQ(fx.store->getInt("coins"), 11600);
    EXPECT_EQ(fx.store->getInt("paidpart"), 1);
}

TEST_F(Upgrades, MinusStopsAtLevelOneAndHidesItself) {
    fx.store->setInt("mopo4suspension", 2);
    fx.store->setInt("mopo4suspensionpaid", 2);
    fx.open(4, 0);
    fd::openUpgradesView(fx.scene());
    ASSERT_TRUE(minusShown(2));
    minus(2);
    EXPECT_EQ(fx.store->getInt("mopo4suspension"), 1);
    EXPECT_FALSE(minusShown(2));
    // Level 1 is below the paid level 2, so the way back up is free even with no coins.
    EXPECT_EQ(price(2), "0");
    const auto before = fx.saved();
    // A further minus at level 1 must write nothing at all, which is why the whole save is
    // compared and not just the level.
    minus(2);
    EXPECT_TRUE(sameEntries(fx.saved(), before));
}

TEST_F(Upgrades, CoinShopWhenShortOrAtTheTopAndNothingIsWritten) {
    struct Case {
        int level, coins;
        const char* message;
    } cases[] = {
        {1, 4799, "Not enough coins\nThis costs 4 800 coins; you have 4 799."},
        {10, 1000000, "This upgrade is at its top level."},
    };
    fx.open(4, 0);
    // The scene stays open across the cases; opening the view again has to read the changed level
    // from the store.
    for (const auto& c : cases) {
        fx.store->setInt("mopo4turbo", c.level);
        fx.store->setInt("mopo4turbopaid", c.level);
        fx.store->setInt("coins", c.coins);
        // Parks the coin shop again, since the case before has left it in view and the check below
        // would pass without this press opening it.
        fx.object("shopmenu").setLocalPosition({9990, 0, 0});
        fd::openUpgradesView(fx.scene());
        // Taken after the view is open, so anything saved by opening it does not count as a write
        // by the press.
        const auto before = fx.saved();
        press(3);
        EXPECT_TRUE(fx.inView("shopmenu")) << "level " << c.level;
        EXPECT_EQ(fx.text("shopmessage"), c.message);
        EXPECT_TRUE(sameEntries(fx.saved(), before)) << "level " << c.level;
    }
    // Read after the loop, with the button as the level 10 case left it.
    EXPECT_EQ(price(3), "MAX");
    EXPECT_EQ(level(3), "10 / 10");
}

TEST_F(Upgrades, CheckPricesByMopedNumber) {
    struct Case {
        int moped;
        const char* price;
    } cases[] = {{19, "16 000"}, {20, "48 000"}, {5, "9 600"}};
    fx.open(1, 0);
    for (const auto& c : cases) {
        // Sets the moped number on the button itself, without opening the view again, so check has
        // to work out the base afresh: 19 gives 10000 * 1.6 and 20 gives 30000 * 1.6.
        upgrade(0).bikenumber = c.moped;
        upgrade(0).check();
        EXPECT_EQ(price(0), c.price) << "moped " << c.moped;
        EXPECT_EQ(level(0), "1 / 10");
    }
}

// Width and height are 0.6 + 0.021 * level, so level 10 gives 0.81 and level 1 gives 0.621, while
// the depth stays at 0.6.
TEST_F(Upgrades, TurboModelGrowsWithTheTurboLevelOnMopeds15And16) {
    struct Case {
        int moped, level;
        fd::Vec3 scale;
    } cases[] = {
        {15, 10, {0.81f, 0.81f, 0.6f}},
        {16, 1, {0.621f, 0.621f, 0.6f}},
        {14, 10, {1, 1, 1}},  // other mopeds leave it alone
    };
    for (const auto& c : cases) {
        // A scene and store of its own for each moped, so no scale or saved level carries over
        // from the one before.
        PartsMenuFixture f;
        f.store->setInt("mopo" + std::to_string(c.moped) + "turbo", c.level);
        f.open(c.moped, 0);
        fd::openUpgradesView(f.scene());
        const fd::Vec3 s = f.object("turbo2").localScale();
        EXPECT_NEAR(s.x, c.scale.x, 1e-5) << "moped " << c.moped;
        EXPECT_NEAR(s.y, c.scale.y, 1e-5);
        EXPECT_NEAR(s.z, c.scale.z, 1e-5);
    }
    // A lowered level shrinks it again.
    PartsMenuFixture f;
    f.store->setInt("mopo15turbo", 3);
    f.store->setInt("mopo15turbopaid", 3);
    f.open(15, 0);
    fd::openUpgradesView(f.scene());
    f.object("upgradebutton3").child(3)->get<fd::UiButton>()->onClick();
    // Minus took the level from 3 to 2, so the model has to follow at once, to 0.642.
    EXPECT_NEAR(f.object("turbo2").localScale().x, 0.6f + 0.021f * 2, 1e-5);
}

TEST_F(Upgrades, ButtonStartsWithThePriceTheSceneGave) {
    fx.open(4, 0);
    // The view builds its buttons with the moped's base price and they show
    // it when they start, before any check.
    EXPECT_EQ(price(0), "4 800");
    // This field keeps the base, 3000, while the caption shows the price worked out from it, 3000
    // * 1.6.
    EXPECT_EQ(upgrade(0).originalprize, 3000);
}

TEST_F(Upgrades, TuneSliderUpdatesTheFiguresLaterAndSavesTheSlidersAfter) {
    fx.open(1, 0);
    // The later checks build on this starting speed: a slider at 1.2 gives 60 * 1.2 = 72, and at
    // 1.3 it gives 78.
    ASSERT_EQ(fx.store->getInt("arvospeed"), 60);
    auto& slider = *fx.object("Slider1").get<fd::UiSlider>();
    slider.setValue(1.2f);
    fx.frames(12);  // 0.2 s
    EXPECT_EQ(fx.store->getInt("arvospeed"), 60) << "the update waits 0.3 s";
    fx.frames(8);   // 0.33 s
    EXPECT_EQ(fx.store->getInt("arvospeed"), 72);
    EXPECT_EQ(fx.text("mopodynotext1"), "Top speed: 72Km/h");
    EXPECT_FLOAT_EQ(fx.store->getFloat("slider1"), 1.2f) << "saved with the figures, in one change";
    fx.frames(8);   // 0.47 s: the timed save 0.1 s after the figures writes it again
    EXPECT_FLOAT_EQ(fx.store->getFloat("slider1"), 1.2f);
    // A drag: every change brings its own update, the last one wins.
    slider.setValue(1.1f);
    // Two frames are far less than the 0.3 s wait, so the update for 1.1 is still pending when 1.3
    // is set. The 40 frames after that, about 0.67 s, are enough for both to run.
    fx.frames(2);
    slider.setValue(1.3f);
    fx.frames(40);
    EXPECT_EQ(fx.store->getInt("arvospeed"), 78);
    EXPECT_FLOAT_EQ(fx.store->getFloat("slider1"), 1.3f);
}

TEST(CategoryPages, OpenOnePageHideItsSet) {
    struct Case {
        int ispage, number;
        std::vector<int> shown;  // of children 0..9, all shown before
    } cases[] = {
        {0, 1, {0, 1, 2, 3, 4, 5, 7, 9}},
        {1, 3, {3, 5, 6, 7, 8, 9}},
        {2, 1, {1, 3, 4, 5, 6, 7, 8, 9}},
        {3, 0, {0, 2, 3, 4, 5, 6, 7, 8, 9}},
        {4, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {4, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {7, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        fdtest::SceneFixture fx;
        fd::CategoryPage* pages = nullptr;
        fx.load([&](fd::Scene& s) {
            fd::Object& o = s.create("pages");
            pages = &o.add<fd::CategoryPage>(c.ispage);
            // Created in order, so a child's index equals the number in its name and the lists
            // above can be read as page numbers.
            for (int i = 0; i < 10; ++i) s.create("page" + std::to_string(i), &o);
        });
        // Opens the page by its operation's name, the number being part of it, as in "avaasivu3".
        // The assertion stops the test if no such operation answers, which unchanged children
        // could hide for kind 7.
        ASSERT_TRUE(pages->invoke("avaasivu" + std::to_string(c.number)));
        std::vector<int> shown;
        for (int i = 0; i < 10; ++i)
            if (pages->object().child(static_cast<size_t>(i))->activeSelf()) shown.push_back(i);
        EXPECT_EQ(shown, c.shown) << "ispage " << c.ispage << " number " << c.number;
        // Closing hides the object that holds the pages, not the pages one by one.
        pages->sulkesivu();
        EXPECT_FALSE(pages->object().activeSelf());
    }
}

}  // namespace
