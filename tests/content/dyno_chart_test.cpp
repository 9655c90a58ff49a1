// The dyno chart of the upgrades view: it takes the figures' place, draws a
// curve per gear of the moped in use, follows the tune sliders, compares an
// upgrade's next level when one is pointed at or chosen, and writes nothing
// to the store.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/dyno_chart.hpp"
#include "content/mopeds/moped_templates.hpp"
#include "content/parts_menu.hpp"
#include "garage/upgrade_button.hpp"
#include "ride/bike_setting.hpp"
#include "tests/garage/parts_menu_fixture.hpp"

namespace {

using fdtest::PartsMenuFixture;
using fdtest::sameEntries;

constexpr fd::Vec3 kFiguresPlace{-380, -30, 0};

std::vector<float> pulls(const fd::DynoRun& run) {
    std::vector<float> all;
    for (const fd::DynoCurve& c : run.curves)
        for (const fd::DynoPoint& p : c.points) all.push_back(p.pull);
    return all;
}

// The keys whose entries differ between two dumps of the store.
std::set<std::string> changedKeys(const std::vector<fd::Store::Entry>& a, const std::vector<fd::Store::Entry>& b) {
    auto find = [](const std::vector<fd::Store::Entry>& in, const std::string& key) -> const fd::Store::Entry* {
        for (const auto& e : in)
            if (e.key == key) return &e;
        return nullptr;
    };
    std::set<std::string> changed;
    for (const auto* side : {&a, &b})
        for (const auto& e : *side) {
            const fd::Store::Entry* x = find(a, e.key);
            const fd::Store::Entry* y = find(b, e.key);
            if (!x || !y || !sameEntries({*x}, {*y})) changed.insert(e.key);
        }
    return changed;
}

fd::DynoChart& chartOf(PartsMenuFixture& fx) { return *fx.object(fd::DynoChart::kPanel).get<fd::DynoChart>(); }

// The upgrades view of moped `moped` opened, and its chart brought up.
fd::DynoChart& openChart(PartsMenuFixture& fx, int moped, int coins) {
    fx.open(moped, coins);
    fd::openUpgradesView(fx.scene());
    fx.click("dynobutton");
    fx.frames(1);
    return chartOf(fx);
}

TEST(DynoChart, TakesTheFiguresPlaceWithACurvePerGearAndGivesItBack) {
    for (int moped : {1, 4, 12, 25}) {
        SCOPED_TRACE(testing::Message() << "moped " << moped);
        fd::BikeDefinition d;
        ASSERT_TRUE(fd::mopedBikeDefinition(moped, d));
        const size_t gears = d.setting.gears.size() - 1;
        PartsMenuFixture fx;
        const fd::DynoChart& chart = openChart(fx, moped, 0);
        EXPECT_EQ(fx.object(fd::DynoChart::kPanel).localPosition(), kFiguresPlace);
        EXPECT_EQ(fx.object("figurespanel").localPosition().x, 9990);
        ASSERT_EQ(chart.shownRun().curves.size(), gears);
        const fd::UiPlot& plot = *fx.object("dynoplot").get<fd::UiPlot>();
        EXPECT_GT(plot.series.size(), gears);
        for (const fd::UiPlot::Series& s : plot.series)
            for (const fd::Vec2& p : s.points) {
                EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << p.x << ", " << p.y;
            }
        for (size_t g = 1; g <= 6; ++g)
            EXPECT_EQ(fx.text("dynogear" + std::to_string(g)).empty(), g > gears) << "gear " << g;
        fx.click("figuresbutton");
        EXPECT_EQ(fx.object("figurespanel").localPosition(), kFiguresPlace);
        const fd::Object& parked = *fx.scene().findIncludingInactive(fd::DynoChart::kPanel);
        EXPECT_EQ(parked.localPosition().x, 9990);
        EXPECT_FALSE(parked.activeSelf());
    }
}

// A weak moped's top gears drag (their power is below the gear's share):
// the axis reaches below zero and every line stays inside the plot, with
// a tick at zero.
TEST(DynoChart, AWeakMopedsDraggingGearsStayInsideThePlot) {
    PartsMenuFixture fx;
    fx.open(4, 0);
    fx.figures->acc = 8;
    fx.figures->lataamopontunet();
    fd::openUpgradesView(fx.scene());
    fx.click("dynobutton");
    fx.frames(1);
    const fd::DynoChart& chart = chartOf(fx);
    ASSERT_LT(chart.shownRun().leastPull, 0);
    for (const fd::UiPlot::Series& s : fx.object("dynoplot").get<fd::UiPlot>()->series)
        for (const fd::Vec2& p : s.points) EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << p.x << ", " << p.y;
    bool zero = false;
    for (int i = 0; i <= fd::DynoChart::kYTicks; ++i) zero = zero || fx.text("dynoytick" + std::to_string(i)) == "0";
    EXPECT_TRUE(zero);
}

// The solid curves move with the slider at once; the dashed ones keep the
// tune the window opened with, also once the moved tune is saved.
TEST(DynoChart, FollowsTheSliderAgainstTheTuneTheWindowOpenedWith) {
    PartsMenuFixture fx;
    fd::DynoChart& chart = openChart(fx, 4, 0);
    const std::vector<float> opened = pulls(chart.shownRun());
    EXPECT_EQ(pulls(chart.comparedRun()), opened);
    struct Case {
        int slider;
        float value;
        bool stronger;  // slider 1 raises the acceleration figure, slider 2 lowers it
    } cases[] = {{1, 1.3f, true}, {1, 0.7f, false}, {2, 1.4f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Slider" << c.slider << " at " << c.value);
        fx.object("Slider" + std::to_string(c.slider)).get<fd::UiSlider>()->setValue(c.value);
        fx.frames(1);
        EXPECT_EQ(pulls(chart.comparedRun()), opened);
        EXPECT_EQ(chart.shownRun().mostPull > chart.comparedRun().mostPull, c.stronger);
        EXPECT_NE(pulls(chart.shownRun()), opened);
        fx.frames(40);  // the tune is saved
        EXPECT_EQ(pulls(chart.comparedRun()), opened);
        fx.object("Slider" + std::to_string(c.slider)).get<fd::UiSlider>()->setValue(1);
        fx.frames(40);
    }
    EXPECT_EQ(fx.text("dynocaption"), "Solid: the tune now, dashed: as the window opened.");
}

// A finger on an upgrade's button, or its press, compares the moped with
// the moped after that upgrade's next level. The levels are not among the
// drive's inputs, so both pull the same; a moved slider ends the
// comparison. Only the purchase's own keys change in the store.
TEST(DynoChart, AnUpgradePointedAtOrChosenIsComparedAtItsNextLevel) {
    const char* names[4] = {"Motor", "Rpm", "Suspension", "Turbo"};
    for (int u = 0; u < 4; ++u) {
        SCOPED_TRACE(names[u]);
        PartsMenuFixture fx;
        fd::DynoChart& chart = openChart(fx, 4, 20000);
        fd::Object& card = fx.object("upgradebutton" + std::to_string(u));
        const std::vector<fd::Store::Entry> before = fx.saved();

        card.get<fd::UiButton>()->pointerDown();
        fx.frames(1);
        card.get<fd::UiButton>()->pointerUp();
        EXPECT_EQ(chart.pointedUpgrade(), u);
        EXPECT_EQ(fx.text("dynocaption"),
                  std::string("Solid: after ") + names[u] + " level 2, dashed: now. The levels leave the pull as it is.");
        EXPECT_TRUE(sameEntries(fx.saved(), before)) << "pointing writes nothing";

        fx.click("upgradebutton" + std::to_string(u));
        fx.frames(1);
        EXPECT_EQ(card.get<fd::UpgradeButton>()->level, 2);
        EXPECT_EQ(chart.pointedUpgrade(), u);
        EXPECT_NE(fx.text("dynocaption").find(std::string(names[u]) + " level 3"), std::string::npos);
        EXPECT_EQ(pulls(chart.shownRun()), pulls(chart.comparedRun()));
        const std::string n = "mopo4" + std::string(u == 0 ? "motor" : u == 1 ? "rpm" : u == 2 ? "suspension" : "turbo");
        EXPECT_EQ(changedKeys(before, fx.saved()), (std::set<std::string>{n, n + "paid", "paidpart", "coins"}));

        fx.object("Slider1").get<fd::UiSlider>()->setValue(1.2f);
        fx.frames(1);
        EXPECT_EQ(chart.pointedUpgrade(), -1);
    }
}

// A press at the top level only brings the coin shop; the chart still
// turns to that upgrade.
TEST(DynoChart, AtTheTopLevelTheChartSaysSo) {
    PartsMenuFixture fx;
    fx.store->setInt("mopo4turbo", 10);
    fx.store->setInt("mopo4turbopaid", 10);
    fd::DynoChart& chart = openChart(fx, 4, 0);
    fx.click("upgradebutton3");
    fx.frames(1);
    EXPECT_TRUE(fx.inView("shopmenu"));
    EXPECT_EQ(chart.pointedUpgrade(), 3);
    EXPECT_EQ(fx.text("dynocaption"), "Turbo is at its top level. The levels leave the pull as it is.");
}

}  // namespace
