// The player the race benchmarks start from: a profile past its first
// start, on moped 1 with 15 000 coins and every part in full condition, and
// the game's scenes registered.
#pragma once
#include <string>

#include "content/game_content.hpp"
#include "engine/runtime.hpp"
#include "platform/store.hpp"

namespace fdbench {

inline void setUpRacePlayer(fd::Store& store, fd::Runtime& rt) {
    store.setInt("newplayergarages", 1);
    store.setInt("mopoinuse", 1);
    store.setInt("coins", 15000);
    for (int n = 0; n < 7; ++n) store.setInt("partcondition" + std::to_string(n), 100);
    fd::registerGameContent(rt);
}

}  // namespace fdbench
