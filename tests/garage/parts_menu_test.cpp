// The parts menu: the seven slots' stages, their prices and states, the
// two-press purchase, the repair and the turbo slider rule.
#include <gtest/gtest.h>

#include "shop/part_stages.hpp"
#include "tests/garage/parts_menu_fixture.hpp"

namespace {

using fdtest::PartsMenuFixture;
using fdtest::sameColor;
using fdtest::sameEntries;

// sameColor compares each channel exactly, so these must equal the menu's own colours to the bit.
// The cases below tie green to a condition of 71 and up, yellow to 36 to 70 and red to 35 and
// down; white frames a stage that is not fitted.
constexpr fd::Color kRed{1, 0, 0, 1}, kYellow{1, 1, 0, 1}, kGreen{0, 1, 0, 1}, kWhite{1, 1, 1, 1};

// Each test gets its own fixture. Store values set before fx.open are there when the windows are
// built; open itself then overwrites "mopoinuse" and "coins" with its arguments.
struct PartsMenu : ::testing::Test {
    PartsMenuFixture fx;
};

// The price is base x (moped + 1) x (stage + 1) / 2, with moped and stage counted from 0. Nitro
// stage 2 on moped 2 gives 50 x 3 x 3 / 2 = 225. The halving must come last or be exact: stock
// rims on moped 0 cost 100 x 1 x 1 / 2 = 50.
TEST(PartStagePrices, BaseTimesMopedAndStageHalved) {
    struct Case {
        int slot, moped, stage, price;
    } cases[] = {
        {0, 1, 4, 500},    // exhaust, base 100: 100 x 2 x 5 / 2
        {0, 1, 0, 100},    // its stock stage
        {2, 4, 3, 500},    // tyres, base 50: 50 x 5 x 4 / 2
        {4, 0, 0, 50},     // stock rims of moped 0
        {1, 1, 1, 400},    // turbo, base 200
        {3, 2, 2, 225},    // nitro, base 50
        {5, 3, 4, 1000},   // chassis, base 100
        {6, 12, 4, 6500},  // motor, base 200
        {9, 1, 1, 200},    // a slot number past the table costs as base 100
    };
    for (const auto& c : cases)
        EXPECT_EQ(fd::partStagePrice(c.slot, c.moped, c.stage), c.price)
            << "slot " << c.slot << " moped " << c.moped << " stage " << c.stage;
}

// No "partinuse" value is written, so the test also fixes what a missing one means: stage 0 is
// fitted in each slot. The conditions are written because the stock stage is expected to read
// "100%" and not to offer a repair.
TEST_F(PartsMenu, NewPlayerSeesEveryStockPartFittedAndNew) {
    for (int slot = 0; slot < 7; ++slot) fx.store->setInt("partcondition" + std::to_string(slot), 100);
    fx.open(1, 15000);
    for (int slot = 0; slot < 7; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        fx.category(slot);
        EXPECT_EQ(fx.text("uppivakuva"), slot == 3 ? "No NOS" : "Stock");
        for (int k = 0; k < 5; ++k) {
            // The children of a stage button are addressed by position: 4 is the price, 5 the
            // state text, and 1 and 2 hold the frames whose first child carries the colour.
            // Reordering them in the window breaks these lookups.
            EXPECT_EQ(fx.stageText(k, 4), std::to_string(fd::partStagePrice(slot, 1, k)));
            EXPECT_EQ(fx.stageText(k, 5), k == 0 ? "100%" : "Buy");
            EXPECT_TRUE(sameColor(fx.stageFrame(k, 1), k == 0 ? kGreen : kWhite));
            EXPECT_TRUE(sameColor(fx.stageFrame(k, 2), k == 0 ? kGreen : kWhite));
            EXPECT_EQ(fx.stageButton(k).isused, k == 0 ? 1 : 0);
        }
    }
    // The stock part at 100 % cannot be bought again: the coin shop comes
    // up and nothing is written.
    fx.category(0);
    // The snapshot is taken after the slot is chosen, so only writes made by the purchase attempt
    // can make a difference.
    const auto before = fx.saved();
    // The stock exhaust costs 100 and the balance is 15000, so the refusal comes from the part's
    // perfect condition and not from a lack of coins.
    fx.buyStage(0);
    EXPECT_TRUE(fx.inView("shopmenu"));
    EXPECT_TRUE(sameEntries(fx.saved(), before));
}

TEST_F(PartsMenu, FittedPartStateFollowsItsCondition) {
    // The values sit on both sides of each limit: 71 and 70 part green from yellow, 36 and 35 part
    // yellow from red, and 100 and 99 part the plain figure from the repair offer. A condition
    // below 0 is shown as 0%, though the store keeps the negative number.
    struct Case {
        int condition;
        const char* text;
        fd::Color frame;
    } cases[] = {
        {100, "100%", kGreen},       {99, "Repair\n99%", kGreen},  {71, "Repair\n71%", kGreen},
        {70, "Repair\n70%", kYellow}, {36, "Repair\n36%", kYellow}, {35, "Repair\n35%", kRed},
        {0, "Repair\n0%", kRed},      {-5, "Repair\n0%", kRed},
    };
    fx.store->setInt("partinuse4", 2);
    fx.open(1, 0);
    for (const auto& c : cases) {
        fx.store->setInt("partcondition4", c.condition);
        // The window is already built, so choosing the slot again is what makes its stages read
        // the condition just stored.
        fx.category(4);
        SCOPED_TRACE("condition " + std::to_string(c.condition));
        EXPECT_EQ(fx.stageText(2, 5), c.text);
        EXPECT_TRUE(sameColor(fx.stageFrame(2, 1), c.frame));
        EXPECT_TRUE(sameColor(fx.stageFrame(2, 2), c.frame));
        EXPECT_EQ(fx.stageText(1, 5), "Buy");
        // The condition belongs to the slot's fitted part alone; a stage that is not fitted holds
        // 0 and offers "Buy", whatever was stored.
        EXPECT_EQ(fx.stageButton(1).condition, 0);
    }
}

// The index picks both the label and the picture from the button's lists. Motor entries start at
// 6, the motor's own slot number, and go up to 9 depending on the moped; mopeds 0 and 12 share
// entry 9. Other slots use their slot number as the index.
TEST_F(PartsMenu, MotorStagesShowTheMotorOfTheMopedInUse) {
    struct Case {
        int moped, index;
    } cases[] = {{1, 6}, {3, 6}, {2, 7}, {4, 8}, {5, 8}, {12, 9}, {0, 9}};
    fx.open(1, 0);
    for (const auto& c : cases) {
        fx.store->setInt("mopoinuse", c.moped);
        fx.category(6);
        const fd::StageButton& b = fx.stageButton(3);
        EXPECT_EQ(fx.stageText(3, 3), b.uppitekstit[static_cast<size_t>(c.index)]) << "moped " << c.moped;
        EXPECT_EQ(fx.stage(3).child(0)->get<fd::UiImage>()->sprite, b.uppikuvat[static_cast<size_t>(c.index)]);
    }
    // Other slots show their own label whatever the moped.
    fx.category(2);
    // The loop leaves moped 0 in use, whose motor entry is 9, yet the tyres still take entry 2.
    EXPECT_EQ(fx.stageText(3, 3), fx.stageButton(3).uppitekstit[2]);
}

// Follows one purchase through both steps. Exhaust stage 2 on moped 1 costs 100 x 2 x 3 / 2 = 300,
// so 10000 coins become 9700.
TEST_F(PartsMenu, FirstPressAsksAndTheAnswerBuys) {
    for (int slot = 0; slot < 7; ++slot) fx.store->setInt("partcondition" + std::to_string(slot), 100);
    fx.open(1, 10000);
    fx.category(0);
    const auto before = fx.saved();
    fx.pressStage(2);
    EXPECT_TRUE(fx.inView("confirmbutton"));
    EXPECT_EQ(fx.object("confirmbutton").child(1)->get<fd::UiText>()->text, "Buy Stage 2\n300 coins");
    // isserious marks the stage whose question is open. The first press sets it, and the yes, the
    // no and the closing of the menu each clear it.
    EXPECT_TRUE(fx.stageButton(2).isserious);
    EXPECT_TRUE(sameEntries(fx.saved(), before)) << "the first press writes nothing";

    fx.confirmYes();
    EXPECT_FALSE(fx.inView("confirmbutton"));
    EXPECT_FALSE(fx.stageButton(2).isserious);
    EXPECT_EQ(fx.store->getInt("coins"), 9700);
    EXPECT_EQ(fx.store->getInt("partinuse0"), 2);
    EXPECT_EQ(fx.store->getInt("partcondition0"), 100);
    EXPECT_EQ(fx.text("coins"), "9 700");
    EXPECT_TRUE(fx.sounds->heardOf("soitaosto"));
    EXPECT_TRUE(fx.showroom->heardOf("vaihaosat"));
    EXPECT_TRUE(fx.showroom->heardOf("lataaosienkunnot"));
    // The menu shows the new stage fitted, the old one for sale.
    EXPECT_EQ(fx.stageText(2, 5), "100%");
    EXPECT_EQ(fx.stageText(0, 5), "Buy");
    // The garage moped's figures follow: exhaust stage 2 adds 2 to acceleration.
    EXPECT_EQ(fx.store->getInt("arvoacc"), 52);
    EXPECT_EQ(fx.text("mopodynotext2"), "Acceleration: 52%");
}

TEST_F(PartsMenu, CancelledQuestionBuysNothingAndTheNextPressAsksAgain) {
    fx.open(1, 10000);
    fx.category(1);
    const auto before = fx.saved();
    // Turbo stage 3 costs 200 x 2 x 4 / 2 = 800 and the balance covers it, so it is the answer
    // "no" that keeps the store unchanged.
    fx.pressStage(3);
    fx.click("confirmno");
    EXPECT_FALSE(fx.inView("confirmbutton"));
    EXPECT_FALSE(fx.stageButton(3).isserious);
    // This second question is left unanswered on purpose: closePartsMenu needs an open one to take
    // back.
    fx.pressStage(3);
    EXPECT_TRUE(fx.inView("confirmbutton"));
    EXPECT_TRUE(sameEntries(fx.saved(), before));
    fd::closePartsMenu(fx.scene());
    EXPECT_FALSE(fx.stageButton(3).isserious) << "closing the menu takes the question back";
}

TEST_F(PartsMenu, ShortOfCoinsOpensTheCoinShopAndWritesNothing) {
    // One coin below the price of 100 x 2 x 5 / 2 = 500, which pins the comparison at its edge.
    fx.open(1, 499);
    fx.category(0);
    const auto before = fx.saved();
    fx.buyStage(4);  // 500 coins
    EXPECT_TRUE(fx.inView("shopmenu"));
    EXPECT_EQ(fx.text("shopmessage"), "Not enough coins\nThis costs 500 coins; you have 499.");
    EXPECT_TRUE(sameEntries(fx.saved(), before));
    EXPECT_FALSE(fx.sounds->heardOf("soitaosto"));
}

// Buying the stage that is already fitted is a repair. It costs the full stage price however small
// the damage, so 99 and 40 both cost 100, and it always ends at 100 without changing the stage.
TEST_F(PartsMenu, RepairCostsTheFittedStagesPriceWhileBelowOneHundred) {
    struct Case {
        int moped, slot, stage, condition, coins;
        bool repaired;
        int price;
    } cases[] = {
        {1, 2, 1, 40, 1000, true, 100},    // tyres stage 1: 50 x 2 x 2 / 2
        {1, 2, 1, 99, 1000, true, 100},
        {1, 2, 1, -5, 1000, true, 100},    // a crash took it below 0
        {3, 6, 4, 50, 5000, true, 2000},   // motor stage 4 on moped 3: 200 x 4 x 5 / 2
        {1, 2, 1, 100, 1000, false, 0},    // perfect: nothing to repair
        {3, 6, 4, 50, 1999, false, 0},     // one coin short
    };
    // The window is opened once; each case then writes its own moped, balance and part straight to
    // the store, and choosing the slot brings them into view.
    fx.open(1, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE("moped " + std::to_string(c.moped) + " slot " + std::to_string(c.slot) + " condition " +
                     std::to_string(c.condition));
        fx.store->setInt("mopoinuse", c.moped);
        fx.store->setInt("coins", c.coins);
        fx.store->setInt("partinuse" + std::to_string(c.slot), c.stage);
        fx.store->setInt("partcondition" + std::to_string(c.slot), c.condition);
        // inView only asks whether x is 0, so the coin shop is moved away first. Otherwise the
        // shop left up by the case for a perfect part would satisfy the check in the case that is
        // one coin short.
        fx.object("shopmenu").setLocalPosition({9990, 0, 0});
        fx.category(c.slot);
        const auto before = fx.saved();
        fx.buyStage(c.stage);
        if (c.repaired) {
            EXPECT_EQ(fx.store->getInt("coins"), c.coins - c.price);
            EXPECT_EQ(fx.store->getInt("partcondition" + std::to_string(c.slot)), 100);
            EXPECT_EQ(fx.store->getInt("partinuse" + std::to_string(c.slot)), c.stage);
            EXPECT_EQ(fx.stageText(c.stage, 5), "100%");
        } else {
            EXPECT_TRUE(fx.inView("shopmenu"));
            EXPECT_TRUE(sameEntries(fx.saved(), before));
        }
    }
}

// Stages 0 and 1 lock the slider and put it back to 1, also when a stronger turbo is replaced by a
// weaker one. From stage 2 up the slider is usable and keeps its 1.3.
TEST_F(PartsMenu, TurboOfStageZeroOrOneHoldsTheTurboSliderAtOne) {
    struct Case {
        int fitted, bought;
        bool usable;
        float sliderAfter;
    } cases[] = {
        {2, 0, false, 1.0f}, {0, 1, false, 1.0f}, {0, 2, true, 1.3f}, {2, 4, true, 1.3f}, {1, 3, true, 1.3f},
    };
    for (int slot = 0; slot < 7; ++slot) fx.store->setInt("partcondition" + std::to_string(slot), 100);
    // The five purchases cost 200 + 400 + 600 + 1000 + 800 = 3000 coins together, so the balance
    // lasts through the loop.
    fx.open(1, 100000);
    for (const auto& c : cases) {
        SCOPED_TRACE("fitted " + std::to_string(c.fitted) + " bought " + std::to_string(c.bought));
        fx.store->setInt("partinuse1", c.fitted);
        fx.store->setFloat("slider3", 1.3f);
        auto& slider = *fx.object("Slider3").get<fd::UiSlider>();
        slider.setValueWithoutNotify(1.3f);
        // Starts the slider in the opposite state to the expected one, so the check passes only if
        // the purchase sets it.
        slider.interactable = !c.usable;
        fx.category(1);
        fx.buyStage(c.bought);
        // Without a completed purchase the slider checks would mean nothing, so the test stops
        // here.
        ASSERT_EQ(fx.store->getInt("partinuse1"), c.bought);
        EXPECT_EQ(slider.interactable, c.usable);
        EXPECT_FLOAT_EQ(slider.value(), c.sliderAfter);
        EXPECT_FLOAT_EQ(fx.store->getFloat("slider3"), c.sliderAfter);
        // The value is read again after the delay because a late update still holding 1.3 could
        // overwrite the stored 1.
        fx.frames(30);  // the slider's own update 0.3 s later
        EXPECT_FLOAT_EQ(fx.store->getFloat("slider3"), c.sliderAfter);
    }
}

// No slot is chosen here: opening must select slot 6 by itself. Moped 2 is in use, so the label is
// motor entry 7.
TEST_F(PartsMenu, OpeningTheMenuShowsTheMotor) {
    fx.open(2, 0);
    fd::openPartsMenu(fx.scene());
    EXPECT_TRUE(fx.inView("partsmenu"));
    EXPECT_EQ(fx.stageButton(0).parttype, 6);
    EXPECT_EQ(fx.stageText(1, 3), fx.stageButton(1).uppitekstit[7]);
    fd::closePartsMenu(fx.scene());
    EXPECT_FALSE(fx.inView("partsmenu"));
}

}  // namespace

