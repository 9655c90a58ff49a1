/*
 * Compares today's number, as text, with the saved one and updates the day keys when they differ.
 */
#include "progress/day_check.hpp"

#include <string>

#include "platform/store.hpp"
#include "state/save_keys.hpp"

namespace fd {

DayCheckOutcome checkDay(Store& store, int dayOfMonth) {
    DayCheckOutcome out;
    const std::string today = std::to_string(dayOfMonth);
    out.daysPlayed = keys::daysPlayed.get(store);
    if (!keys::lastDay.present(store)) {
        keys::lastDay.set(store, today);  // the very first start is not a new day
        return out;
    }
    if (keys::lastDay.get(store) == today) return out;
    out.newDay = true;
    out.daysPlayed += 1;
    // Taken before the mark is written below, after which the key would be present and the panel
    // would not show.
    out.showPromo = !keys::promoPanelShown.present(store);
    // Stays open until the function returns, so it covers each write that follows.
    Store::Batch batch(store);
    if (out.showPromo) keys::promoPanelShown.set(store, 1);
    keys::dailyWheelieRecord.set(store, 0.0f);
    keys::doubleCoinsWatched.set(store, 0);
    keys::lastDay.set(store, today);
    keys::daysPlayed.set(store, out.daysPlayed);
    return out;
}

}  // namespace fd
