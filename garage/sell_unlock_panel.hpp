// The older moped selection's unlock panel, on "selectglobalmopo": its
// button selects moped `mopo` (when `unlocked` is 1) or unlocks it for
// `prize` coins, then opens the garage's menus for it and moves the panel
// out of view. Short of coins, the coin shop comes up and nothing changes.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class MopedUnlockPanel : public Component {
public:
    int unlocked = 0;   // 1: selects without charging (set by the scene)
    int prize = 5000;   // the unlock price
    int mopo = 0;       // the moped to select or unlock
    int coinsis = 0;    // the balance during the purchase
    int paidpart = 0;   // the count of unlocked mopeds after the purchase

    void click();

    bool invoke(std::string_view op) override;

private:
    void enableMenus(bool withDailyEvent);
};

}  // namespace fd
