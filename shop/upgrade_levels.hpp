// Upgrade levels: four categories per moped (motor, rpm, suspension,
// turbo), levels 1 to 10. A level is paid once; below the highest level
// paid it can be lowered and raised again for free.
#pragma once
#include "engine/math.hpp"
#include "state/save_keys.hpp"

namespace fd {

class Store;

constexpr int kTopUpgradeLevel = 10;

// The base price the level prices grow from: 3000 for mopeds below 5, 6000
// for 5 to 9, 10000 for 10 to 19, 30000 from 20 on.
int upgradeBasePrice(int moped);
// The price of the next level from `level`: base + R(base x (level + 1) x
// 0.3) in single precision while the level is the highest paid; 0 below it
// (raising back is free) and at the top level (there is no next one).
int upgradeLevelPrice(int base, int level, int paidLevel);
// The turbo model of mopeds 15 and 16 grows with the turbo level.
bool hasGrowingTurbo(int moped);
Vec3 turboModelScale(int level);

// A category's level and highest paid level for moped n; a missing (0)
// value counts as 1.
struct UpgradeState {
    int level = 1;
    int paid = 1;
};
UpgradeState readUpgrade(const Store& store, int n, keys::Upgrade u);

enum class UpgradePress {
    Bought,      // the next level paid: coins, level, paid level and the purchase count saved together
    RaisedFree,  // a lowered level back up by one
    CoinShop,    // at the top level, or the balance short: nothing written
    NotSaved,    // the store refused the change: nothing of it was kept
};
// One press of a category's button at `state` with the price it shows;
// `state` and `coinsAfter` get what is saved.
UpgradePress pressUpgrade(Store& store, int n, keys::Upgrade u, UpgradeState& state, int price, int& coinsAfter);
// Lowers the level by one (not below 1); true when it changed.
bool lowerUpgrade(Store& store, int n, keys::Upgrade u, UpgradeState& state);

}  // namespace fd
