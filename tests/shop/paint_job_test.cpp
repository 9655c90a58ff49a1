// The paint job and the older colour shop as rules: prices, where the four
// paint numbers are saved, and purchases that write all or nothing.
#include <gtest/gtest.h>

#include "platform/store.hpp"
#include "shop/paint_job.hpp"
#include "state/save_keys.hpp"

namespace {

using fd::PaintArea;

// Saves through buyPaintJob and reads back through the single keys, then writes slot keys and
// reads through paintInSlot, so both directions must use the same mapping from area to key.
TEST(PaintJob, AreasSaveUnderTheirOwnKeys) {
    // Body 1, chassis 2, rim 1 3, rim 2 4: the keys are not in area order.
    struct Case {
        PaintArea area;
        const char* label;
        int key;
    } const cases[] = {{PaintArea::Body, "body", 1},
                       {PaintArea::Rim1, "rim1", 3},
                       {PaintArea::Rim2, "rim", 4},
                       {PaintArea::Chassis, "chassis", 2}};
    auto st = fd::Store::memory();
    fd::PaintNumbers p;
    int n = 5;
    // Body gets 5, rim 1 6, rim 2 7 and chassis 8. Saved by area order instead of by key, the
    // chassis number would land under key 4 and not key 2.
    for (const Case& c : cases) p[c.area] = n++;
    int coins = 0;
    fd::keys::coins.set(*st, 1000);
    // A price of 0 saves the paint without touching the question of coins. The rest of the test
    // reads what this call saved, hence the assertion that stops on failure.
    ASSERT_EQ(fd::buyPaintJob(*st, p, 0, coins), fd::PaintPurchase::Bought);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_STREQ(fd::paintAreaLabel(c.area), c.label);
        EXPECT_EQ(fd::paintKeyNumber(c.area), c.key);
        EXPECT_EQ(fd::keys::usedColor(c.key).get(*st), p[c.area]);
        // Slot 6 gets 41, 43, 44 and 42 in the order of the cases, all different from the paint in
        // use, so reading the wrong set shows as well.
        fd::keys::colorInSlot(c.key, 6).set(*st, 40 + c.key);
        EXPECT_EQ(fd::paintInSlot(*st, 6)[c.area], 40 + c.key);
    }
    EXPECT_EQ(fd::paintInUse(*st), p);
}

TEST(PaintJob, PriceAndPurchase) {
    struct Case {
        const char* name;
        int moped, coins;
        fd::PaintPurchase outcome;
        int coinsAfter;
    } const cases[] = {
        {"moped 4 costs 2000: 1999 coins buy nothing", 4, 1999, fd::PaintPurchase::ShortOfCoins, 1999},
        {"moped 4 with 2000 coins", 4, 2000, fd::PaintPurchase::Bought, 0},
        {"moped 7 costs 3500", 7, 10000, fd::PaintPurchase::Bought, 6500},
        {"moped 1 costs 500", 1, 500, fd::PaintPurchase::Bought, 0},
        {"moped 31 costs 15500", 31, 15499, fd::PaintPurchase::ShortOfCoins, 15499},
    };
    // The price is 500 times the moped number: 4 gives 2000 and 31 gives 15500. Having exactly the
    // price is enough, and one coin less buys nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto st = fd::Store::memory();
        fd::keys::coins.set(*st, c.coins);
        for (int k = 1; k <= 4; ++k) fd::keys::usedColor(k).set(*st, 9);
        fd::PaintNumbers p;
        p[PaintArea::Body] = 17;  // only the body changed: the price is charged once all the same
        p[PaintArea::Rim1] = p[PaintArea::Rim2] = p[PaintArea::Chassis] = 9;
        int after = 0;
        EXPECT_EQ(fd::buyPaintJob(*st, p, fd::paintJobPrice(c.moped), after), c.outcome);
        // The last argument receives the coins left, and on a refusal that is the unchanged
        // amount, so it must match the store in both outcomes.
        EXPECT_EQ(after, c.coinsAfter);
        EXPECT_EQ(fd::keys::coins.get(*st), c.coinsAfter);
        EXPECT_EQ(fd::keys::usedColor(1).get(*st), c.outcome == fd::PaintPurchase::Bought ? 17 : 9);
    }
}

TEST(OlderColourShop, PricesByMopedAndColour) {
    struct Case {
        int moped, colour, price;
    } const cases[] = {
        {1, 1, 5000},   {5, 6, 5000},   {5, 7, 10000},  {5, 8, 15000},  {5, 9, 20000},  {5, 10, 30000},
        {5, 11, 40000}, {6, 3, 10000},  {7, 9, 40000},  {9, 11, 60000}, {10, 6, 20000}, {10, 7, 40000},
        {10, 8, 50000}, {12, 9, 60000}, {31, 10, 80000}, {31, 11, 100000},
        // 12 picks no colour: the area's price stays as it was (here 777).
        {7, 12, 777}, {7, 13, 777}, {7, 0, 777},
    };
    // The price depends on moped and colour together: colour 9 costs 20000 on moped 5, 40000 on
    // moped 7 and 60000 on moped 12. Colours 0, 12 and 13 hand back the third argument.
    for (const Case& c : cases)
        EXPECT_EQ(fd::olderColourPrice(c.moped, c.colour, 777), c.price) << "moped " << c.moped << " colour " << c.colour;
}

TEST(OlderColourShop, BuyingSavesTheThreeColoursAndTheMoped) {
    auto st = fd::Store::memory();
    fd::keys::coins.set(*st, 49999);
    // The order is moped, body, rim, chassis, as the reads below confirm.
    const fd::OlderColours c{7, 9, 3, 0};
    EXPECT_FALSE(fd::buyOlderColours(*st, c, 50000)) << "short of coins";
    // Nothing was written for moped 7 yet, so its body colour still reads 0 after the refusal.
    EXPECT_EQ(fd::keys::olderBodyColor(7).get(*st), 0);
    EXPECT_EQ(fd::keys::coins.get(*st), 49999);
    fd::keys::coins.set(*st, 60000);
    EXPECT_TRUE(fd::buyOlderColours(*st, c, 50000));
    EXPECT_EQ(fd::keys::coins.get(*st), 10000);
    // These colours are saved per moped number, so they are read back for moped 7 and not for
    // whichever moped is in use.
    const fd::OlderColours saved = fd::olderColoursOf(*st, 7);
    EXPECT_EQ(saved.body, 9);
    EXPECT_EQ(saved.rim, 3);
    EXPECT_EQ(saved.chassis, 0);
    EXPECT_EQ(fd::keys::lastMoped.get(*st), 7);
}

}  // namespace
