// The coin offer, the reward pop-up, the promotional panel and the expert
// switch with the manual gear button it keeps or removes.
#include <gtest/gtest.h>

#include "platform/backend.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "progress/coin_effect.hpp"
#include "progress/coin_offer.hpp"
#include "progress/small_rewards.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fd {
namespace {

// The garage's pieces around the offer: the offer panel, the coin shop,
// the expert switch and a gear button, each where the scene puts it.
struct GarageBits : ::testing::Test {
    fdtest::SceneFixture fx;
    int loads = 0;

    // Sets up the garage through a builder that the fixture keeps: it runs once here and again
    // whenever the code under test starts the scene over. The panels are then made afresh, so
    // pointers taken before a restart must not be used after it.
    void build() {
        fx.rt.setBrowserEnabled(false);
        fx.load([this](Scene& s) {
            // Counts runs of the builder: 1 after build(), 2 once something has loaded the garage
            // again.
            ++loads;
            Object& canvas = uiCanvas(s);
            uiObject(s, canvas, "coinoffers", {0, 0}, {600, 400}).add<CoinOffer>();
            // The shop starts parked at x 9990, out of view, so a later x of 0 shows that it was
            // brought in.
            uiObject(s, canvas, "shopmenu", {9990, 0}, {600, 400});
            uiObject(s, canvas, "gearbutton", {-500, -100}, {120, 80}).add<UiButton>();
            Object& box = uiObject(s, canvas, "Toggle", {0, 0}, {40, 40});
            box.add<UiToggle>();
            box.add<ExpertMode>();
        });
        fx.frames(1);
    }
    // Asks the current scene at each call and sees inactive objects too, so null means the object
    // is gone and not just hidden.
    Object* find(const char* name) const { return fx.rt.scene()->findIncludingInactive(name); }
    CoinOffer& offer() const { return *find("coinoffers")->get<CoinOffer>(); }
};

TEST_F(GarageBits, TheOfferTakesExactlyItsPriceAndStartsTheGarageAgain) {
    struct Case {
        int coins;
        int after;
        int loadsAfter;
        bool marked;
    };
    // The price is 10000: exactly that leaves 0, one coin less buys nothing and keeps 9999, and
    // 25000 leaves 15000.
    for (const Case c : {Case{10000, 0, 2, true}, Case{9999, 9999, 1, false}, Case{25000, 15000, 2, true}}) {
        SCOPED_TRACE(c.coins);
        // One fixture serves all the rows, so the store and the count are cleared for each.
        // Otherwise the mark of 5 from the first purchase would still be there in the refused one.
        fx.store->deleteAll();
        loads = 0;
        keys::coins.set(*fx.store, c.coins);
        build();
        offer().invoke("buygas");
        fx.frames(1);
        EXPECT_EQ(keys::coins.get(*fx.store), c.after);
        EXPECT_EQ(loads, c.loadsAfter);
        EXPECT_EQ(keys::coinPurchaseMark.get(*fx.store), c.marked ? 5 : 0);
    }
}

TEST_F(GarageBits, CloseAndTheCoinShopMoveThePanels) {
    build();
    offer().invoke("openshop");
    EXPECT_EQ(find("coinoffers")->localPosition().x, 9990);
    EXPECT_EQ(find("shopmenu")->localPosition().x, 0);
    EXPECT_EQ(find("shopmenu")->localPosition().y, -20);
    // Back to the origin first. openshop already left the panel at x 9990, so without this the x
    // check after close would prove nothing.
    find("coinoffers")->setLocalPosition({0, 0, 0});
    offer().invoke("close");
    EXPECT_EQ(find("coinoffers")->localPosition().x, 9990);
    EXPECT_EQ(find("coinoffers")->localPosition().y, 9990);
}

TEST_F(GarageBits, ExpertModeKeepsTheGearButtonOnlyForMopedsWithManualGears) {
    struct Case {
        int expert;
        int moped;
        bool kept;
    };
    // Expert mode with moped 5 is the one row that keeps the button. Mopeds 23, 25 and 0 lose it
    // even with expert mode on, and with it off moped 5 loses it as well.
    for (const Case c : {Case{1, 5, true}, Case{1, 23, false}, Case{1, 25, false}, Case{1, 0, false},
                         Case{0, 5, false}, Case{0, 23, false}, Case{0, 0, false}}) {
        SCOPED_TRACE("expert " + std::to_string(c.expert) + ", moped " + std::to_string(c.moped));
        // Each row is checked twice, on the bare rule and then on the built scene, so the two
        // cannot drift apart.
        EXPECT_EQ(keepsGearButton(c.expert, c.moped), c.kept);
        fx.store->deleteAll();
        // Both keys are written before build(), so the scene starts with them in place.
        keys::expertMode.set(*fx.store, c.expert);
        keys::lastMoped.set(*fx.store, c.moped);
        build();
        fx.frames(1);
        EXPECT_EQ(find("gearbutton") != nullptr, c.kept);
        EXPECT_EQ(find("Toggle")->get<UiToggle>()->isOn(), c.expert == 1);
    }
}

TEST_F(GarageBits, TheSwitchSavesOnlyOnceReady) {
    build();
    ExpertMode& expert = *find("Toggle")->get<ExpertMode>();
    // Turns the toggle on without its change callback, so the explicit click() calls are what is
    // being tested.
    find("Toggle")->get<UiToggle>()->setOnWithoutNotify(true);
    expert.click();
    fx.frames(1);
    // Asks whether the key was written at all; a saved 0 would fail here too.
    EXPECT_FALSE(keys::expertMode.present(*fx.store));
    EXPECT_EQ(loads, 1);
    // Opens the gate by hand. The same click now saves the toggle's state as 1 and loads the
    // garage a second time.
    find("Toggle")->get<ExpertMode>()->ready = 1;
    find("Toggle")->get<ExpertMode>()->click();
    fx.frames(1);
    EXPECT_EQ(keys::expertMode.get(*fx.store), 1);
    EXPECT_EQ(loads, 2);
}

TEST(CoinEffect, GoesAfterFiftyOneStepsWithTheDefaultLifetime) {
    fdtest::SceneFixture fx;
    fx.load([](Scene& s) { s.create("coineffect").add<CoinEffect>(); });
    // Fifty frames of 0.02 s come to 1.00 s and leave the effect in place; the next one, at 1.02
    // s, takes it away.
    for (int step = 1; step <= 50; ++step) fx.frames(1, 0.02f);
    EXPECT_NE(fx.rt.scene()->find("coineffect"), nullptr) << "50 steps: not yet past its lifetime";
    fx.frames(1, 0.02f);
    EXPECT_EQ(fx.rt.scene()->find("coineffect"), nullptr);
}

TEST(RewardPopup, ItsClickReportsTheEventAndTheLinkOpensTheStorePage) {
    fdtest::SceneFixture fx;
    // With the browser off an address is still noted in openedUrls(), which the checks below read.
    fx.rt.setBrowserEnabled(false);
    std::vector<std::string> lines;
    auto old = setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    fx.load([](Scene& s) {
        s.create("reward").add<RewardPopup>();
        // This one is closed with killme instead of click, so a count of exactly one event line
        // also shows that killme reports nothing.
        s.create("quiet").add<RewardPopup>();
        s.create("ridermainos").add<PromoPanel>().address = "https://example.test/store";
    });
    fx.frames(1);
    fx.rt.scene()->find("reward")->sendMessage("click");
    fx.rt.scene()->find("quiet")->sendMessage("killme");
    fx.rt.scene()->find("ridermainos")->sendMessage("openaddress");
    fx.frames(1);
    // The sink writes into the local vector, so the old one goes back before the first ASSERT,
    // which could leave the test early.
    setLogSink(old);
    EXPECT_EQ(fx.rt.scene()->find("reward"), nullptr);
    EXPECT_EQ(fx.rt.scene()->find("quiet"), nullptr);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "analytics event: avaatriplan"), 1);
    ASSERT_EQ(fx.rt.openedUrls().size(), 1u);
    EXPECT_EQ(fx.rt.openedUrls()[0], "https://example.test/store");
    ASSERT_NE(fx.rt.scene()->find("ridermainos"), nullptr) << "the panel stays until closed";
    fx.rt.scene()->find("ridermainos")->sendMessage("closee");
    fx.frames(1);
    EXPECT_EQ(fx.rt.scene()->find("ridermainos"), nullptr);
}

