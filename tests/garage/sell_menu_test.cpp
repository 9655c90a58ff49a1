// Selling the moped in use, the older selection's unlock panel and the
// garage decoration that shows one of two groups.
#include <gtest/gtest.h>

#include "content/sell_menu.hpp"
#include "garage/catalogue_entry.hpp"
#include "garage/moped_figures.hpp"
#include "garage/sell_menu.hpp"
#include "garage/sell_showcase.hpp"
#include "garage/sell_unlock_panel.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/sale.hpp"
#include "state/numbers.hpp"
#include "tests/garage/parts_menu_fixture.hpp"

namespace {

// The fixture builds its buttons from this list and the tests check the same list, so a name
// changed here must still be one that the sale and the unlock switch off and on.
constexpr const char* kMopedButtons[] = {"opensellmenu", "gotoplay", "openpartsmenu", "openpaintmenu",
                                         "openupgradesmenu"};

// The garage pieces a sale and an unlock touch: the sell window as the game
// builds it, the coin counter and coin shop, the five buttons that need a
// moped, the garage copy "mopo1" with its entry, the unlock panel, the
// older preview "mopo33" and stand-ins for the sound bank and the older
// parts menu that note what they hear.
struct Selling : ::testing::Test {
    fdtest::SceneFixture fx;
    fdtest::HeardOperations* sounds = nullptr;
    fdtest::HeardOperations* olderParts = nullptr;
    fd::MopedUnlockPanel* panel = nullptr;

