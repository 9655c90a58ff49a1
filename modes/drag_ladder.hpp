// The drag race's money and the opponent difficulty ladder, kept in the
// save store ("difficult" -1..3, "haviot", "voitot0s", "voitot1s",
// "voitot2s").
#pragma once
#include <cstdint>

namespace fd {

class Store;

// Coins after a won race: coins + bonus + 50 w + 1500, worked in single
// precision and rounded halves to even.
int32_t dragWinCoins(int32_t coins, float bonuspoints, int worldCode);
// The total the result panel shows for a win (800 below what is paid).
float dragWinShownTotal(float bonuspoints, int worldCode);

// The ladder after a race the player won by d seconds (d = player's time -
// opponent's time; negative when the player was faster).
void ladderAfterWin(Store& store, float d);
// The ladder after a race the opponent finished first.
void ladderAfterLoss(Store& store);
// The player far ahead of a still-driving opponent (`tarkastaenemy`).
void ladderFarAhead(Store& store);

}  // namespace fd
