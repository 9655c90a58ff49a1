// The garage's paid entry to the online race, on the window "gotoonline":
// 10000 coins, then the lobby (scene 2); short of coins, the coin shop.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class OnlineEntry : public Component {
public:
    static constexpr int kEntryFee = 10000;

    void gotonline();
    // Hides and shows the entry window.
    void closeonlinee();
    void openonline();
    bool invoke(std::string_view op) override;
};

}  // namespace fd
