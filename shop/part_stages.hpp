// The seven part slots of the moped in use and their stages: what a stage
// costs, what a stage button says about it, and buying one. Buying the
// stage already fitted is its repair: the same price, possible only while
// the part is below 100 %, and it brings the part back to 100 %.
//
// Slots: 0 exhaust pipe, 1 turbo, 2 tyres, 3 nitro, 4 rims, 5 chassis,
// 6 motor. Stages: 0 (stock) to 4.
#pragma once
#include <string>

#include "engine/math.hpp"
#include "ride/bike_state.hpp"  // kNitroSlot

namespace fd {

class Store;

constexpr int kPartStages = 5;
constexpr int kTurboSlot = 1;
constexpr int kMotorSlot = 6;

// Base price of a slot in coins: 100, 200, 50, 50, 100, 100, 200 for slots
// 0 to 6; any other slot number costs 100.
int partBasePrice(int slot);
// What a stage costs (and what its repair costs) on moped `moped`:
// base x (moped + 1) x (stage + 1), halved by whole-number division.
int partStagePrice(int slot, int moped, int stage);
// Which of the ten labels and pictures a stage button of this slot shows:
// the slot for slots 0 to 5; the motor's depends on the moped in use (6 for
// mopeds 1 and 3, 7 for moped 2, 8 for mopeds 4 and 5, 9 for the others).
int stageLabelIndex(int slot, int moped);
// The text of a stage button with nothing fitted below it: "No NOS" for the
// nitro, "Stock" for the others.
const char* stockStageText(int slot);

// What a stage button shows under its price.
struct StageLook {
    std::string text;  // "Buy", or the condition: "100%", "Repair\n36%"
    Color frame;       // white when not fitted, else by the condition
};
// For the fitted stage `condition` is the part's (a negative one shows as
// 0); for the others it is not used.
StageLook stageLook(bool fitted, float condition);

// The turbo tune slider can be moved only with a turbo of stage 2 to 4; with
// stage 0 or 1 it is held at 1.
bool turboSliderUsable(int turboStage);

// One press of a stage button that buys: the slot, the stage, its price and
// the condition the button shows (the part's when the stage is fitted,
// else 0).
struct StageOffer {
    int slot = 0;
    int stage = 0;
    int price = 0;
    float condition = 0;
};
enum class StagePurchase {
    Bought,           // coins paid, the stage fitted at 100 %
    ShortOfCoins,     // nothing written
    PerfectCondition, // the fitted part is at 100 %: nothing to repair, nothing written
    NotSaved,         // the store refused the change: nothing of it was kept
};
// Pays and fits the stage in one store change: the coins, the stage, its
// condition 100, and for a turbo of stage 0 or 1 the turbo slider 1.0.
// `coinsAfter` gets the balance after the purchase (or the unchanged one).
StagePurchase buyPartStage(Store& store, const StageOffer& offer, int& coinsAfter);

}  // namespace fd
