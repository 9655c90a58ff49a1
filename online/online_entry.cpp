/*
 * Sells the entry to the online race and moves its window in and out of view. gotonline compares
 * the stored coins with the fee, then either opens the coin shop or takes the fee and loads the
 * lobby.
 */
#include "online/online_entry.hpp"

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/purchase_feedback.hpp"
#include "platform/store.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

void OnlineEntry::gotonline() {
    Store& store = runtime().store();
    const int coins = keys::coins.get(store);
    // Exactly 10000 coins are enough and leave 0; 9999 lead to the shop with nothing written.
    if (coins < kEntryFee) {
        openCoinShop(scene(), shortOfCoinsText(kEntryFee, coins));
        return;
    }
    {
        // Paid and bound for the lobby together, or neither.
        Store::Batch batch(store);
        keys::coins.set(store, coins - kEntryFee);
        keys::worldCode.set(store, worlds::kOnline);
    }
    // Outside the block above, so the batch has ended before the lobby is loaded.
    runtime().loadScene(scenes::kOnlineLobby);
}

void OnlineEntry::closeonlinee() {
    // The window stays in the scene and is only moved aside, so openonline can find it again by
    // name.
    if (Object* w = scene().find(names::kOnlineEntry)) w->setLocalPosition({9990, 0, 0});
}

void OnlineEntry::openonline() {
    if (Object* w = scene().find(names::kOnlineEntry)) w->setLocalPosition({0, 0, 0});
}

bool OnlineEntry::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"gotonline", &OnlineEntry::gotonline},
                              {"closeonlinee", &OnlineEntry::closeonlinee},
                              {"openonline", &OnlineEntry::openonline}});
}

}  // namespace fd
