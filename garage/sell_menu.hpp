// The sell window, on "sellmenu": it offers the moped in use for half its
// shop price ("sellprizeinfo") and sells it on "sellnowbutton". After the
// sale no moped is in use, the garage copy "mopo1" is gone, the buttons
// that need a moped are off and the window is out of view.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class Scene;

class SellMenu : public Component {
public:
    int mopedworth = 0;  // the offer
    int mopo = 0;        // the moped in use when the offer was made (0: none)
    int coins = 0;       // the balance after the sale

    // Works out the offer for the moped in use and shows it; with no moped
    // in use the offer stays as it was and the sell button stays off.
    void checkprize();
    // Sells the moped in use at the offer.
    void sellbike();

    bool invoke(std::string_view op) override;
};

// Brings the sell window into view with the offer for the moped in use.
void openSellMenu(Scene& scene);
// Moves the sell window out of view (9990, 150, 0).
void closeSellMenu(Scene& scene);

}  // namespace fd
