// An upgrade level button of the upgrades view: one category (motor, rpm,
// suspension, turbo) of one moped. A press buys the next level, or raises
// a lowered level for free up to the highest level paid; its minus button
// lowers the level.
//
// Children by index: 0 the price ("MAX" at level 10), 2 the level
// ("3 / 10"), 3 the minus button, shown above level 1.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class UpgradeButton : public Component {
public:
    int isrpm = 0;       // the category: 0 motor, 1 rpm, 2 suspension, 3 turbo (set by the scene)
    int bikenumber = 0;  // the moped it belongs to (set by the scene)
    int prize = 2000;    // the price of the next level; the scene may set another
    int originalprize = 2000;  // the base the level prices grow from
    int level = 1;
    int paidlevel = 1;
    int coins = 0;     // the balance read by the last press
    int paidpart = 0;  // the purchase count after the last purchase

    void onStart() override;
    // Shows the button with the base price taken from the moped number.
    void check();
    void click();
    void minuspower();

    bool invoke(std::string_view op) override;

private:
    // Reads the levels and shows them; `hideMinusAtOne` as check does.
    void show(bool hideMinusAtOne);
    void showPriceAndLevel();
    void showMinus(bool on);
    void scaleTurboModel();
};

}  // namespace fd
