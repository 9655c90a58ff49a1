/*
 * Sells the coin offer and swaps its panel with the coin shop. Panels are hidden and shown by
 * position alone, so they stay in the scene and can be moved back. The purchase itself works on
 * the store without the scene, and buygas reloads the garage only after it succeeds.
 */
#include "progress/coin_offer.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

int buyCoinOffer(Store& store, int price) {
    const int c = keys::coins.get(store);
    // A balance equal to the price is enough: 10000 coins at a price of 10000 leave 0, which
    // buygas still takes as a success.
    if (c < price) return -1;
    {
        Store::Batch batch(store);
        keys::coins.set(store, c - price);
        keys::coinPurchaseMark.set(store, 5);
    }
    // A batch the store could not keep is undone whole: then nothing was bought.
    return keys::coins.get(store) == c - price ? c - price : -1;
}

bool CoinOffer::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"close", &CoinOffer::close}, {"openshop", &CoinOffer::openshop}, {"buygas", &CoinOffer::buygas}});
}

void CoinOffer::close() {
    if (Object* panel = scene().find(names::kCoinOffers)) panel->setLocalPosition({9990, 9990, 0});
}

void CoinOffer::openshop() {
    Object* panel = scene().find(names::kCoinOffers);
    // Without the offer panel the shop is not brought up either.
    if (!panel) return;
    panel->setLocalPosition({9990, 9990, 0});
    if (Object* shop = scene().find(names::kCoinShop)) shop->setLocalPosition({0, -20, 0});
}

void CoinOffer::buygas() {
    const int balance = buyCoinOffer(runtime().store(), prize);
    if (balance < 0) return;
    coins = balance;
    runtime().loadScene(scenes::kGarage);
}

}  // namespace fd
