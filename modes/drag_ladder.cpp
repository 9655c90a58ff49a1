/*
 * Works out drag race winnings and moves the saved opponent difficulty up or down after each
 * result. The state lies entirely in the store: the difficulty, three win counters for different
 * margins and a loss counter. Wins raise the counters until one reaches its limit and changes the
 * difficulty; a loss clears all three.
 */
#include "modes/drag_ladder.hpp"

#include "platform/store.hpp"
#include "state/save_keys.hpp"
#include "state/numbers.hpp"

namespace fd {

int32_t dragWinCoins(int32_t coins, float bonuspoints, int w) {
    // With 1000 coins, 200 bonus points and w of 3 the sum is 1000 + 200 + 150 + 1500 = 2850.
    float total = static_cast<float>(coins) + bonuspoints + 50.0f * static_cast<float>(w) + 1500.0f;
    return R(total);
}

float dragWinShownTotal(float bonuspoints, int w) { return bonuspoints + 50.0f * static_cast<float>(w) + 700.0f; }

void ladderAfterWin(Store& s, float d) {
    keys::lossesAtEasiest.set(s, 0);
    int v0 = keys::ladderWins0.get(s), v1 = keys::ladderWins1.get(s), v2 = keys::ladderWins2.get(s);
    int diff = keys::difficulty.get(s);
    if (d < -2.0f) {
        // A big win: the third one in a row moves the opponent to 2 (from
        // 2 up to 3, from 3 back to 2).
        if (v2 >= 2) {
            keys::difficulty.set(s, diff == 2 ? 3 : 2);
            keys::ladderWins2.set(s, 0);
            return;
        }
        keys::ladderWins2.set(s, v2 + 1);
    } else if (d < -1.1f) {
        // At a difficulty outside -1 to 2 a win of this size changes no win counter and no
        // difficulty.
        if (diff < -1 || diff > 2) return;
        if (v1 >= 2) {
            keys::difficulty.set(s, diff + 1);
            keys::ladderWins1.set(s, 0);
            return;
        }
    } else {
        if (diff == 0 || diff == 1) {
            // Four wins are already counted here, so the fifth moves the difficulty up by one.
            if (v0 >= 4) {
                keys::difficulty.set(s, diff + 1);
                keys::ladderWins0.set(s, 0);
            } else {
                keys::ladderWins0.set(s, v0 + 1);
            }
        } else if (diff == -1) {
            keys::difficulty.set(s, 0);
            keys::lossesAtEasiest.set(s, 0);
        }
        return;
    }
    // Reached by the two larger margins when the difficulty did not move, so a big win also counts
    // towards both smaller ones.
    keys::ladderWins1.set(s, v1 + 1);
    keys::ladderWins0.set(s, v0 + 1);
}

void ladderAfterLoss(Store& s) {
    int haviot = keys::lossesAtEasiest.get(s);
    int diff = keys::difficulty.get(s);
    if (diff == 0) {
        // Three losses are already counted here, so the fourth at difficulty 0 drops it to -1,
        // which a further loss leaves unchanged.
        if (haviot >= 3)
            keys::difficulty.set(s, -1);
        else
            keys::lossesAtEasiest.set(s, haviot + 1);
    } else if (diff >= 1 && diff <= 3) {
        keys::difficulty.set(s, diff - 1);
    }
    keys::ladderWins1.set(s, 0);
    keys::ladderWins0.set(s, 0);
    keys::ladderWins2.set(s, 0);
}

void ladderFarAhead(Store& s) {
    int v2 = keys::ladderWins2.get(s), v1 = keys::ladderWins1.get(s);
    int diff = keys::difficulty.get(s);
    if (v2 >= 2) {
        keys::difficulty.set(s, diff == 2 ? 3 : 2);
        keys::ladderWins2.set(s, 0);
        keys::lossesAtEasiest.set(s, 0);
        return;
    }
    keys::ladderWins2.set(s, v2 + 1);
    keys::ladderWins1.set(s, v1 + 1);
    // Unlike a big win in ladderAfterWin, this leaves ladderWins0 alone at difficulty 2.
    if (diff != 2) keys::ladderWins0.set(s, keys::ladderWins0.get(s) + 1);
    keys::lossesAtEasiest.set(s, 0);
}

}  // namespace fd
