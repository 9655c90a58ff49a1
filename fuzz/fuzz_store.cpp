// A save store holding any value of any type under any key (the game's
// keys and others), then the game's reads of stored values: the key reads
// in every type, the world and track rules, the part conditions and the
// number texts.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/random.hpp"
#include "fuzz/message_check.hpp"
#include "platform/store.hpp"
#include "shop/older_parts.hpp"
#include "shop/part_stages.hpp"
#include "shop/upgrade_levels.hpp"
#include "state/numbers.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace {

using namespace fd;

// The fixed keys the reads below use, and the keys built from a number (the
// number comes from the input).
const std::string_view kFixedKeys[] = {
    keys::coins.name,          keys::mopedInUse.name,     keys::lastMoped.name,       keys::worldCode.name,
    keys::nextTrack.name,      keys::playerName.name,     keys::lastDay.name,         keys::difficulty.name,
    keys::lossesAtEasiest.name, keys::ladderWins0.name,   keys::ladderWins1.name,     keys::ladderWins2.name,
    keys::bestReaction.name,   keys::bestTimeEighth.name, keys::bestTimeQuarter.name, keys::bestTimeMile.name,
    keys::longestWheelie.name, keys::topSpeed.name,       keys::fastestWheelie.name,  keys::cameraView.name,
    keys::graphicsHigh.name,   keys::muted.name,          keys::speedFigure.name,     keys::accelerationFigure.name,
    keys::wheelieFigure.name,  keys::gripFigure.name,     keys::durabilityFigure.name, keys::firstGarageDone.name};
// Captureless lambdas turn into plain function pointers, so builders with different parameters fit
// one array. Where a key needs more than the number, the rest is fixed: only Turbo upgrades and
// stage 3 of Rim are drawn from here.
std::string (*const kBuiltKeys[])(int) = {
    [](int n) { return keys::partInUse(n).name; },     [](int n) { return keys::partCondition(n).name; },
    [](int n) { return keys::usedColor(n).name; },     [](int n) { return keys::tuneSlider(n).name; },
    [](int n) { return keys::challengeWon(n).name; },  [](int n) { return keys::challengeOpen(n).name; },
    [](int n) { return keys::mopedInSlot(n).name; },   [](int n) { return keys::trackBought(n).name; },
    [](int n) { return keys::achievementClaimed(n).name; },
    [](int n) { return keys::upgradeLevel(n, keys::Upgrade::Turbo).name; },
    [](int n) { return keys::upgradePaid(n, keys::Upgrade::Turbo).name; },
    [](int n) { return keys::olderPartPaid(n, keys::OlderPart::Rim, 3).name; }};

// Picks evenly between a fixed key, a built key and free text of up to 40 bytes. The built numbers
// start at -2, so keys for zero and negative numbers get stored too.
std::string chooseKey(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: return std::string(in.PickValueInArray(kFixedKeys));
        case 1: return in.PickValueInArray(kBuiltKeys)(in.ConsumeIntegralInRange(-2, 402));
        default: return in.ConsumeRandomLengthString(40);
    }
}

void fill(FuzzedDataProvider& in, fd::Store& store) {
    // Stops when the input runs out as well as at 200 writes: an exhausted provider hands out its
    // lowest values, so further rounds would only repeat one write to the first fixed key. A key
    // drawn twice may change its type on the way.
    for (int n = 0; n < 200 && in.remaining_bytes() > 0; ++n) {
        const std::string k = chooseKey(in);
        switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0: store.setInt(k, in.ConsumeIntegral<int32_t>()); break;
            case 1: {
                // Any bit pattern: infinities and NaN included.
                store.setFloat(k, std::bit_cast<float>(in.ConsumeIntegral<uint32_t>()));
                break;
            }
            default: store.setString(k, in.ConsumeRandomLengthString(64)); break;
        }
    }
}

// The typed reads throw their results away; what they exercise is reading a key that is absent or
// holds another type. They must not crash, whatever fill stored.
void readEveryKey(const fd::Store& store) {
    auto readAllTypes = [&](const std::string& k) {
        (void)fd::IntKey{k}.get(store);
        (void)fd::FloatKey{k}.get(store);
        (void)fd::SaveKey<std::string, std::string>{k}.get(store);
    };
    for (std::string_view k : kFixedKeys) readAllTypes(std::string(k));
    for (auto built : kBuiltKeys)
        for (int n = 0; n <= 10; ++n) readAllTypes(built(n));
    // A key reads back as what was written last, and other types read empty.
    for (const fd::Store::Entry& e : store.all()) {
        fdfuzz::check(store.hasKey(e.key), "every listed key is present");
        // Only ints and texts are compared. An equality check on float entries would fail for a
        // stored NaN, which never equals itself.
        if (e.type == fd::Store::Type::Int)
            fdfuzz::check(store.getInt(e.key) == e.i && store.getFloat(e.key) == 0, "an int reads back");
        if (e.type == fd::Store::Type::String)
            fdfuzz::check(store.getString(e.key) == e.s && store.getInt(e.key) == 0, "a text reads back");
    }
}

