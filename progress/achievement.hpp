// One entry of the garage's achievement list (`achi`): its button at child 0
// (an image and a button) and its progress text at child 2. `check` shows
// the progress of its statistic, or a claim button once the goal is passed;
// `take` pays the prize once and marks the entry done for good.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class Achievement : public Component {
public:
    int achinumber = 1;  // 1..54
    int done = 0;        // sprite of a claimed entry's button
    int cash = 0;        // sprite of a claimable entry's button
    int coins = 0;       // the balance after the last claim

    void check();
    void take();
    bool invoke(std::string_view op) override;
};

// Runs `check` on every entry under `root` (hidden ones too).
void checkAchievements(Object& root);

}  // namespace fd
