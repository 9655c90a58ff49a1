// The older per-moped parts menu: stage prices per moped, the preview on
// "mopo33", the save that pays once per stage, the unlocking of the paid
// rows and the delayed load of the stored stages.
#include <gtest/gtest.h>

#include <vector>

#include "garage/moped_figures.hpp"
#include "garage/older_part_button.hpp"
#include "garage/older_parts_menu.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/shown_moped.hpp"
#include "tests/engine/scene_fixture.hpp"
#include "tests/garage/parts_menu_fixture.hpp"

namespace {

using fdtest::sameEntries;

// Categories as the stage buttons number them.
enum { kRims = 0, kExhaust = 1, kBrake = 2, kSuspension = 3, kTurbo = 4, kNitro = 5 };

// The older menu as the garage had it: "partsmenu" with a row of five stage
// buttons per category (row child 0 the caption, 1..5 the stages, 2..5
// locked), the save button with its total, the preview moped with its
// mounts, and the showroom naming the moped on show.
struct OlderMenu : ::testing::Test {
    fdtest::SceneFixture fx;
    fd::OlderPartsMenu* menu = nullptr;
    fd::MopedFigures* preview = nullptr;
    fd::ShownMoped* shown = nullptr;
    fdtest::HeardOperations* sounds = nullptr;

