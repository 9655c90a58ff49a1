/*
 * Reads, prices and saves paint for two separate schemes: four numbers for the moped in use or in
 * a slot, and three older colours kept per moped number. In the first scheme paintKeyNumber links
 * an area to its saved key, and both readers and buyPaintJob go through it. Both purchases check
 * the balance, write inside a batch, then compare the store's failed-write count to learn whether
 * the change was kept.
 */
#include "shop/paint_job.hpp"

#include "platform/store.hpp"
#include "state/save_keys.hpp"

namespace fd {

const char* paintAreaLabel(PaintArea area) {
    switch (area) {
        case PaintArea::Body: return "body";
        case PaintArea::Rim1: return "rim1";
        case PaintArea::Rim2: return "rim";
        case PaintArea::Chassis: return "chassis";
    }
    return "body";
}

// The key order differs from the enum order: Chassis is enum value 3 but key 2. Using the enum
// value plus 1 would save the chassis paint as rim 2. The keys match the order of
// MopedRecord::colors.
int paintKeyNumber(PaintArea area) {
    switch (area) {
        case PaintArea::Body: return 1;
        case PaintArea::Chassis: return 2;
        case PaintArea::Rim1: return 3;
        case PaintArea::Rim2: return 4;
    }
    return 1;
}

PaintNumbers paintInUse(const Store& st) {
    PaintNumbers p;
    for (PaintArea a : kPaintAreas) p[a] = keys::usedColor(paintKeyNumber(a)).get(st);
    return p;
}

PaintNumbers paintInSlot(const Store& st, int slot) {
    PaintNumbers p;
    for (PaintArea a : kPaintAreas) p[a] = keys::colorInSlot(paintKeyNumber(a), slot).get(st);
    return p;
}

int paintJobPrice(int moped) { return moped * 500; }

PaintPurchase buyPaintJob(Store& st, const PaintNumbers& paint, int price, int& coinsAfter) {
    const int coins = keys::coins.get(st);
    // Set before any check, so a refused or failed purchase reports the unchanged balance.
    coinsAfter = coins;
    if (coins < price) return PaintPurchase::ShortOfCoins;
    const int failedBefore = st.failedWrites();
    {
        Store::Batch purchase(st);
        for (PaintArea a : kPaintAreas) keys::usedColor(paintKeyNumber(a)).set(st, paint[a]);
        keys::coins.set(st, coins - price);
    }
    // The count may already be above 0 from earlier failures, so only a difference from the value
    // taken before the batch tells of this purchase.
    if (st.failedWrites() != failedBefore) return PaintPurchase::NotSaved;
    coinsAfter = coins - price;
    return PaintPurchase::Bought;
}

void clearPaintInUse(Store& st) {
    Store::Batch reset(st);
    for (int k = 1; k <= 4; ++k) keys::usedColor(k).set(st, 0);
}

int olderColourPrice(int moped, int colour, int unchanged) {
    if (colour < 1 || colour > kOlderColours) return unchanged;
    // Colours 1 to 6, then 7, 8, 9, 10 and 11, by the moped's class.
    static constexpr int kSmall[] = {5000, 10000, 15000, 20000, 30000, 40000};
    static constexpr int kMiddle[] = {10000, 20000, 30000, 40000, 50000, 60000};
    static constexpr int kBig[] = {20000, 40000, 50000, 60000, 80000, 100000};
    // Mopeds up to 5 use the small row, 6 to 9 the middle one and 10 upwards the big one.
    const int* row = moped < 6 ? kSmall : (moped <= 9 ? kMiddle : kBig);
    // Colours 1 to 6 share entry 0 and colour 11 reaches entry 5, the last. Moped 7 with colour 9
    // takes entry 3 of the middle row, 40000. Raising kOlderColours needs longer rows.
    return row[colour <= 6 ? 0 : colour - 6];
}

OlderColours olderColoursOf(const Store& st, int moped) {
    // The values are matched by position, so they must keep the member order of OlderColours:
    // moped, body, rim, chassis.
    return {moped, keys::olderBodyColor(moped).get(st), keys::olderRimColor(moped).get(st),
            keys::olderChassisColor(moped).get(st)};
}

bool buyOlderColours(Store& st, const OlderColours& c, int charge) {
    const int coins = keys::coins.get(st);
    if (coins < charge) return false;
    const int failedBefore = st.failedWrites();
    {
        Store::Batch purchase(st);
        keys::coins.set(st, coins - charge);
        keys::olderBodyColor(c.moped).set(st, c.body);
        keys::olderRimColor(c.moped).set(st, c.rim);
        keys::olderChassisColor(c.moped).set(st, c.chassis);
        keys::lastMoped.set(st, c.moped);
    }
    return st.failedWrites() == failedBefore;
}

}  // namespace fd
