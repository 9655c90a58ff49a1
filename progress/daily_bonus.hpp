// The garage's day check (`dailybonus`): when it is created it compares the
// device's day of the month with the last start's, counts a new day and
// clears the day's counters; the first new day ever puts the promotional
// panel (the template `ridermainos`) on "Canvas". Every frame the back key
// quits the game.
#pragma once
#include <string>

#include "engine/component.hpp"

namespace fd {

class DailyBonus : public Component {
public:
    int howmanyday = 0;       // days played
    std::string dayis;        // today's day of the month
    std::string lastday;      // the day of the last start
    int coins = 0;            // the balance the coin counter shows on a new day
    std::string internetday;  // kept for a server date; the device's date decides
    std::string ridermainos;  // the promotional panel's template

    void onCreated() override;
    void onUpdate(float dt) override;
};

}  // namespace fd