// With the game's analytics there, the reward's event goes to it, with its
// name as its one parameter and an empty value.
TEST(RewardPopupAnalytics, TheEventGoesToTheGamesAnalytics) {
    // Keeps what it is given for the checks. It is declared before the fixture and so outlives it,
    // as the runtime holds a pointer to it.
    struct Recorder : Analytics {
        std::vector<std::pair<std::string, std::vector<std::pair<std::string, EventValue>>>> got;
        void record(std::string name, std::vector<std::pair<std::string, EventValue>> params) override {
            got.emplace_back(std::move(name), std::move(params));
        }
    } analytics;
    fdtest::SceneFixture fx;
    fx.rt.setService<Analytics>(&analytics);
    fx.load([](Scene& s) { s.create("reward").add<RewardPopup>(); });
    fx.frames(1);
    fx.rt.scene()->find("reward")->sendMessage("click");
    ASSERT_EQ(analytics.got.size(), 1u);
    EXPECT_EQ(analytics.got[0].first, "avaatriplan");
    ASSERT_EQ(analytics.got[0].second.size(), 1u);
    EXPECT_EQ(analytics.got[0].second[0].first, "avaatriplan");
    // std::get throws if the value holds another type, so this checks for a string as well as for
    // its being empty.
    EXPECT_EQ(std::get<std::string>(analytics.got[0].second[0].second), "");
}

}  // namespace
}  // namespace fd
