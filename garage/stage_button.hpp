// A stage button of the parts menu ("buybuttonii1" .. "buybuttonii5"): it
// sells one stage of the slot its category button shows. The first press
// puts the question up ("confirmbutton"); the answer, or a second press
// while the question stands, buys. Buying the stage already fitted
// repairs it at the same price.
//
// Children by index: 0 the picture, 1 and 2 each a frame image as their
// child 0, 3 the label, 4 the price, 5 the state ("Buy", "100%",
// "Repair\n36%").
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class StageButton : public Component {
public:
    int partnumber = 0;   // the stage it sells (set by the scene)
    int parttype = 0;     // the slot shown, set on every refresh
    int price = 0;        // the stage's price for the moped in use
    float condition = 0;  // the part's condition when this stage is fitted, else 0
    int moponumero = 0;   // the moped in use
    // Pictures (sprite ids) and labels: index = slot for slots 0 to 5,
    // 6 to 9 the motor's by moped.
    std::array<int, 10> uppikuvat{};
    std::array<std::string, 10> uppitekstit;
    int isused = 0;        // 1 when this stage is the one fitted
    int coins = 0;         // the balance read by the last purchase
    bool isserious = false;  // the question was put; the next press buys

    // Refreshes this button for slot `slot`.
    void checkme(int slot);
    void inusenow() { isused = 1; }
    void notinusenow() { isused = 0; }
    void buyme();
    void updatelist();

    bool invoke(std::string_view op) override;

private:
    void askFirst();
    void buyNow();
};

}  // namespace fd
