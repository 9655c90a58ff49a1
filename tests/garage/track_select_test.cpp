// The track buttons, the drift and lava level selectors, the race button
// of the chosen ride and the pause object, as the challenge list window
// builds them.
#include <gtest/gtest.h>

#include <string>

#include "content/level_window.hpp"
#include "garage/challenge_list.hpp"
#include "garage/time_freeze.hpp"
#include "garage/track_select.hpp"
#include "garage/track_select_levels.hpp"
#include "garage/track_select_start.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

using fd::Object;
namespace keys = fd::keys;

struct TrackChoice : ::testing::Test {
    fdtest::SceneFixture fx;
    bool withRider = false;  // a rider "Player" sitting on a moped, as in the ride scene

    fd::Scene& load() {
        fx.rt.registerScene(fd::scenes::kRide, "ride", [](fd::Scene& s) { s.create("ride"); });
        fx.load([this](fd::Scene& s) {
            Object& canvas = fd::uiCanvas(s);
            fd::buildLevelWindow(s, canvas, fd::uiObject(s, canvas, "levelwindow", {0, 0}, {560, 430}));
            if (withRider) s.create("Player", &s.create("moped"));
        });
        fx.frames(1);
        // The buttons and selectors start once the list is shown.
        fd::openLevelPage(*fx.rt.scene(), 1);
        fx.frames(1);
        return *fx.rt.scene();
    }
    Object* find(const std::string& name) { return fx.rt.scene()->find(name); }
    std::string text(const std::string& name) {
        Object* o = find(name);
        auto* t = o ? o->get<fd::UiText>() : nullptr;
        // A marker for a missing object or text keeps it apart from a text that is there but
        // empty, which the purchase test expects of "tracknote3".
        return t ? t->text : "<none>";
    }
    // As the runner sends: a scene load asked for waits for the frame's end.
    void send(const std::string& name, const char* op) {
        fx.rt.setInputPhase(true);
        find(name)->sendMessage(op);
        fx.rt.setInputPhase(false);
        fx.frames(1);
    }
    // Searches hidden objects as well, because the step buttons it is asked about may be hidden at
    // that moment. The name must exist, since the result is used without a check.
    bool active(const std::string& name) { return fx.rt.scene()->findIncludingInactive(name)->activeSelf(); }
};

TEST_F(TrackChoice, BuyingATrackTakesItsPriceAndReloadsTheGarage) {
    struct Case {
        int coins;
        bool bought;
    };
    // The price is 10000: one coin less is refused, the exact sum leaves 0, and 25000 leaves
    // 15000.
    for (const Case c : {Case{9999, false}, Case{10000, true}, Case{25000, true}}) {
        SCOPED_TRACE(c.coins);
        fx.store->deleteAll();
        keys::coins.set(*fx.store, c.coins);
        // A code other than the bought track's 3, so that a refusal can be seen to leave the
        // choice alone.
        keys::worldCode.set(*fx.store, 40);
        load();
        // Counted after the fixture's own load, so the difference below holds just the loads
        // caused by the click.
        const int loads = fx.rt.sceneLoads();
        send("trackbutton3", "click");
        EXPECT_EQ(keys::coins.get(*fx.store), c.bought ? c.coins - 10000 : c.coins);
        EXPECT_EQ(keys::worldCode.get(*fx.store), c.bought ? 3 : 40);
        EXPECT_EQ(keys::trackBought(3).get(*fx.store), c.bought ? 1 : 0);
        EXPECT_EQ(fx.rt.sceneLoads(), loads + (c.bought ? 1 : 0));
        EXPECT_EQ(fx.rt.scene()->index(), fd::scenes::kGarage);
        // A purchase has rebuilt the garage by now, so the page is opened again before its
        // captions are read.
        fd::openLevelPage(*fx.rt.scene(), 1);
        fx.frames(1);
        if (c.bought) {
            EXPECT_EQ(text("trackcaption3"), "Select") << "the reloaded garage shows it bought";
            EXPECT_EQ(find("trackprice3")->localPosition().x, 9999);
            EXPECT_EQ(text("tracknote3"), "");
        } else {
            EXPECT_EQ(text("trackcaption3"), "Buy");
        }
    }
}

