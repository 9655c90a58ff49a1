// A save store holding any value of any type under any key (the game's
// keys and others), then the game's reads of stored values: the key reads
// in every type, the world and track rules, the part conditions and the
// number texts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/random.hpp"
#include "fuzz/message_check.hpp"
#include "platform/store.hpp"
#include "state/numbers.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace {

// Fixed keys the reads below use, and the words of the built keys (a number
// from the input follows them).
const char* const kFixedKeys[] = {"coins", "mopoinuse", "mopo", "maa", "ratais", "myname", "lastday", "difficult",
                                  "haviot", "voitot0s", "voitot1s", "voitot2s", "reaction", "besttime8",
                                  "besttime4", "besttime1", "myrecord", "maxspeed", "fastest", "Switch",
                                  "shadow2", "ismuted", "arvospeed", "arvoacc", "arvowheelie", "arvogrip",
                                  "arvodura"};
const char* const kBuiltWords[] = {"partinuse", "partcondition", "usedcolor", "slider", "maaunlocked",
                                   "maaunlockedd", "mopoinslot", "unlockedmaa", "achidone"};

std::string chooseKey(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: return in.PickValueInArray(kFixedKeys);
        case 1: return fd::key(in.PickValueInArray(kBuiltWords), in.ConsumeIntegralInRange(-2, 402));
        default: return in.ConsumeRandomLengthString(40);
    }
}

void fill(FuzzedDataProvider& in, fd::Store& store) {
    for (int n = 0; n < 200 && in.remaining_bytes() > 0; ++n) {
        const std::string k = chooseKey(in);
        switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0: store.setInt(k, in.ConsumeIntegral<int32_t>()); break;
            case 1: {
                // Any bit pattern: infinities and NaN included.
                const uint32_t bits = in.ConsumeIntegral<uint32_t>();
                float f;
                static_assert(sizeof f == sizeof bits);
                __builtin_memcpy(&f, &bits, sizeof f);
                store.setFloat(k, f);
                break;
            }
            default: store.setString(k, in.ConsumeRandomLengthString(64)); break;
        }
    }
}

void readEveryKey(const fd::Store& store) {
    auto readAllTypes = [&](const std::string& k) {
        (void)fd::IntKey{k}.get(store);
        (void)fd::FloatKey{k}.get(store);
        (void)fd::SaveKey<std::string, std::string>{k}.get(store);
    };
    for (const char* k : kFixedKeys) readAllTypes(k);
    for (const char* w : kBuiltWords)
        for (int n = 0; n <= 10; ++n) readAllTypes(fd::key(w, n));
    // A key reads back as what was written last, and other types read empty.
    for (const fd::Store::Entry& e : store.all()) {
        fdfuzz::check(store.hasKey(e.key), "every listed key is present");
        if (e.type == fd::Store::Type::Int)
            fdfuzz::check(store.getInt(e.key) == e.i && store.getFloat(e.key) == 0, "an int reads back");
        if (e.type == fd::Store::Type::String)
            fdfuzz::check(store.getString(e.key) == e.s && store.getInt(e.key) == 0, "a text reads back");
    }
}

void runRules(fd::Store& store) {
    using namespace fd;
    const int world = keys::worldCode.get(store);
    const DistanceClass d = distanceClass(world);
    (void)formatNumber(d.record().get(store), "#.##");
    (void)isFreeRide(world);
    (void)challengeState(world, store);
    for (int n = 0; n <= 402; ++n) (void)challengeState(n, store);
    Random random(static_cast<uint64_t>(static_cast<uint32_t>(world)));
    const TrackChoice track = chooseTrack(world, store, random);
    fdfuzz::check(track.templateName.empty() || trackByTemplate(track.templateName), "a chosen track exists");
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fill(in, *store);
    readEveryKey(*store);
    runRules(*store);
    return 0;
}
