// gamemenu: the actions of the in-ride menu "gamemenu" that leave the ride:
// back to the garage, out of the online lobby, and the two settings that
// reload the ride.
//
// The rooms service of the online race is reached by messages to the scene
// object kRoomsObject ("removeownobjects", "leaveroom", "disconnect"); a
// scene without it simply has no room to leave.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class gamemenu : public Component {
public:
    int buttons = 0;
    int gears = 0;
    // The part conditions of the last wear step (online race only).
    int osankunto0 = 0, osankunto1 = 0, osankunto2 = 0, osankunto3 = 0;
    int osankunto4 = 0, osankunto5 = 0, osankunto6 = 0;

    static constexpr const char* kRoomsObject = "roomsclient";
    static constexpr const char* kBrokenText = "Bike is broken\nLoading garage...";
    static constexpr float kOnlineExitDelay = 2;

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
