// The player the race benchmarks start from: a profile past its first
// start, on moped 1 with 15 000 coins and every part in full condition, and
// the game's scenes registered.
#pragma once
#include "content/game_content.hpp"
#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"

namespace fdbench {

inline void setUpRacePlayer(fd::Store& store, fd::Runtime& rt) {
    fd::keys::firstGarageDone.set(store, 1);
    fd::keys::mopedInUse.set(store, 1);
    fd::keys::coins.set(store, 15000);
    for (int n = 0; n < fd::kPartSlots; ++n) fd::keys::partCondition(n).set(store, 100);
    fd::registerGameContent(rt);
}

}  // namespace fdbench
