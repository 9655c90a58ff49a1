#include "shop/part_stages.hpp"

#include "platform/store.hpp"
#include "state/numbers.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"

namespace fd {

int partBasePrice(int slot) {
    static constexpr int kBase[] = {100, 200, 50, 50, 100, 100, 200};
    return slot >= 1 && slot <= 6 ? kBase[slot] : 100;
}

int partStagePrice(int slot, int moped, int stage) {
    // Worked in 64 bits and kept within 0 .. the largest balance: a moped
    // number from a broken store neither wraps the price nor makes it pay.
    const long long p = static_cast<long long>(partBasePrice(slot)) * (static_cast<long long>(moped) + 1) *
                        (static_cast<long long>(stage) + 1) / 2;
    return p > 2147483647 ? 2147483647 : (p < 0 ? 0 : static_cast<int>(p));
}

int stageLabelIndex(int slot, int moped) {
    if (slot != kMotorSlot) return slot;
    if (moped == 1 || moped == 3) return 6;
    if (moped == 2) return 7;
    if (moped == 4 || moped == 5) return 8;
    return 9;
}

const char* stockStageText(int slot) { return slot == kNitroSlot ? "No NOS" : "Stock"; }

StageLook stageLook(bool fitted, float condition) {
    if (!fitted) return {"Buy", {1, 1, 1, 1}};
    const int c = condition < 0 ? 0 : R(condition);
    if (condition > 99) return {std::to_string(c) + "%", {0, 1, 0, 1}};
    return {"Repair\n" + std::to_string(c) + "%", conditionColor(c)};
}

bool turboSliderUsable(int turboStage) { return turboStage >= 2 && turboStage <= 4; }

StagePurchase buyPartStage(Store& st, const StageOffer& offer, int& coinsAfter) {
    const int coins = keys::coins.get(st);
    coinsAfter = coins;
    if (offer.price < 0 || coins < offer.price) return StagePurchase::ShortOfCoins;
    if (offer.condition >= 100) return StagePurchase::PerfectCondition;
    const int failedBefore = st.failedWrites();
    {
        // Coins and part together: a game stopped half-way keeps the coins
        // and the old part, or the new part and the smaller balance.
        Store::Batch purchase(st);
        if (offer.slot == kTurboSlot && !turboSliderUsable(offer.stage)) keys::tuneSlider(3).set(st, 1.0f);
        keys::coins.set(st, coins - offer.price);
        keys::partInUse(offer.slot).set(st, offer.stage);
        keys::partCondition(offer.slot).set(st, 100);
    }
    if (st.failedWrites() != failedBefore) return StagePurchase::NotSaved;
    coinsAfter = coins - offer.price;
    return StagePurchase::Bought;
}

}  // namespace fd
