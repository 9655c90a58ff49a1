/*
 * Prices upgrade levels and moves a category between them. readUpgrade gives the state,
 * upgradeLevelPrice the price for it, and pressUpgrade or lowerUpgrade changes the store and the
 * caller's state. The paid level marks how far a lowered level can climb back without coins.
 */
#include "shop/upgrade_levels.hpp"

#include "platform/store.hpp"
#include "state/numbers.hpp"

namespace fd {

int upgradeBasePrice(int moped) {
    if (moped < 5) return 3000;
    if (moped < 10) return 6000;
    if (moped < 20) return 10000;
    return 30000;
}

int upgradeLevelPrice(int base, int level, int paidLevel) {
    if (level >= kTopUpgradeLevel || level < paidLevel) return 0;
    const long long step = static_cast<long long>(base) * (level + 1);
    // Base 3000 with level and paid level 1: step 6000, 0.3 of it 1800, price 4800.
    return static_cast<int>(base + static_cast<long long>(R(static_cast<float>(step) * 0.3f)));
}

bool hasGrowingTurbo(int moped) { return moped == 15 || moped == 16; }

Vec3 turboModelScale(int level) {
    // Level 1 gives 0.621 and level 10 gives 0.81; the third axis stays 0.6.
    const float s = 0.6f + 0.021f * static_cast<float>(level);
    return {s, s, 0.6f};
}

UpgradeState readUpgrade(const Store& st, int n, keys::Upgrade u) {
    UpgradeState s;
    s.level = keys::upgradeLevel(n, u).get(st);
    s.paid = keys::upgradePaid(n, u).get(st);
    if (s.level == 0) s.level = 1;
    if (s.paid == 0) s.paid = 1;
    return s;
}

UpgradePress pressUpgrade(Store& st, int n, keys::Upgrade u, UpgradeState& state, int price, int& coinsAfter) {
    const int coins = keys::coins.get(st);
    coinsAfter = coins;
    if (state.level >= kTopUpgradeLevel) return UpgradePress::CoinShop;
    // The level must equal the paid one: a lowered level has price 0, which would pass the coin
    // test and raise the paid level too.
    if (price >= 0 && coins >= price && state.level == state.paid) {
        const int failedBefore = st.failedWrites();
        {
            // The level, its payment and the coins go together.
            Store::Batch purchase(st);
            keys::upgradesBought.set(st, keys::upgradesBought.get(st) + 1);
            keys::upgradeLevel(n, u).set(st, state.level + 1);
            keys::upgradePaid(n, u).set(st, state.paid + 1);
            keys::coins.set(st, coins - price);
        }
        // Compared once the batch has closed; state changes only after this, so a refused purchase
        // leaves it as it was.
        if (st.failedWrites() != failedBefore) return UpgradePress::NotSaved;
        ++state.level;
        ++state.paid;
        coinsAfter = coins - price;
        return UpgradePress::Bought;
    }
    if (state.level < state.paid) {
        keys::upgradeLevel(n, u).set(st, state.level + 1);
        ++state.level;
        return UpgradePress::RaisedFree;
    }
    return UpgradePress::CoinShop;
}

bool lowerUpgrade(Store& st, int n, keys::Upgrade u, UpgradeState& state) {
    if (state.level <= 1) return false;
    // The paid level stays: after lowering 4 to 3, the next press is RaisedFree.
    --state.level;
    keys::upgradeLevel(n, u).set(st, state.level);
    return true;
}

}  // namespace fd
