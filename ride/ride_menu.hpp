// RideMenu: the actions of the in-ride menu that leave the ride: back to
// the garage, out of the online lobby, and the two settings that reload the
// ride.
//
// The rooms service of the online race is reached by messages to the scene
// object kRoomsObject ("removeownobjects", "leaveroom", "disconnect"); a
// scene without it simply has no room to leave.
#pragma once
#include <array>
#include <string_view>

#include "engine/component.hpp"
#include "state/names.hpp"
#include "state/part_wear.hpp"

namespace fd {

// The in-ride menu, on "gamemenu".
class RideMenu : public Component {
public:
    int buttons = 0;
    int gears = 0;
    // The part conditions of the last wear step (online race only).
    std::array<int, kPartSlots> partCondition{};

    static constexpr const char* kRoomsObject = names::kRoomsClient;
    static constexpr const char* kBrokenText = "Bike is broken\nLoading garage...";
    static constexpr float kOnlineExitDelay = 2;
    // The settings buttons say what the ride has now.
    static constexpr const char* kRightHandedText = "Controls:\nRight hand";
    static constexpr const char* kLeftHandedText = "Controls:\nLeft hand";
    static constexpr const char* kManualGearsText = "Gears:\nManual";
    static constexpr const char* kAutomaticGearsText = "Gears:\nAutomatic";
    static constexpr const char* kControlsButton = "controlsbutton";
    static constexpr const char* kGearsButton = "gearsbutton";

    // The two settings are read from the store, so each press switches
    // to the other choice.
    void onStart() override;

    void togaragee();
    void lobbystapois();
    void changecontrols();
    void changegears();
    // Timed loads after leaving an online race.
    void loadgarage();
    void loadlobby();

    bool invoke(std::string_view op) override;

private:
    void rooms(std::string_view op);
    void showLoading(std::string_view op);
};

}  // namespace fd
