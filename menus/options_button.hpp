// An options button, on each button that opens or closes one of the game's
// windows: its entry number says which, its open action ("showopti") and
// its close action ("hideoptions") dispatch on it. Entry 11 pauses and
// resumes the ride; the garage's entries come with the garage.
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

    static constexpr int kPauseRide = 11;

private:
    void pauseRide();
    void resumeRide();
};

}  // namespace fd
