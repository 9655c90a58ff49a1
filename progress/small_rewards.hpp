// The garage's small reward pieces:
// - `RewardPopup` (`rewardd`): its `click` reports the event "avaatriplan"
//   and removes the pop-up, `killme` just removes it;
// - `PromoPanel` (`ridermainos`): the promotional panel the day check shows
//   once; `openaddress` opens the game's store page, `closee` removes it;
// - `ExpertMode` (`expertmodee`) on the expert switch: as it is created it
//   sets "Toggle" from the saved setting and removes the manual gear button
//   "gearbutton" unless expert mode is on and the moped has manual gears;
//   `click` saves the switch and reloads the garage, once `ready` is 1.
#pragma once
#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class RewardPopup : public Component {
public:
    static constexpr const char* kEvent = "avaatriplan";

    void click();
    void killme();
    bool invoke(std::string_view op) override;
};

class PromoPanel : public Component {
public:
    std::string address;  // the store page, from the game's links

    void openaddress();
    void closee();
    bool invoke(std::string_view op) override;
};

// Whether the manual gear button stays: expert mode on, and a moped (0 is
// none) other than 23 and 25, whose gears cannot be changed by hand.
bool keepsGearButton(int expertMode, int moped);

class ExpertMode : public Component {
public:
    int paalla = 0;  // expert mode as loaded
    int ready = 0;   // the switch takes changes only once this is 1

    void onCreated() override;
    void click();
    bool invoke(std::string_view op) override;
};

}  // namespace fd
