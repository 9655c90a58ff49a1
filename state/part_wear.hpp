// Wear of the seven part slots of the moped in use ("partcondition0".."6";
// 0 exhaust pipe, 1 turbo, 2 tyres, 3 nitro, 4 rims, 5 chassis, 6 motor).
// Conditions start at 100 and may fall below 0; only a purchase raises one.
#pragma once
#include <array>

#include "engine/math.hpp"

namespace fd {

class Store;

constexpr int kPartSlots = 7;

// The loss of one ride for each slot, from the fitted stages "partinuse"+n.
std::array<int, kPartSlots> perRideWearLoss(const Store& store);
// Applies one ride's wear and writes all seven conditions back.
void applyPerRideWear(Store& store);
// A crash: exhaust -10, rims -20, chassis -5.
void applyCrashWear(Store& store);
// Over-revving killed the engine: motor -10.
void applyEngineFailureWear(Store& store);
// Broken when any slot but the nitro (3) is at 0 or below.
bool isMopedBroken(const Store& store);
// Tint of a condition marker: green above 70, yellow above 35, red otherwise.
Color conditionColor(int condition);

}  // namespace fd
