// Selling the moped in use and unlocking a moped of the older moped
// selection. Each is one commit: a program cut short in the middle leaves
// the old balance and moped or the new ones, never coins without the sale.
#pragma once

namespace fd {

class Store;

// What the moped in use fetches: half its shop price, rounded down (a
// price below zero fetches nothing).
int saleOffer(int price);

// Sells the moped in use for `worth` coins: the balance goes up (held at
// the largest balance the save keeps) and no moped is in use. Returns the
// new balance.
int sellMopedInUse(Store& store, int worth);

enum class Unlock { ShortOfCoins, Unlocked };
// Unlocks moped `moped` for `price` coins: refused when the coins are
// short; otherwise the coins go down, the moped is the garage's selected
// one and marked unlocked, and the count of mopeds unlocked for coins goes
// up by one.
Unlock unlockMoped(Store& store, int moped, int price);

}  // namespace fd
