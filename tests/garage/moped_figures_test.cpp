/*
 * Runs the moped figures component in small hand-built scenes and checks what it leaves in the
 * store, on the texts and on the sliders. The first tests put part stages and tune values in the
 * store, call the load and compare the five figures, which reach the store under the arvo keys and
 * the screen as coloured texts. The shop test reads the sale texts. The last group covers the
 * older preview, where stages and amounts are set on the component itself and the five bars show
 * the result.
 */
#include <gtest/gtest.h>

#include "garage/catalogue_entry.hpp"
#include "garage/moped_figures.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "tests/engine/scene_fixture.hpp"
#include "tests/garage/parts_menu_fixture.hpp"

namespace {

constexpr fd::Color kRed{1, 0, 0, 1}, kYellow{1, 1, 0, 1}, kGreen{0, 1, 0, 1};

bool same(const fd::Color& a, const fd::Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The upgrades view: three tune sliders, five figure texts and the entry.
struct Figures : ::testing::Test {
    fdtest::SceneFixture fx;
    fd::MopedFigures* entry = nullptr;
    void SetUp() override {
        fx.load([this](fd::Scene& s) {
            fd::Object& canvas = fd::uiCanvas(s);
            for (const char* n : {"Slider1", "Slider2", "Slider3"}) {
                auto& sl = fd::uiObject(s, canvas, n, {}, {100, 20}).add<fd::UiSlider>();
                sl.minValue = 0.5f;
                sl.maxValue = 1.5f;
            }
            // Numbered from 1, as the tests name them: 1 is speed, 3 wheelie, 4 grip and 5
            // durability.
            for (int i = 1; i <= 5; ++i)
                fd::uiObject(s, canvas, "mopodynotext" + std::to_string(i), {}, {100, 20}).add<fd::UiText>();
            entry = &s.create("mopo1").add<fd::MopedFigures>();
        });
    }
    std::string text(int i) { return fx.rt.scene()->find("mopodynotext" + std::to_string(i))->get<fd::UiText>()->text; }
    fd::Color color(int i) { return fx.rt.scene()->find("mopodynotext" + std::to_string(i))->get<fd::UiText>()->color; }
};

TEST_F(Figures, SlotsAndSlidersGiveTheRideFigures) {
    // The last two cases differ only in the third slider. Speed is 70 x 1.2 = 84 and 70 x 0.8 =
    // 56, while grip climbs from 29 to 100 and durability from 39 to 100 as the slider goes down.
    struct Case {
        int motor, turbo, tyre, chassis;
        // A slider value of 0 in the table means that its key is left unsaved, not that 0 is
        // stored.
        float s1, s2, s3;
        int speed, acc, wheelie, grip, dura;
        fd::Color wheelieColor, gripColor, duraColor;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 60, 50, 50, 100, 100, kYellow, kGreen, kGreen},  // missing sliders count as 1
        {2, 1, 1, 1, 1.1f, 1, 1, 80, 63, 60, 75, 80, kYellow, kGreen, kGreen},
        {0, 2, 0, 0, 1, 1, 1.2f, 84, 67, 100, 29, 39, kRed, kRed, kYellow},
        {0, 2, 0, 0, 1, 1, 0.8f, 56, 45, 72, 100, 100, kRed, kGreen, kGreen},
    };
    for (const auto& c : cases) {
        fd::Store& st = *fx.store;
        // Empties the store so that no slider key or figure of the case before can carry over into
        // this one.
        st.deleteAll();
        st.setInt("partinuse6", c.motor);
        st.setInt("partinuse1", c.turbo);
        st.setInt("partinuse2", c.tyre);
        st.setInt("partinuse5", c.chassis);
        if (c.s1 != 0) st.setFloat("slider1", c.s1);
        if (c.s2 != 0) st.setFloat("slider2", c.s2);
        if (c.s3 != 0) st.setFloat("slider3", c.s3);
        entry->lataamopontunet();
        SCOPED_TRACE(testing::Message() << "motor " << c.motor << " turbo " << c.turbo << " s3 " << c.s3);
        EXPECT_EQ(st.getInt("arvospeed"), c.speed);
        EXPECT_EQ(st.getInt("arvoacc"), c.acc);
        EXPECT_EQ(st.getInt("arvowheelie"), c.wheelie);
        EXPECT_EQ(st.getInt("arvogrip"), c.grip);
        EXPECT_EQ(st.getInt("arvodura"), c.dura);
        EXPECT_EQ(text(1), "Top speed: " + std::to_string(c.speed) + "Km/h");
        EXPECT_EQ(text(3), "Wheelie: " + std::to_string(c.wheelie) + "/100");
        // The scale runs the other way for wheelie: 72 and 100 are red and 50 and 60 yellow, while
        // grip and durability are red or yellow when low (29, 39) and green from 75 up in these
        // cases.
        EXPECT_TRUE(same(color(3), c.wheelieColor));
        EXPECT_TRUE(same(color(4), c.gripColor));
        EXPECT_TRUE(same(color(5), c.duraColor));
    }
}

TEST_F(Figures, HalvesRoundToTheEvenNeighbour) {
    // speed 2.5 x 1 -> 2; acc 3.5 is reached with s1 = 0.5 and acc 7 -> 4.
    entry->speed = 5;
    // Both numbers are needed to pin the rule: rounding halves up would give 3 for 2.5, and
    // cutting the fraction off would give 3 for 3.5. Only 2 and 4 together mean the even
    // neighbour.
    entry->acc = 7;
    fx.store->setFloat("slider1", 0.5f);
    entry->lataamopontunet();
    EXPECT_EQ(fx.store->getInt("arvospeed"), 2);
    EXPECT_EQ(fx.store->getInt("arvoacc"), 4);
}

// The figures and the slider values they come from are saved together, so
// a ride never reads figures of a tune the save does not hold; the timed
// save 0.1 s later writes the same values again.
TEST_F(Figures, SliderChangeSavesFiguresWithTheSliderValues) {
    entry->lataamopontunet();
    fx.rt.scene()->find("Slider1")->get<fd::UiSlider>()->setValue(1.2f);
    // 60 x 1.2 = 72. The call reads the slider and writes both the figure and slider1 at once,
    // before any frame has run.
    entry->paivitamopontunet();
    EXPECT_EQ(fx.store->getInt("arvospeed"), 72);
    EXPECT_FLOAT_EQ(fx.store->getFloat("slider1"), 1.2f);
    // A different value is planted in the key so that the later write can be seen; otherwise 1.2
    // would be there whether or not the timed save ran.
    fx.store->setFloat("slider1", 0.7f);  // the timed save has not run yet
    fx.frames(9);                         // 0.15 s
    EXPECT_FLOAT_EQ(fx.store->getFloat("slider1"), 1.2f);
}

TEST_F(Figures, MissingTextStopsBeforeTheFiguresAreSaved) {
    fx.rt.scene()->remove(fx.rt.scene()->find("mopodynotext4"));
    fx.rt.scene()->flushRemovals();
    entry->lataamopontunet();
    // Speed belongs to text 1, which is still there, so a save made figure by figure would have
    // left this key behind.
    EXPECT_FALSE(fx.store->hasKey("arvospeed"));
}

TEST(ShopTexts, ShopAndStorageDescribeTheModel) {
    fdtest::SceneFixture fx;
    fd::MopedFigures* e = nullptr;
    fx.load([&](fd::Scene& s) {
        fd::Object& canvas = fd::uiCanvas(s);
        // Each text starts as "x" so that one the code leaves alone cannot pass for one it
        // emptied, as in the storage check at the end.
        for (int i = 1; i <= 6; ++i) fd::uiObject(s, canvas, "bikeshoptext" + std::to_string(i), {}, {10, 10}).add<fd::UiText>("x");
        e = &s.create("shopmopo").add<fd::MopedFigures>();
    });
    auto t = [&](int i) { return fx.rt.scene()->find("bikeshoptext" + std::to_string(i))->get<fd::UiText>()->text; };
    e->paivitamyyntitiedot();
    EXPECT_EQ(t(1), "Scooter 50cc");
    EXPECT_EQ(t(2), "Price: ");
    EXPECT_EQ(e->prize, 0);
    EXPECT_EQ(t(3), "Power: 5 Hp");
    EXPECT_EQ(t(4), "Top speed: 60 Km/h");
    EXPECT_EQ(t(5), "Weight: 5 Kg");
    EXPECT_EQ(t(6), "Motor: 49cc");
    e->paivitavarastotiedot();
    EXPECT_EQ(t(2), "");
}

// The older parts menu's preview: five bars, four tune sliders and the
// older formula, on a catalogue entry with the base figures.
struct OlderPreview : ::testing::Test {
    fdtest::SceneFixture fx;
    fd::MopedFigures* entry = nullptr;
    fdtest::HeardOperations* saveParts = nullptr;
    static constexpr const char* kBars[5] = {"scalespeed", "scaleacc", "scalewheelie", "scalegrip", "scaledura"};
    static constexpr const char* kTunes[4] = {"nitroslider", "camshaftslider", "wheelslider", "airslider"};
    void SetUp() override {
        fx.load([this](fd::Scene& s) {
            fd::Object& canvas = fd::uiCanvas(s);
            for (const char* n : kBars) fd::uiObject(s, canvas, n, {}, {100, 20}).add<fd::UiSlider>().maxValue = 500;
            for (const char* n : kTunes) {
                auto& sl = fd::uiObject(s, canvas, n, {}, {100, 20}).add<fd::UiSlider>();
                sl.minValue = 0.5f;
                sl.maxValue = 3;
            }
            for (const char* n : {"gotoplay", "openpartsmenu", "openpaintmenu", "openupgradesmenu", "opensellmenu"})
                fd::uiButton(s, canvas, n, {}, {10, 10}, "", nullptr, "").get<fd::UiButton>()->interactable = false;
            s.create("selectglobalmopo");
            // A recorder takes the place of the real parts menu under its object name; checkstatus
            // is then tested by the message that arrives here.
            saveParts = &s.create("savepartsbutton").add<fdtest::HeardOperations>();
            fd::CatalogueEntry base;
            // The number becomes the prefix of the saved tune keys, as in 7nitroamount.
            base.mopo = 7;
            base.speed = 60;
            base.acc = 50;
            base.wheelie = 50;
            base.grip = 100;
            base.durability = 100;
            entry = &s.create("mopo33").add<fd::MopedFigures>(base);
        });
    }
    float bar(int i) { return fx.rt.scene()->find(kBars[i])->get<fd::UiSlider>()->value(); }
    fd::UiSlider& tune(int i) { return *fx.rt.scene()->find(kTunes[i])->get<fd::UiSlider>(); }
};

TEST_F(OlderPreview, OlderFormulaFromStagesAndTuneAmounts) {
    struct Case {
        // At air 2 the last factor is 1.2 in place of 1.1: 65 x 1.3 x 1.2 = 101.4, which rounds to
        // 101.
        float cam, wheel, air;
        int speed, acc, wheelie, grip, dura;
    } cases[] = {
        // All amounts 1: speed (60 + 15 - 10) x 1.3 x 1.1 = 92.95; wheelie and grip stay.
        {1, 1, 1, 93, 51, 40, 80, 100},
        // Cam 2 lifts wheelie by 2 x 1.2 and cuts durability by 3; wheel 2
        // halves acceleration, 25.5 to the even 26.
        {2, 2, 1, 229, 26, 96, 40, 33},
        // Air 2: speed x 1.2, grip divided by 2 twice.
        {1, 1, 2, 101, 51, 40, 20, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cam " << c.cam << " wheel " << c.wheel << " air " << c.air);
        entry->boughtmotor = 2;
        entry->boughtturbo = 1;
        entry->boughtnitro = 0;
        // The formula takes these two totals as input and writes its result back into them, so
        // they are set again for each case. Left at the 40 of the second case, grip in the third
        // would come to 40 / 2 / 2 = 10 and not 20.
        entry->totalwheelie = 40;
        entry->totalgrip = 80;
        entry->camshaftamount = c.cam;
        entry->wheelamount = c.wheel;
        entry->airamount = c.air;
        entry->calculatepowers2();
        EXPECT_EQ(entry->totalspeed, c.speed);
        EXPECT_EQ(entry->totalacc, c.acc);
        EXPECT_EQ(entry->totalwheelie, c.wheelie);
        EXPECT_EQ(entry->totalgrip, c.grip);
        EXPECT_EQ(entry->totaldurability, c.dura);
        const int figures[5] = {c.speed, c.acc, c.wheelie, c.grip, c.dura};
        for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(bar(i), static_cast<float>(figures[i])) << kBars[i];
    }
    EXPECT_TRUE(fx.store->all().empty()) << "the older formula saves nothing";
}

TEST_F(OlderPreview, TuneAmountsAreSavedPerMopedAndResetToOne) {
    const float values[4] = {1.5f, 2, 0.5f, 2.5f};
    for (int i = 0; i < 4; ++i) tune(i).setValue(values[i]);
    // A total that no formula produced: seeing it on the speed bar shows that savetunes redraws
    // the bar from the total as it stands and does not recalculate it.
    entry->totalspeed = 77;
    entry->savetunes();
    EXPECT_FLOAT_EQ(fx.store->getFloat("7nitroamount"), 1.5f);
    EXPECT_FLOAT_EQ(fx.store->getFloat("7camshaftamount"), 2);
    EXPECT_FLOAT_EQ(fx.store->getFloat("7wheelamount"), 0.5f);
    EXPECT_FLOAT_EQ(fx.store->getFloat("7airamount"), 2.5f);
    EXPECT_FLOAT_EQ(bar(0), 77);
    EXPECT_FLOAT_EQ(entry->camshaftamount, 1) << "nothing reads the amounts back";
    entry->resettunes();
    for (const char* k : {"7nitroamount", "7camshaftamount", "7wheelamount", "7airamount"})
        EXPECT_FLOAT_EQ(fx.store->getFloat(k), 1) << k;
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(tune(i).value(), 1) << kTunes[i];
}

TEST_F(OlderPreview, CheckStatusOpensTheMenusForEveryMoped) {
    entry->checkstatus();
    EXPECT_EQ(entry->unlocked, 1);
    for (const char* n : {"gotoplay", "openpartsmenu", "openpaintmenu", "openupgradesmenu", "opensellmenu"})
        EXPECT_TRUE(fx.rt.scene()->find(n)->get<fd::UiButton>()->interactable) << n;
    EXPECT_EQ(fx.rt.scene()->find("selectglobalmopo")->position().x, 9990);
    EXPECT_TRUE(saveParts->heardOf("loadpartss"));
    EXPECT_FALSE(fx.store->hasKey("unlocked7")) << "the unlock key is not consulted or written";
}

}  // namespace
