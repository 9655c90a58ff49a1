// The coin offer panel (`coinoffer`) on "coinoffers": `close` puts it away,
// `openshop` swaps it for the coin shop "shopmenu", and `buygas` pays the
// price from the balance and reloads the garage (nothing happens when the
// balance is short).
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class Store;

class CoinOffer : public Component {
public:
    int coins = 0;       // the balance after the purchase
    int prize = 10000;   // the price

    void close();
    void openshop();
    void buygas();
    bool invoke(std::string_view op) override;
};

// The purchase itself: with at least `price` coins, takes them and marks
// the purchase in one batch and returns the new balance; -1 (nothing
// written) when the balance is short.
int buyCoinOffer(Store& store, int price);

}  // namespace fd
