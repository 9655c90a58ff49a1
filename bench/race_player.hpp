// The player the race benchmarks start from: a profile past its first
// start, on moped 1 with 15 000 coins and every part in full condition, and
// the game's scenes registered.
#pragma once
#include "content/game_content.hpp"
#include "engine/controls.hpp"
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

// The race benchmarks' rider at frame f of a race (60 frames a second from
// the scene load): clutch in through the countdown, throttle up, clutch out
// at the green lamp, four upshifts.
inline void rideRaceFrame(fd::Controls& c, int f) {
    if (f == 60) c.press("clutch");
    if (f == 540) c.press("throttle");
    if (f == 845) c.release("clutch");
    for (int up : {900, 990, 1110, 1290})
        if (f == up) c.press("up");
    for (int up : {901, 991, 1111, 1291})
        if (f == up) c.release("up");
}

}  // namespace fdbench
