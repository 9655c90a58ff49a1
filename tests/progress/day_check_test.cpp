// The garage's day check: the first start, a new day with its panel, the
// same day number in another month, and the back key.
#include <gtest/gtest.h>

#include "engine/controls.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "progress/daily_bonus.hpp"
#include "progress/day_check.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fd {
namespace {

// A garage with the coin counter, the day check and a panel template that
// marks where it was put.
struct DayScene : ::testing::Test {
    // Holds one store for the whole test, so calling startOn() again acts as a later start of the
    // game on the same save.
    fdtest::SceneFixture fx;

    void SetUp() override {
        // The template's own position (55, 66) and the canvas's offset (3, 4) are both nonzero, so
        // a local position of 0, 0 shows that the day check placed the panel itself.
        fx.rt.registerTemplate("promo", [](Scene& s) -> Object& {
            Object& p = s.create("promo");
            p.add<UiRect>(400, 300);
            p.setLocalPosition({55, 66, 0});
            return p;
        });
    }
    // The date is set before the scene loads, so the day check already sees it when the frame
    // runs.
    void startOn(int year, int month, int day) {
        fx.rt.setDate({year, month, day});
        fx.load([](Scene& s) {
            Object& canvas = uiCanvas(s);
            canvas.setPosition({3, 4, 0});
            // A text no balance could produce, so a test can tell whether the counter was
            // rewritten.
            uiLabel(s, canvas, "coins", {0, 0}, {200, 40}, "scene text");
            s.create("dailybonus").add<DailyBonus>().ridermainos = "promo";
        });
        fx.frames(1);
    }
    // Counts only direct children of the canvas; a panel created but attached elsewhere would not
    // be found.
    int panels() const {
        int n = 0;
        for (Object* o : fx.rt.scene()->find("Canvas")->children()) n += o->name() == "promo";
        return n;
    }
    const std::string& counter() const { return fx.rt.scene()->find("coins")->get<UiText>()->text; }
};

TEST_F(DayScene, TheFirstStartWritesTheDayAndNothingElse) {
    startOn(2026, 3, 5);
    // One key in the store means that neither the day count nor the cleared counters were written,
    // not even as 0.
    ASSERT_EQ(fx.store->size(), 1u);
    EXPECT_EQ(keys::lastDay.get(*fx.store), "5");
    EXPECT_EQ(panels(), 0);
    EXPECT_EQ(counter(), "scene text");
}

// Day 4 is saved and the start is on the 5th, so the count goes from 3 to 4 and both daily
// counters return to 0.
TEST_F(DayScene, TheNextDayCountsClearsTheDayAndShowsThePanelOnce) {
    keys::lastDay.set(*fx.store, "4");
    keys::daysPlayed.set(*fx.store, 3);
    keys::dailyWheelieRecord.set(*fx.store, 55.5f);
    keys::doubleCoinsWatched.set(*fx.store, 2);
    keys::coins.set(*fx.store, 12345);
    startOn(2026, 3, 5);
    EXPECT_EQ(keys::daysPlayed.get(*fx.store), 4);
    EXPECT_EQ(keys::dailyWheelieRecord.get(*fx.store), 0.0f);
    EXPECT_EQ(keys::doubleCoinsWatched.get(*fx.store), 0);
    EXPECT_EQ(keys::lastDay.get(*fx.store), "5");
    EXPECT_EQ(keys::promoPanelShown.get(*fx.store), 1);
    ASSERT_EQ(panels(), 1);
    EXPECT_EQ(fx.rt.scene()->find("promo")->localPosition().x, 0);
    EXPECT_EQ(fx.rt.scene()->find("promo")->localPosition().y, 0);
    EXPECT_EQ(counter(), "12 345") << "the counter shows the balance";

    // The day after: counted again, no second panel.
    startOn(2026, 3, 6);
    EXPECT_EQ(keys::daysPlayed.get(*fx.store), 5);
    EXPECT_EQ(panels(), 0);
}

// Only the day of the month is saved, so "5" from February matches 5 March. The record is set
// between the two starts and must survive the second.
TEST_F(DayScene, TheSameDayNumberAMonthLaterIsNotANewDay) {
    startOn(2026, 2, 5);
    keys::dailyWheelieRecord.set(*fx.store, 80.0f);
    startOn(2026, 3, 5);
    EXPECT_FALSE(keys::daysPlayed.present(*fx.store));
    EXPECT_EQ(keys::dailyWheelieRecord.get(*fx.store), 80.0f);
    EXPECT_FALSE(keys::promoPanelShown.present(*fx.store));
    EXPECT_EQ(panels(), 0);
}

TEST_F(DayScene, TheBackKeyQuits) {
    startOn(2026, 3, 5);
    EXPECT_FALSE(fx.rt.quitting());
    // The press takes effect in the next frame, so one has to run before quitting() is read.
    fx.rt.controls().pressBack();
    fx.frames(1);
    EXPECT_TRUE(fx.rt.quitting());
}

// Going from 31 to 1 shows that any different number is a new day, not just a larger one. With no
// count saved, daysPlayed starts from 0 and becomes 1.
TEST(DayCheck, ANewDayIsOneBatchOfItsKeys) {
    auto store = Store::memory();
    keys::lastDay.set(*store, "31");
    keys::promoPanelShown.set(*store, 1);
    const DayCheckOutcome out = checkDay(*store, 1);
    EXPECT_TRUE(out.newDay);
    EXPECT_FALSE(out.showPromo) << "shown before";
    EXPECT_EQ(out.daysPlayed, 1);
    EXPECT_EQ(keys::lastDay.get(*store), "1");
}

}  // namespace
}  // namespace fd
