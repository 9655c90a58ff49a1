// A track button: buys a numbered track for its price and, once bought,
// selects it as the next ride. Child 0 is the caption ("Select" once
// bought), child 1 the price tag, child 2 a note cleared once bought.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class TrackButton : public Component {
public:
    explicit TrackButton(int track = 0) : maanumero(track) {}

    int maanumero = 0;     // the track (world code) of this button; 0 the random track
    int unlocked = 0;      // 1: bought
    int prize = 10000;     // its price in coins
    int coinsis = 0;       // the coins left after the purchase

    void onStart() override;
    void click();
    bool invoke(std::string_view op) override;

private:
    void showBought();
};

}  // namespace fd