TEST_F(TrackChoice, ABoughtTrackOrTheRandomOneIsSelectedAndLeavesTheRideForTheGarage) {
    struct Case {
        const char* button;
        int track;
        bool rider;
        int doubleCoins, doubleCoinsAfter;
    };
    // Without a rider a count above 8 comes down to 8, from 12 as from 10. With a rider the count
    // stays as it was: 9 remains 9, although it is above 8 too. Track 0, the random one, has no
    // bought flag saved and is selected all the same.
    const Case cases[] = {
        {"trackbutton2", 2, false, 12, 8}, {"trackbutton2", 2, true, 9, 9},
        {"trackbutton0", 0, false, 10, 8}, {"trackbutton0", 0, true, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.rider ? " with rider" : ""));
        fx.store->deleteAll();
        keys::coins.set(*fx.store, 500);
        keys::trackBought(2).set(*fx.store, 1);
        keys::doubleCoinsWatched.set(*fx.store, c.doubleCoins);
        withRider = c.rider;
        load();
        const int loads = fx.rt.sceneLoads();
        send(c.button, "click");
        EXPECT_EQ(keys::worldCode.get(*fx.store), c.track);
        EXPECT_EQ(keys::coins.get(*fx.store), 500);
        // Selecting in the garage just saves the code. With a rider in the scene it also loads a
        // scene, which is how the player gets from the ride back to the garage.
        EXPECT_EQ(fx.rt.sceneLoads(), loads + (c.rider ? 1 : 0));
        EXPECT_EQ(keys::doubleCoinsWatched.get(*fx.store), c.doubleCoinsAfter);
    }
}

TEST_F(TrackChoice, LevelSelectorsStepBetweenOneAndTheHighestLevel) {
    struct Case {
        const char* selector;
        const char* textName;
        int worldCode, savedMax;
        int wonCode;  // a won challenge, 0 for none
        const char* shown;
        bool minus, plus;
    };
    // A code inside the selector's own range gives the level: 305 is drift level 5 and 299 is lava
    // level 149. Any other code in the table, such as 7 for drift, falls back to the highest level
    // reached, here 10. Lava code 100 gives level 0, from which plus leads up to the default
    // highest level of 1.
    const Case cases[] = {
        {"selectdriftlevel", "trackdriftleveltext", 0, 0, 0, "Level 1 /35", false, false},
        {"selectdriftlevel", "trackdriftleveltext", 305, 10, 0, "Level 5 /35", true, true},
        {"selectdriftlevel", "trackdriftleveltext", 7, 10, 0, "Level 10 /35", true, false},
        {"selectdriftlevel", "trackdriftleveltext", 0, 0, 303, "Level 4 /35", true, false},  // a win reaches the next
        {"selectlavalevel", "tracklavaleveltext", 100, 0, 0, "Level 0 /149", false, true},
        {"selectlavalevel", "tracklavaleveltext", 299, 0, 0, "Level 149 /149", true, false},
        {"selectlavalevel", "tracklavaleveltext", 0, 0, 0, "Level 1 /149", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selector) + " " + c.shown);
        fx.store->deleteAll();
        keys::worldCode.set(*fx.store, c.worldCode);
        const bool drift = std::string(c.selector) == "selectdriftlevel";
        // A zero leaves the key unsaved instead of writing 0, so these rows test what a selector
        // does when no highest level was ever stored.
        if (c.savedMax) (drift ? keys::maxDriftLevel : keys::maxLavaLevel).set(*fx.store, c.savedMax);
        if (c.wonCode) keys::challengeWon(c.wonCode).set(*fx.store, 1);
        load();
        EXPECT_EQ(text(c.textName), c.shown);
        Object& sel = *find(c.selector);
        // The selector's first two children are its minus and plus buttons, in that order; the
        // check relies on it.
        EXPECT_EQ(sel.child(0)->activeSelf(), c.minus);
        EXPECT_EQ(sel.child(1)->activeSelf(), c.plus);
    }
    // Looks at the store as the last row left it, where the lava level was not saved beforehand.
    EXPECT_EQ(keys::maxLavaLevel.get(*fx.store), 1) << "a missing highest level is saved as 1";
}