    void SetUp() override {
        fx.load([this](fd::Scene& s) {
            fd::Object& canvas = fd::uiCanvas(s);
            fd::Object& parts = fd::uiObject(s, canvas, "partsmenu", {}, {10, 10});
            for (int row = 0; row < 6; ++row) {
                fd::Object& r = s.create("row" + std::to_string(row), &parts);
                s.create("caption", &r);
                for (int k = 1; k <= 5; ++k) {
                    fd::Object& b = s.create("olderstage" + std::to_string(row) + std::to_string(k), &r);
                    b.add<fd::UiButton>().interactable = k == 1;
                    auto& sel = b.add<fd::OlderPartButton>();
                    sel.number = k;
                    // Row r holds the category whose row it is.
                    static const int kCategoryOfRow[6] = {kRims, kExhaust, kBrake, kSuspension, kTurbo, kNitro};
                    // Despite its name this field carries the category number 0 to 5, which
                    // decides both the price field and the mount a stage acts on.
                    sel.isexhaust = kCategoryOfRow[row];
                }
            }
            fd::Object& save = fd::uiObject(s, canvas, "savepartsbutton", {}, {10, 10});
            menu = &save.add<fd::OlderPartsMenu>();
            s.create("caption", &save).add<fd::UiText>("Save");
            // total() reads child 1 of the button, so the total has to be created after the
            // caption.
            s.create("total", &save).add<fd::UiText>("");
            fd::uiObject(s, canvas, "shopmenu", {9990, 0}, {10, 10});
            sounds = &s.create("sound1").add<fdtest::HeardOperations>();
            shown = &s.create("renderplace").add<fd::ShownMoped>();
            // The number of the moped on show is the prefix of the store keys, so with 3 the rims
            // are saved under 3rim and 3rimpaid3.
            shown->mopo = 3;
            fd::Object& mopo33 = s.create("mopo33");
            preview = &mopo33.add<fd::MopedFigures>();
            for (const char* bar : {"scalespeed", "scaleacc", "scalewheelie", "scalegrip", "scaledura"}) {
                auto& sl = fd::uiObject(s, canvas, bar, {}, {10, 10}).add<fd::UiSlider>();
                sl.maxValue = 1000;
            }
            mount(s, mopo33, "putkenpaikka1", 5);
            // One child more than the front wheel: child 0 is no rim variant, so rim stage n is
            // child n here but child n - 1 on WheelFront1.
            mount(s, mopo33, "WheelBack1", 6).setPosition({0, 0.3f, -0.5f});
            mount(s, mopo33, "WheelFront1", 5);
            fd::Object& chassis = mount(s, mopo33, "chassisparent", 5);
            // Each of the first two chassis variants has its own axle mark at a different x, so
            // the x of the rear wheel tells which variant it was moved to.
            s.create("takarenkaanpaikka", chassis.child(0)).setPosition({-0.8f, 0, 0});
            s.create("takarenkaanpaikka", chassis.child(1)).setPosition({-0.9f, 0, 0});
            mount(s, mopo33, "iskarinpaikka", 5);
            // Two variants for five turbo stages: stage 1 shows child 0, while stages 2 and 3 show
            // child 1 in the tests below.
            mount(s, mopo33, "turbonpaikka", 2);
            mount(s, mopo33, "nitronpaikka", 5);
        });
    }
    static fd::Object& mount(fd::Scene& s, fd::Object& parent, const char* name, int variants) {
        fd::Object& m = s.create(name, &parent);
        // New variants are all shown, so a mount that still lists its full count has not been
        // touched yet.
        for (int i = 0; i < variants; ++i) s.create(std::string(name) + "v" + std::to_string(i), &m);
        return m;
    }
    fd::Object& object(const std::string& name) { return *fx.rt.scene()->findIncludingInactive(name); }
    fd::OlderPartButton& stage(int row, int k) {
        return *object("olderstage" + std::to_string(row) + std::to_string(k)).get<fd::OlderPartButton>();
    }
    bool usable(int row, int k) {
        return object("olderstage" + std::to_string(row) + std::to_string(k)).get<fd::UiButton>()->interactable;
    }
    std::string total() { return object("savepartsbutton").child(1)->get<fd::UiText>()->text; }
    // The children of a mount that are shown.
    std::vector<int> shownOf(const char* mountName) {
        std::vector<int> out;
        fd::Object& m = object(mountName);
        for (size_t i = 0; i < m.childCount(); ++i)
            if (m.child(i)->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST_F(OlderMenu, UnpaidStagesTwoToFiveCostFiveThousandTimesTheMopedPlusOne) {
    struct Case {
        int moped, row, number;
        bool paid;
        int price;
    } cases[] = {
        {3, 1, 2, false, 20000}, {3, 1, 5, false, 20000}, {3, 1, 1, false, 0},
        {3, 1, 3, true, 0},      {0, 0, 4, false, 5000},  {12, 4, 2, false, 65000},
    };
    for (const auto& c : cases) {
        shown->mopo = c.moped;
        fd::OlderPartButton& b = stage(c.row, c.number);
        // The key reads like 3exhaustpaid2; the last branch may say turbo because the table uses
        // only the rows 0, 1 and 4.
        fx.store->setInt(std::to_string(c.moped) + (c.row == 0 ? "rim" : c.row == 1 ? "exhaust" : "turbo") + "paid" +
                             std::to_string(c.number),
                         c.paid ? 1 : 0);
        b.select();
        // Each category has its own price field: prize for exhaust, prize2 for rims and prize5 for
        // turbo. Moped 12 with turbo 2 gives 5000 x 13 = 65000 in prize5.
        const int price = c.row == 0 ? menu->prize2 : c.row == 1 ? menu->prize : menu->prize5;
        EXPECT_EQ(price, c.price) << "moped " << c.moped << " row " << c.row << " stage " << c.number;
        EXPECT_EQ(total(), std::to_string(menu->total()));
        // The prices of the categories add up in the total, so the one just set is cleared before
        // the next case picks another row.
        menu->clearprizes();
    }
    EXPECT_TRUE(sounds->heardOf("soitaalennus"));
}

TEST_F(OlderMenu, ChoosingPreviewsTheStageAndFillsThePreviewFigures) {
    stage(0, 2).select();  // rims 2
    EXPECT_EQ(shownOf("WheelBack1"), (std::vector<int>{0, 2}));  // child 0 is not a rim variant
    EXPECT_EQ(shownOf("WheelFront1"), (std::vector<int>{1}));
    EXPECT_EQ(preview->boughtrim, 2);
    stage(4, 3).select();  // turbo 3: the bigger turbo
    EXPECT_EQ(shownOf("turbonpaikka"), (std::vector<int>{1}));
    EXPECT_EQ(preview->boughtturbo, 3);
    // Going back to stage 1 replaces the choice of stage 3, which is why the formula check at the
    // end counts turbo 1.
    stage(4, 1).select();
    EXPECT_EQ(shownOf("turbonpaikka"), (std::vector<int>{0}));
    stage(1, 4).select();  // exhaust 4 goes into the motor figure
    EXPECT_EQ(shownOf("putkenpaikka1"), (std::vector<int>{3}));
    EXPECT_EQ(preview->boughtmotor, 4);
    stage(2, 2).select();  // brake 2: chassis variant 1, the rear wheel to its axle
    EXPECT_EQ(shownOf("chassisparent"), (std::vector<int>{1}));
    EXPECT_EQ(preview->boughtchasis, 2);
    EXPECT_FLOAT_EQ(object("WheelBack1").position().x, -0.9f);
    stage(3, 5).select();  // suspension has no figure
    EXPECT_EQ(shownOf("iskarinpaikka"), (std::vector<int>{4}));
    EXPECT_EQ(menu->suspension, 5);
    // The older formula ran on the preview: motor 4, turbo 1.
    EXPECT_EQ(preview->totalspeed, 107);  // (60 + 5 x 5 - 10) x 1.3 x 1.1 = 107.25
}

TEST_F(OlderMenu, SavingPaysOnceAndUnlocksTheRowUpToThePaidStage) {
    fx.store->setInt("coins", 25000);
    stage(0, 3).select();  // rims 3 on moped 3: 20000
    ASSERT_EQ(total(), "20000");
    // Takes 20000 of the 25000 coins, stores the stage and its paid mark for moped 3, and empties
    // the choice, so that a second call would have nothing to pay.
    menu->savepartsnow();
    EXPECT_EQ(fx.store->getInt("coins"), 5000);
    EXPECT_EQ(fx.store->getInt("3rim"), 3);
    EXPECT_EQ(fx.store->getInt("3rimpaid3"), 1);
    EXPECT_EQ(fx.store->getInt("mopo"), 3);
    EXPECT_EQ(total(), "");
    EXPECT_EQ(menu->total(), 0);
    EXPECT_TRUE(sounds->heardOf("soitaosto"));
    EXPECT_TRUE(usable(0, 2));
    EXPECT_TRUE(usable(0, 3));
    // A paid stage also opens the one after it: paid 3 makes 2, 3 and 4 usable and leaves 5
    // locked.
    EXPECT_TRUE(usable(0, 4));
    EXPECT_FALSE(usable(0, 5));
    EXPECT_FALSE(usable(1, 2)) << "another row stays locked";
    // Stage 3 is paid now: choosing it again costs nothing.
    stage(0, 3).select();
    EXPECT_EQ(menu->prize2, 0);
}

TEST_F(OlderMenu, UnlockingByTheHighestPaidStage) {
    struct Case {
        // The highest paid stage counts by itself: 5 alone opens the row though 2 to 4 are unpaid,
        // and 0 stands for nothing paid.
        int paid;
        std::vector<bool> usable;  // stages 2..5
    } cases[] = {
        {2, {true, true, false, false}}, {3, {true, true, true, false}}, {4, {true, true, true, true}},
        {5, {true, true, true, true}},   {0, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        for (int k = 2; k <= 5; ++k) {
            // Locked again by hand for each case. The last case follows one that opened the whole
            // row, and expects all four locked.
            object("olderstage5" + std::to_string(k)).get<fd::UiButton>()->interactable = false;
            fx.store->setInt("3nitropaid" + std::to_string(k), k == c.paid ? 1 : 0);
        }
        menu->mopo = 3;
        menu->avaalukot();
        for (int k = 2; k <= 5; ++k)
            EXPECT_EQ(usable(5, k), c.usable[static_cast<size_t>(k - 2)]) << "paid " << c.paid << " stage " << k;
    }
}

TEST_F(OlderMenu, ShortOfCoinsOpensTheCoinShopAndKeepsEverything) {
    fx.store->setInt("coins", 19999);
    stage(1, 2).select();
    // Taken after the choice, so that whatever choosing itself writes does not count as a change
    // made by the save.
    const auto before = fx.store->all();
    menu->savepartsnow();
    EXPECT_TRUE(sameEntries(fx.store->all(), before));
    // The coin shop waits at x 9990 and is opened by moving it to 0.
    EXPECT_EQ(object("shopmenu").localPosition().x, 0);
    EXPECT_EQ(menu->prize, 20000) << "the choice stands";
}

TEST_F(OlderMenu, NoMopedOnShowPaysNothing) {
    // More than enough coins, so the missing moped is the only thing that can stop the purchase.
    fx.store->setInt("coins", 50000);
    stage(1, 2).select();
    // Removed only after the choice, so the menu already holds a price of 20000 when the save
    // finds nothing on show.
    fx.rt.scene()->remove(&object("renderplace"));
    fx.rt.scene()->flushRemovals();
    const auto before = fx.store->all();
    menu->savepartsnow();
    EXPECT_TRUE(sameEntries(fx.store->all(), before));
}

TEST_F(OlderMenu, LoadShowsTheStoredStagesAfterAMoment) {
    fx.store->setInt("3exhaust", 0);  // a 0 shows as stage 1
    fx.store->setInt("3rim", 4);
    fx.store->setInt("3brake", 2);
    fx.store->setInt("3turbo", 2);
    fx.store->setInt("3nitro", 5);
    // The suspension has none: its mount stays as it is.
    menu->prize = 123;
    menu->loadpartss();
    EXPECT_EQ(shownOf("WheelFront1").size(), 5u) << "nothing before 0.15 s";
    // The frames run at 60 a second, so 12 of them go past the 0.15 s wait.
    fx.frames(12);  // 0.2 s
    EXPECT_EQ(shownOf("putkenpaikka1"), (std::vector<int>{0}));
    EXPECT_EQ(shownOf("WheelFront1"), (std::vector<int>{3}));
    EXPECT_EQ(shownOf("chassisparent"), (std::vector<int>{1}));
    EXPECT_EQ(shownOf("turbonpaikka"), (std::vector<int>{1}));
    EXPECT_EQ(shownOf("nitronpaikka"), (std::vector<int>{4}));
    EXPECT_EQ(shownOf("iskarinpaikka").size(), 5u);
    EXPECT_EQ(menu->rim, 4);
    EXPECT_EQ(menu->prize, 0);
    // Brake 2 is chassis variant 1, and loading moves the rear wheel to that variant's axle just
    // as choosing does.
    EXPECT_FLOAT_EQ(object("WheelBack1").position().x, -0.9f);
    // clear goes back to the first variants.
    menu->clear();
    // A cleared menu shows 0, while the total is left empty after a save.
    EXPECT_EQ(total(), "0");
    EXPECT_EQ(shownOf("chassisparent"), (std::vector<int>{0}));
    EXPECT_FLOAT_EQ(object("WheelBack1").position().x, -0.8f);
}

}  // namespace