// Runs the pure reads first, then the rules that change the store, then the purchases. `world` is
// read once, so it stays the same through the later writes, and it can be any int the key read
// lets through.
void runRules(fd::Store& store) {
    const int world = keys::worldCode.get(store);
    const DistanceClass d = distanceClass(world);
    (void)formatNumber(d.record().get(store), "#.##");
    (void)isFreeRide(world);
    (void)challengeState(world, store);
    for (int n = 0; n <= 402; ++n) (void)challengeState(n, store);
    // Seeding from the stored world keeps a run repeatable from its input alone. The step through
    // uint32_t stops sign extension: -1 seeds 4294967295, not the highest 64-bit value.
    Random random(static_cast<uint64_t>(static_cast<uint32_t>(world)));
    const TrackChoice track = chooseTrack(world, store, random);
    fdfuzz::check(track.templateName.empty() || trackByTemplate(track.templateName), "a chosen track exists");
    // Read after chooseTrack, because the check is on what that call left in the store. A track
    // that was not random passes whatever the key holds.
    fdfuzz::check(keys::nextTrack.get(store) == 10 || !track.random, "a random track saves a new draw");

    (void)isMopedBroken(store);
    for (int slot = 0; slot < kPartSlots; ++slot) (void)conditionColor(keys::partCondition(slot).get(store));
    (void)coinText(keys::coins.get(store));
    for (const char* format : {"#", "#.#", "#.##", "#.###"}) {
        (void)formatNumber(keys::bestReaction.get(store), format);
        (void)formatNumber(keys::bestTimeEighth.get(store), format);
        (void)formatNumber(keys::longestWheelie.get(store), format);
    }
    for (int k = 1; k <= 3; ++k) (void)R(keys::tuneSlider(k).get(store));
    (void)keys::firstGarageDone.setIfMissing(store, 1);
    // The rules that write back from stored values.
    (void)perRideWearLoss(store);
    applyPerRideWear(store);
    applyCrashWear(store);
    recordChallengeWin(world, store);

    // The garage's purchases from stored balances, mopeds and levels: a
    // balance never goes below 0 or up.
    const int moped = keys::mopedInUse.get(store);
    for (int slot = 0; slot < kPartSlots; ++slot)
        for (int stage = 0; stage < kPartStages; ++stage) {
            // Read again for every stage, since an earlier purchase in these loops may have spent
            // coins and `before` must be the balance just ahead of this one.
            const int before = keys::coins.get(store);
            const int price = partStagePrice(slot, moped, stage);
            fdfuzz::check(price >= 0, "a stage price is never negative");
            int after = 0;
            (void)buyPartStage(store, {slot, stage, price, static_cast<float>(keys::partCondition(slot).get(store))},
                               after);
            // Both bounds can hold only when `before` is 0 or more, so this also demands that
            // keys::coins never reads back negative, although fill can store a negative int under
            // it. An `after` the call leaves alone stays 0 and passes.
            fdfuzz::check(after >= 0 && after <= before, "a stage purchase takes coins, never gives them");
        }
    for (int u = 0; u < 4; ++u) {
        const auto upgrade = static_cast<keys::Upgrade>(u);
        UpgradeState state = readUpgrade(store, moped, upgrade);
        // The price comes from the level and paid mark as they stand before the press, so it has
        // to be worked out ahead of pressUpgrade, which is handed the same state.
        const int price = upgradeLevelPrice(upgradeBasePrice(moped), state.level, state.paid);
        const int before = keys::coins.get(store);
        int after = 0;
        (void)pressUpgrade(store, moped, upgrade, state, price, after);
        fdfuzz::check(after >= 0 && after <= before, "an upgrade takes coins, never gives them");
        (void)lowerUpgrade(store, moped, upgrade, state);
    }
    // Adds the prices of Rim stages 1 to 5, each depending on whether its paid key reads exactly
    // 1. The sum is a long long, so large prices have room beyond an int.
    long long olderTotal = 0;
    for (int k = 1; k <= 5; ++k)
        olderTotal += olderStagePrice(moped, k, keys::olderPartPaid(moped, keys::OlderPart::Rim, k).get(store) == 1);
    int after = 0;
    (void)saveOlderParts(store, moped, {1, 2, 3, 4, 5, 5}, olderTotal, after);
    // Only the lower bound is checked here; unlike the purchases above, `after` is not compared
    // with the earlier balance.
    fdfuzz::check(after >= 0, "the older menu's save leaves a balance");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // A fresh in-memory store for each input keeps one run from affecting the next, so a failing
    // input fails again by itself. Only fill takes the provider; everything after it depends on
    // the store's contents.
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fill(in, *store);
    readEveryKey(*store);
    runRules(*store);
    return 0;
}
