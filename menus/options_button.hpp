// An options button, on each button that opens or closes one of the game's
// windows: its entry number says which, its open action ("showopti") and
// its close action ("hideoptions") dispatch on it. Entry 11 pauses and
// resumes the ride; in the garage entry 1 is the drive button's break
// check, 7 the coin shop, 15 closes the race window, 22 and 51 open and close the moped shop
// and the storage.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class OptionsButton : public Component {
public:
    explicit OptionsButton(int entry = 0) : shownumber(entry) {}

    int shownumber = 0;  // the entry number

    void showopti();
    void hideoptions();
    bool invoke(std::string_view op) override;

    static constexpr int kDrive = 1;
    static constexpr int kCoinShop = 7;
    static constexpr int kPauseRide = 11;
    static constexpr int kRaceWindow = 15;
    static constexpr int kMopedShop = 22;
    static constexpr int kStorage = 51;

private:
    void pauseRide();
    void resumeRide();
    void buttonSound();
};

}  // namespace fd
