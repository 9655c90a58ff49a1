// RaceRestart: the result card's button. It wears the parts by one ride,
// remembers the track after a loss, and reloads the ride, or the garage
// for a broken moped.
#pragma once
#include <array>

#include "engine/component.hpp"
#include "state/part_wear.hpp"

namespace fd {

// The result card's button, on the scene object "restartmenu".
class RaceRestart : public Component {
public:
    std::array<int, kPartSlots> partCondition{};  // after the ride's wear
    int won = 0;  // 1 = the race just run was won

    void restartnew();  // the button: wear, then the next ride or the garage
    void removeall();   // clears the whole save store
    bool invoke(std::string_view op) override;
};

}  // namespace fd
