// The moped shop and the storage: the shop's random selection, buying a
// moped and the storage's swap, take and store. Each change of the store is
// one commit, so a program cut short in the middle leaves the old state or
// the new one, never half a moped.
#pragma once
#include <vector>

namespace fd {

class Random;
class Store;

// The shop's categories: 0 the small mopeds (position 0 always moped 1,
// the others mopeds 1..12), 1 the big ones (mopeds 13..31), 2 nothing.
constexpr int kShopCategories = 3;
constexpr int kShopSizeHigh = 10;
constexpr int kShopSizeLow = 4;

// The template indices (moped number - 1) of a fresh selection of `count`
// shop positions; drawn anew at every visit, duplicates allowed.
std::vector<int> drawShopSelection(int category, int count, Random& random);

enum class Purchase { ShortOfCoins, MopedInUse, Bought };
// Buys moped `moped` for `price` coins: refused when the coins are short
// or a moped is in use; otherwise the coins go down and the moped is in use
// with stock parts at 100 and the default paint, all in one commit.
Purchase buyMoped(Store& store, int moped, int price);

enum class StorageAction { None, Swap, Take, Put };
// What the storage's action button does at a slot: swap with the moped in
// use, take the stored one, put the one in use there, or nothing.
StorageAction storageActionAt(const Store& store, int slot);
// Does it, moving whole records in one commit, and says what it did.
StorageAction applyStorageAction(Store& store, int slot);

}  // namespace fd
