/*
 * Prices the older menu's part stages and saves a player's choice for one moped number. The chosen
 * stage and the paid flags are separate keys: saving replaces the first and only adds to the
 * second, so earlier payments stay valid. The caller works out the total, and saveOlderParts
 * checks it against the balance without pricing the stages again.
 */
#include "shop/older_parts.hpp"

#include "platform/store.hpp"

namespace fd {

using keys::OlderPart;

OlderPart olderPartOfButton(int category) {
    switch (category) {
        case 0: return OlderPart::Rim;
        case 2: return OlderPart::Brake;
        case 3: return OlderPart::Suspension;
        case 4: return OlderPart::Turbo;
        case 5: return OlderPart::Nitro;
        default: return OlderPart::Exhaust;
    }
}

int olderPartRow(OlderPart p) {
    switch (p) {
        case OlderPart::Rim: return 0;
        case OlderPart::Exhaust: return 1;
        case OlderPart::Brake: return 2;
        case OlderPart::Suspension: return 3;
        case OlderPart::Turbo: return 4;
        case OlderPart::Nitro: return 5;
    }
    return 1;
}

int olderStagePrice(int moped, int stage, bool paid) {
    if (paid || stage < 2 || stage > kOlderStages) return 0;
    // Moped 3 pays 20000. The sum is done in long long so that a huge moped number is capped at
    // the int limit instead of overflowing.
    const long long p = 5000LL * moped + 5000;
    return p > 2147483647 ? 2147483647 : (p < 0 ? 0 : static_cast<int>(p));
}

int highestPaidOlderStage(const Store& st, int n, OlderPart p) {
    // Searching downwards makes the first hit the highest: with stages 2 and 4 paid the result is
    // 4.
    for (int h = kOlderStages; h >= 2; --h)
        if (keys::olderPartPaid(n, p, h).get(st) == 1) return h;
    return 0;
}

OlderPartsSave saveOlderParts(Store& st, int n, const std::array<int, kOlderParts>& stages, long long total,
                              int& coinsAfter) {
    const int coins = keys::coins.get(st);
    coinsAfter = coins;
    // Past this check the total lies between 0 and the balance, so the narrowing casts below lose
    // nothing.
    if (total < 0 || coins < total) return OlderPartsSave::ShortOfCoins;
    const int failedBefore = st.failedWrites();
    {
        Store::Batch save(st);
        keys::coins.set(st, static_cast<int>(coins - total));
        for (int i = 0; i < kOlderParts; ++i) {
            // The index doubles as the enum value, so `stages` must follow the order of
            // keys::OlderPart.
            const auto p = static_cast<OlderPart>(i);
            keys::olderPartStage(n, p).set(st, stages[static_cast<size_t>(i)]);
            keys::olderPartPaid(n, p, stages[static_cast<size_t>(i)]).set(st, 1);
        }
        keys::lastMoped.set(st, n);
    }
    // Compared only after the block has ended the batch, so that a failure at its end is counted
    // too.
    if (st.failedWrites() != failedBefore) return OlderPartsSave::NotSaved;
    coinsAfter = static_cast<int>(coins - total);
    return OlderPartsSave::Saved;
}

}  // namespace fd