namespace {

// The cases use each slot once, so all are stored together before open, which asks the showroom to
// show the conditions.
TEST_F(PartsMenu, ShowroomTintsTheStageMarkersByConditionAndMarksTheFittedStage) {
    struct Case {
        int slot, stage, condition;
        fd::Color tint;
    } cases[] = {
        {0, 0, 100, kGreen}, {2, 3, 71, kGreen}, {4, 1, 70, kYellow}, {5, 2, 36, kYellow},
        {6, 4, 35, kRed},    {1, 2, -5, kRed},   {3, 1, -40, kRed},
    };
    for (const auto& c : cases) {
        fx.store->setInt("partinuse" + std::to_string(c.slot), c.stage);
        fx.store->setInt("partcondition" + std::to_string(c.slot), c.condition);
    }
    fx.open(1, 0);
    const fd::PartMarkerSprites sprites = fd::partMarkerSprites();
    for (const auto& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        fd::Object& button = fx.object("enginegategorybutton" + std::to_string(c.slot));
        for (int k = 0; k < 5; ++k) {
            // The markers are children 1 to 5 of the slot button, hence k + 1. All five take the
            // tint of the fitted part's condition; only the sprite tells which stage is fitted.
            const fd::UiImage& marker = *button.child(static_cast<size_t>(k + 1))->get<fd::UiImage>();
            EXPECT_TRUE(sameColor(marker.color, c.tint)) << "stage " << k;
            EXPECT_EQ(marker.sprite, k == c.stage ? sprites.fitted : sprites.other) << "stage " << k;
        }
    }
}

// The rule must hold from opening alone, with no purchase made, so each case builds a fixture of
// its own with the turbo and slider stored beforehand.
TEST_F(PartsMenu, ShowroomHoldsTheTurboSliderAtOneBelowTurboStageTwo) {
    struct Case {
        int turbo;
        bool usable;
        float saved;
    } cases[] = {{0, false, 1.0f}, {1, false, 1.0f}, {2, true, 1.2f}, {4, true, 1.2f}};
    for (const auto& c : cases) {
        PartsMenuFixture f;
        f.store->setInt("partinuse1", c.turbo);
        f.store->setFloat("slider3", 1.2f);
        f.open(1, 0);
        const auto& slider = *f.object("Slider3").get<fd::UiSlider>();
        EXPECT_EQ(slider.interactable, c.usable) << "turbo " << c.turbo;
        EXPECT_FLOAT_EQ(slider.value(), c.saved) << "turbo " << c.turbo;
        EXPECT_FLOAT_EQ(f.store->getFloat("slider3"), c.saved) << "turbo " << c.turbo;
    }
}

}  // namespace
