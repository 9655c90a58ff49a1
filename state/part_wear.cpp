/*
 * Lowers the stored part conditions through the save keys: each change is a read, a subtraction
 * and a write, with no floor at 0.
 */
#include "state/part_wear.hpp"

#include "platform/store.hpp"
#include "state/save_keys.hpp"

namespace fd {

std::array<int, kPartSlots> perRideWearLoss(const Store& s) {
    // A missing or out-of-range stage reads as 0, leaving the base loss; stage 4 in slot 2 costs 5
    // * 4 + 5 = 25.
    auto stage = [&](int n) { return keys::partInUse(n).get(s); };
    return {1, 2 * stage(1) + 2, 5 * stage(2) + 5, 0, stage(4) + 1, 1, 3 * stage(6) + 3};
}

void applyPerRideWear(Store& s) {
    auto loss = perRideWearLoss(s);
    for (int n = 0; n < kPartSlots; ++n) {
        const BuiltIntKey condition = keys::partCondition(n);
        condition.set(s, condition.get(s) - loss[n]);
    }
}

namespace {
void lower(Store& s, int slot, int by) {
    const BuiltIntKey condition = keys::partCondition(slot);
    condition.set(s, condition.get(s) - by);
}
}  // namespace

void applyCrashWear(Store& s) {
    lower(s, 0, 10);
    lower(s, 4, 20);
    lower(s, 5, 5);
}

void applyEngineFailureWear(Store& s) { lower(s, 6, 10); }

bool isMopedBroken(const Store& s) {
    // A condition that was never written reads as 0, so it counts as broken.
    for (int n : {0, 1, 2, 4, 5, 6})
        if (keys::partCondition(n).get(s) <= 0) return true;
    return false;
}

Color conditionColor(int c) {
    if (c > 70) return {0, 1, 0, 1};
    if (c > 35) return {1, 1, 0, 1};
    return {1, 0, 0, 1};
}

}  // namespace fd