    // Saves the coins and the moped in use before the scene is built, so whatever reads them at
    // start sees the case's values. The price reaches the scene through the catalogue entry alone,
    // so it has no effect when withMoped is false. A test may call this repeatedly; the object
    // pointers above are then set again for the new scene.
    void open(int price, int coins, bool withMoped = true) {
        fx.store->setInt("coins", coins);
        fx.store->setInt("mopoinuse", withMoped ? 3 : 0);
        fx.load([&](fd::Scene& s) {
            fd::Object& canvas = fd::uiCanvas(s);
            fd::uiLabel(s, canvas, "coins", {}, {100, 20}, "");
            // An x of 9990 is the parked place of a closed window. The unlock test takes x 0 as
            // the sign that the coin shop was opened.
            fd::uiObject(s, canvas, "shopmenu", {9990, 0}, {10, 10});
            for (const char* n : kMopedButtons) fd::uiButton(s, canvas, n, {}, {10, 10}, "", nullptr, "");
            // Starts switched off so that the unlock test can tell which path switches it on: the
            // free selection does, a purchase does not.
            fd::uiButton(s, canvas, "dailyeventbutton", {}, {10, 10}, "", nullptr, "").get<fd::UiButton>()->interactable =
                false;
            fd::buildSellMenu(s, canvas);
            sounds = &s.create("sound1").add<fdtest::HeardOperations>();
            olderParts = &s.create("savepartsbutton").add<fdtest::HeardOperations>();
            panel = &s.create("selectglobalmopo").add<fd::MopedUnlockPanel>();
            if (withMoped) {
                fd::CatalogueEntry e;
                // Must match the 3 saved as "mopoinuse" above, so that the copy in the garage and
                // the save speak of the same moped.
                e.mopo = 3;
                e.namee = "Pikku Porro";
                e.prize = price;
                s.create("mopo1").add<fd::MopedFigures>(e);
            }
            s.create("mopo33").add<fd::MopedFigures>();
        });
        // Gives the new components one frame to start before a test touches them.
        fx.frames(1);
    }
    fd::Scene& scene() { return *fx.rt.scene(); }
    fd::Object* find(const char* n) { return scene().find(n); }
    bool usable(const char* n) { return find(n)->get<fd::UiButton>()->interactable; }
    std::string text(const char* n) { return find(n)->get<fd::UiText>()->text; }
    void press(const char* n) { find(n)->get<fd::UiButton>()->onClick(); }
};

// An odd price loses its half coin: 99999 / 2 is 49999.5 and gives 49999, and a price of 1 gives
// nothing. A negative price gives 0, not a negative offer that would take coins away.
TEST(SaleOffer, HalfThePriceRoundedDown) {
    const int cases[][2] = {{100000, 50000}, {99999, 49999}, {1, 0}, {0, 0}, {-10, 0}};
    for (const auto& c : cases) EXPECT_EQ(fd::saleOffer(c[0]), c[1]) << "price " << c[0];
}

TEST_F(Selling, OfferAndSaleOfTheMopedInUse) {
    struct Case {
        int price, offer;
    } cases[] = {{100000, 50000}, {99999, 49999}};
    for (const auto& c : cases) {
        SCOPED_TRACE("price " + std::to_string(c.price));
        open(c.price, 1000);
        EXPECT_FALSE(usable("sellnowbutton")) << "no offer yet";
        fd::openSellMenu(scene());
        EXPECT_EQ(find("sellmenu")->localPosition().x, 0);
        EXPECT_TRUE(usable("sellnowbutton"));
        EXPECT_EQ(text("sellprizeinfo"), "Sell your\nPikku Porro\nfor " + std::to_string(c.offer) + "?");
        // For the price 100000 this pays 50000 on top of the 1000 saved, so the store and the
        // counter both have to show 51000.
        press("sellnowbutton");
        EXPECT_EQ(fx.store->getInt("coins"), 1000 + c.offer);
        EXPECT_EQ(fx.store->getInt("mopoinuse"), 0);
        EXPECT_EQ(text("coins"), fd::coinText(1000 + c.offer));
        for (const char* n : kMopedButtons) EXPECT_FALSE(usable(n)) << n;
        const fd::Vec3 away = find("sellmenu")->localPosition();
        EXPECT_EQ(away.x, 9990);
        EXPECT_EQ(away.y, 150);
        // The garage copy is looked for after a frame has passed, which leaves room for a removal
        // that is carried out at the frame's end.
        fx.frames(1);
        EXPECT_EQ(find("mopo1"), nullptr) << "the garage copy is gone";
        // A second press has nothing left to sell.
        press("sellnowbutton");
        EXPECT_EQ(fx.store->getInt("coins"), 1000 + c.offer);
    }
}

TEST_F(Selling, NoMopedInUseMakesNoOffer) {
    open(0, 500, false);
    fd::openSellMenu(scene());
    EXPECT_FALSE(usable("sellnowbutton"));
    EXPECT_EQ(text("sellprizeinfo"), "");
    // Calls the sale directly, past the disabled button, so that the method itself has to refuse
    // when no moped is in use.
    find("sellmenu")->get<fd::SellMenu>()->sellbike();
    EXPECT_EQ(fx.store->getInt("coins"), 500);
}

TEST_F(Selling, TheBalanceStaysWithinWhatTheSaveKeeps) {
    // The offer is 50000, but only 3647 coins fit below the largest 32-bit int. The plain sum,
    // 2147530000, would overflow, so the balance has to stop at 2147483647.
    open(100000, 2147480000);
    fd::openSellMenu(scene());
    press("sellnowbutton");
    EXPECT_EQ(fx.store->getInt("coins"), 2147483647);
}

TEST_F(Selling, UnlockPanelChargesOrSendsToTheCoinShop) {
    struct Case {
        int coins, unlocked;
        bool bought;
        int coinsAfter;
    } cases[] = {
        {5000, 0, true, 0},      // exactly the price
        {4999, 0, false, 4999},  // short by one: the coin shop, nothing saved
        {100, 1, false, 100},    // unlocked in the scene: selects free
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coins) + " unlocked " + std::to_string(c.unlocked));
        // Without this the "unlocked5" saved by the first case would still be there in the later
        // ones, which expect 0.
        fx.store->deleteAll();
        fx.store->setInt("paidmoped", 2);
        open(100000, c.coins);
        // Switched off by hand, because a usable button afterwards must be the panel's doing and
        // not left from the way the scene was built.
        for (const char* n : kMopedButtons) find(n)->get<fd::UiButton>()->interactable = false;
        panel->mopo = 5;
        panel->unlocked = c.unlocked;
        panel->click();
        // Paying and already being unlocked both end in a selection; they differ in what is
        // charged, saved and heard, which the checks below keep apart.
        const bool selects = c.bought || c.unlocked == 1;
        EXPECT_EQ(fx.store->getInt("coins"), c.coinsAfter);
        EXPECT_EQ(fx.store->getInt("unlocked5"), c.bought ? 1 : 0);
        EXPECT_EQ(fx.store->getInt("paidmoped"), c.bought ? 3 : 2);
        EXPECT_EQ(fx.store->getInt("mopo"), selects ? 5 : 0);
        // The coin shop and the panel move in opposite senses: a selection leaves the shop parked
        // and sends the panel away, while a refusal brings the shop to 0 and leaves the panel in
        // place.
        EXPECT_EQ(find("shopmenu")->localPosition().x, selects ? 9990 : 0);
        EXPECT_EQ(find("selectglobalmopo")->position().x, selects ? 9990 : 0);
        for (const char* n : kMopedButtons) EXPECT_EQ(usable(n), selects) << n;
        EXPECT_EQ(usable("dailyeventbutton"), c.unlocked == 1);
        EXPECT_EQ(sounds->heardOf("soitaosto"), c.bought);
        EXPECT_EQ(olderParts->heardOf("loadpartss"), c.bought);
        if (c.bought) {
            EXPECT_EQ(panel->paidpart, 3);
            EXPECT_EQ(text("coins"), "0");
        }
    }
}

TEST(Showcase, ShowsOneOfTheTwoGroups) {
    int seen[2] = {};
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        fdtest::SceneFixture fx;
        // Seeded before the scene loads, so the pick made at start draws from this seed and a
        // failing seed can be repeated.
        fx.rt.random().reseed(seed);
        fd::Object* groups[2] = {};
        fx.load([&](fd::Scene& s) {
            fd::Object& deco = s.create("showmopot");
            for (int i = 0; i < 2; ++i) {
                groups[i] = &s.create("group" + std::to_string(i), &deco);
                groups[i]->hide();
            }
            // A third child that must not take part. If the pick ranged over it too, some seed
            // could show neither group and the count below would be 0.
            s.create("spare", &deco).hide();
            deco.add<fd::ShowcasePick>();
        });
        fx.frames(1);
        const int shown = groups[0]->activeSelf() + groups[1]->activeSelf();
        ASSERT_EQ(shown, 1) << "seed " << seed;
        ++seen[groups[1]->activeSelf() ? 1 : 0];
    }
    // One group per seed would also hold for a pick that never varies, so both groups must turn up
    // within the twenty seeds.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

}  // namespace
