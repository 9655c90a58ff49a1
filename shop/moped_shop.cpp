/*
 * Draws the shop's offer, sells a moped into use and moves mopeds between use and the storage
 * slots. A moped number above 0 is the sole test of whether a place is occupied. The changing
 * functions check first and open a Store::Batch only once the change is certain, so a refusal
 * writes nothing.
 */
#include "shop/moped_shop.hpp"

#include "engine/random.hpp"
#include "platform/store.hpp"
#include "shop/moped_record.hpp"
#include "state/save_keys.hpp"

namespace fd {

std::vector<int> drawShopSelection(int category, int count, Random& random) {
    std::vector<int> picks;
    if (category != 0 && category != 1) return picks;
    for (int i = 0; i < count; ++i) {
        // Position 0 uses no random draw, so a count of 4 makes three draws here. Index 11 is
        // moped 12.
        if (category == 0) picks.push_back(i == 0 ? 0 : random.rangeInclusive(0, 11));
        else picks.push_back(random.rangeInclusive(12, 30));
    }
    return picks;
}

Purchase buyMoped(Store& store, int moped, int price) {
    const int coins = keys::coins.get(store);
    // Coins are checked first, so a player who is short and also has a moped in use gets
    // ShortOfCoins. A balance equal to the price is enough.
    if (coins < price) return Purchase::ShortOfCoins;
    if (keys::mopedInUse.get(store) > 0) return Purchase::MopedInUse;
    Store::Batch purchase(store);
    keys::coins.set(store, coins - price);
    writeMopedInUse(store, newMopedRecord(moped));
    return Purchase::Bought;
}

StorageAction storageActionAt(const Store& store, int slot) {
    const bool stored = keys::mopedInSlot(slot).get(store) > 0;
    const bool inUse = keys::mopedInUse.get(store) > 0;
    if (stored) return inUse ? StorageAction::Swap : StorageAction::Take;
    return inUse ? StorageAction::Put : StorageAction::None;
}

StorageAction applyStorageAction(Store& store, int slot) {
    const StorageAction action = storageActionAt(store, slot);
    if (action == StorageAction::None) return action;
    // Both records are copied before any write. A swap overwrites the slot first, so reading it
    // afterwards would return the moped just put there.
    const MopedRecord stored = readStorageSlot(store, slot);
    MopedRecord inUse = readMopedInUse(store);
    Store::Batch move(store);
    switch (action) {
        case StorageAction::Swap:
            writeStorageSlot(store, slot, inUse);
            writeMopedInUse(store, stored);
            break;
        case StorageAction::Take:
            // Clearing the number is enough to empty the slot; the old colours and parts stay
            // behind until the next write to it.
            keys::mopedInSlot(slot).set(store, 0);
            writeMopedInUse(store, stored);
            break;
        case StorageAction::Put:
            // The stages and conditions left under the in-use keys are
            // ignored while no moped is in use.
            writeStorageSlot(store, slot, inUse);
            keys::mopedInUse.set(store, 0);
            // paintInUse reads these keys without looking at the moped number, so old colours left
            // here would still be reported.
            for (int c = 1; c <= 4; ++c) keys::usedColor(c).set(store, 0);
            break;
        case StorageAction::None:
            break;
    }
    return action;
}

}  // namespace fd