TEST_F(TrackChoice, DriftSelectorStepsAndChoosesItsWorldCode) {
    keys::maxDriftLevel.set(*fx.store, 3);
    // Code 302 starts the selector at level 2, one step below the highest level saved above.
    keys::worldCode.set(*fx.store, 302);
    load();
    send("selectdriftlevel", "pluslevel");
    EXPECT_EQ(text("trackdriftleveltext"), "Level 3 /35");
    EXPECT_FALSE(active("driftplus"));
    send("selectdriftlevel", "pluslevel");
    EXPECT_EQ(text("trackdriftleveltext"), "Level 3 /35") << "no further than the highest level";
    // Two steps lead from 3 to 1; the other two must do nothing.
    for (int i = 0; i < 4; ++i) send("selectdriftlevel", "minuslevel");
    EXPECT_EQ(text("trackdriftleveltext"), "Level 1 /35");
    EXPECT_FALSE(active("driftminus"));
    EXPECT_TRUE(active("driftplus"));
    // The lava selector has no saved level and stands at 1, giving 100 + 1. Choosing it first
    // moves the code out of the drift range, so the 301 that follows can come only from the drift
    // selector's click.
    send("selectlavalevel", "click");
    EXPECT_EQ(keys::worldCode.get(*fx.store), 101);
    send("selectdriftlevel", "click");
    EXPECT_EQ(keys::worldCode.get(*fx.store), 301);
    EXPECT_EQ(text("chosenridetext"), "Next ride: Challenge 301, 1 MILE");
    EXPECT_EQ(fx.rt.scene()->index(), fd::scenes::kGarage) << "in the garage a choice only saves the code";
}

TEST_F(TrackChoice, RaceButtonRidesTheSavedCodeWithoutWear) {
    keys::worldCode.set(*fx.store, 3);
    // Full condition before the ride, so wear charged by the button would show as a lower number.
    keys::partCondition(6).set(*fx.store, 100);
    load();
    EXPECT_EQ(text("chosenridetext"), "Next ride: Challenge 3, 1/8 MILE, stadium");
    send("startcompeti", "pressnow");
    EXPECT_EQ(fx.rt.scene()->index(), fd::scenes::kRide);
    EXPECT_EQ(keys::worldCode.get(*fx.store), 3);
    EXPECT_EQ(keys::partCondition(6).get(*fx.store), 100);
}

// Low codes such as 1 name a place as well as a distance, while 105 is still called a challenge
// but gives the distance alone.
TEST(RideDescription, NamesWhatEachWorldCodeRides) {
    EXPECT_EQ(fd::describeRide(0), "Random track, 1/8 MILE");
    EXPECT_EQ(fd::describeRide(1), "Challenge 1, 1/8 MILE, city alley");
    EXPECT_EQ(fd::describeRide(105), "Challenge 105, 1/4 MILE");
    EXPECT_EQ(fd::describeRide(999), "Free race, 1 MILE");
    EXPECT_EQ(fd::describeRide(1001), "Highway ride");
}

TEST_F(TrackChoice, APauseObjectStopsTimeWhenCreated) {
    fd::Scene& s = load();
    EXPECT_EQ(fx.rt.time().timeScale, 1);
    s.create("pauseoverlay").add<fd::TimeFreeze>();
    // Read with no frame in between, so time has to stop as the component is added and not at a
    // later start or update.
    EXPECT_EQ(fx.rt.time().timeScale, 0);
}

}  // namespace
