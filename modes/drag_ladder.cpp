#include "modes/drag_ladder.hpp"

#include "platform/store.hpp"
#include "state/numbers.hpp"

namespace fd {

int32_t dragWinCoins(int32_t coins, float bonuspoints, int w) {
    float total = static_cast<float>(coins) + bonuspoints + 50.0f * static_cast<float>(w) + 1500.0f;
    return R(total);
}

float dragWinShownTotal(float bonuspoints, int w) { return bonuspoints + 50.0f * static_cast<float>(w) + 700.0f; }

void ladderAfterWin(Store& s, float d) {
    s.setInt("haviot", 0);
    int v0 = s.getInt("voitot0s"), v1 = s.getInt("voitot1s"), v2 = s.getInt("voitot2s");
    int diff = s.getInt("difficult");
    if (d < -2.0f) {
        // A big win: the third one in a row moves the opponent to 2 (from
        // 2 up to 3, from 3 back to 2).
        if (v2 >= 2) {
            s.setInt("difficult", diff == 2 ? 3 : 2);
            s.setInt("voitot2s", 0);
            return;
        }
        s.setInt("voitot2s", v2 + 1);
    } else if (d < -1.1f) {
        if (diff < -1 || diff > 2) return;
        if (v1 >= 2) {
            s.setInt("difficult", diff + 1);
            s.setInt("voitot1s", 0);
            return;
        }
    } else {
        if (diff == 0 || diff == 1) {
            if (v0 >= 4) {
                s.setInt("difficult", diff + 1);
                s.setInt("voitot0s", 0);
            } else {
                s.setInt("voitot0s", v0 + 1);
            }
        } else if (diff == -1) {
            s.setInt("difficult", 0);
            s.setInt("haviot", 0);
        }
        return;
    }
    s.setInt("voitot1s", v1 + 1);
    s.setInt("voitot0s", v0 + 1);
}

void ladderAfterLoss(Store& s) {
    int haviot = s.getInt("haviot");
    int diff = s.getInt("difficult");
    if (diff == 0) {
        if (haviot >= 3)
            s.setInt("difficult", -1);
        else
            s.setInt("haviot", haviot + 1);
    } else if (diff >= 1 && diff <= 3) {
        s.setInt("difficult", diff - 1);
    }
    s.setInt("voitot1s", 0);
    s.setInt("voitot0s", 0);
    s.setInt("voitot2s", 0);
}

void ladderFarAhead(Store& s) {
    int v2 = s.getInt("voitot2s"), v1 = s.getInt("voitot1s");
    int diff = s.getInt("difficult");
    if (v2 >= 2) {
        s.setInt("difficult", diff == 2 ? 3 : 2);
        s.setInt("voitot2s", 0);
        s.setInt("haviot", 0);
        return;
    }
    s.setInt("voitot2s", v2 + 1);
    s.setInt("voitot1s", v1 + 1);
    if (diff != 2) s.setInt("voitot0s", s.getInt("voitot0s") + 1);
    s.setInt("haviot", 0);
}

}  // namespace fd
