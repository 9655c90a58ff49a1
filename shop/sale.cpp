/*
 * Works out sale offers and moves coins and moped state together, reading the balance first and
 * then writing inside one store batch per deal.
 */
#include "shop/sale.hpp"

#include <algorithm>

#include "platform/store.hpp"
#include "state/save_keys.hpp"

namespace fd {

int saleOffer(int price) { return price > 0 ? price / 2 : 0; }

int sellMopedInUse(Store& store, int worth) {
    // Summed in 64 bits so that a balance near the int limit cannot wrap before the cap; a
    // negative worth adds nothing.
    const long long sum = static_cast<long long>(keys::coins.get(store)) + std::max(worth, 0);
    const int balance = static_cast<int>(std::min(sum, static_cast<long long>(keys::coins.hi)));
    Store::Batch sale(store);
    keys::coins.set(store, balance);
    keys::mopedInUse.set(store, 0);
    return balance;
}

Unlock unlockMoped(Store& store, int moped, int price) {
    const int coins = keys::coins.get(store);
    // Refused before the batch opens, so nothing is written.
    if (coins < price) return Unlock::ShortOfCoins;
    Store::Batch unlock(store);
    keys::mopedsBought.set(store, keys::mopedsBought.get(store) + 1);
    keys::coins.set(store, coins - price);
    keys::lastMoped.set(store, moped);
    keys::mopedUnlocked(moped).set(store, 1);
    return Unlock::Unlocked;
}

}  // namespace fd
