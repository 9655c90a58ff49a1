/*
 * Converts between a MopedRecord in memory and the separate store keys that hold it, with one
 * reader and writer pair for the moped in use and one for a storage slot. Both pairs cover the
 * same fields, so a record read from one place can be written whole to the other. The writers open
 * no batch of their own; a caller that needs all or nothing, such as applyStorageAction, opens a
 * Store::Batch first.
 */
#include "shop/moped_record.hpp"

#include "platform/store.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"

namespace fd {

MopedRecord newMopedRecord(int moped) {
    MopedRecord r;
    r.moped = moped;
    // Colours and stages are already 0 from the member initialisers; only the conditions start at
    // another value.
    r.conditions.fill(100);
    return r;
}

MopedRecord readMopedInUse(const Store& store) {
    MopedRecord r;
    r.moped = keys::mopedInUse.get(store);
    // Colour keys count from 1 and the array from 0, so colors[0] comes from usedColor(1) and
    // colors[3] from usedColor(4).
    for (int c = 0; c < 4; ++c) r.colors[size_t(c)] = keys::usedColor(c + 1).get(store);
    for (int p = 0; p < kPartSlots; ++p) {
        r.stages[size_t(p)] = keys::partInUse(p).get(store);
        r.conditions[size_t(p)] = keys::partCondition(p).get(store);
    }
    return r;
}

void writeMopedInUse(Store& store, const MopedRecord& r) {
    keys::mopedInUse.set(store, r.moped);
    for (int c = 0; c < 4; ++c) keys::usedColor(c + 1).set(store, r.colors[size_t(c)]);
    for (int p = 0; p < kPartSlots; ++p) {
        keys::partInUse(p).set(store, r.stages[size_t(p)]);
        keys::partCondition(p).set(store, r.conditions[size_t(p)]);
    }
}

MopedRecord readStorageSlot(const Store& store, int slot) {
    MopedRecord r;
    r.moped = keys::mopedInSlot(slot).get(store);
    for (int c = 0; c < 4; ++c) r.colors[size_t(c)] = keys::colorInSlot(c + 1, slot).get(store);
    for (int p = 0; p < kPartSlots; ++p) {
        r.stages[size_t(p)] = keys::partInSlot(p, slot).get(store);
        r.conditions[size_t(p)] = keys::partConditionInSlot(p, slot).get(store);
    }
    return r;
}

void writeStorageSlot(Store& store, int slot, const MopedRecord& r) {
    keys::mopedInSlot(slot).set(store, r.moped);
    for (int c = 0; c < 4; ++c) keys::colorInSlot(c + 1, slot).set(store, r.colors[size_t(c)]);
    for (int p = 0; p < kPartSlots; ++p) {
        keys::partInSlot(p, slot).set(store, r.stages[size_t(p)]);
        keys::partConditionInSlot(p, slot).set(store, r.conditions[size_t(p)]);
    }
}

}  // namespace fd
