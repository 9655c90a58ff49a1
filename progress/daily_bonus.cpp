/*
 * Runs the day check once at creation and shows its outcome in the garage. checkDay decides and
 * writes the store, while this component keeps the day texts, puts up the panel and refreshes the
 * counter. Separately, each frame polls the back key.
 */
#include "progress/daily_bonus.hpp"

#include "engine/controls.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "progress/day_check.hpp"
#include "progress/garage_feedback.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {

void DailyBonus::onCreated() {
    Store& store = runtime().store();
    const int day = runtime().date().day;
    dayis = std::to_string(day);
    // Read before checkDay, which overwrites the key with today on a new day. On the very first
    // start there is no key, so today stands in.
    lastday = keys::lastDay.present(store) ? keys::lastDay.get(store) : dayis;
    const DayCheckOutcome out = checkDay(store, day);
    howmanyday = out.daysPlayed;
    if (!out.newDay) return;
    lastday = dayis;
    if (out.showPromo && !ridermainos.empty()) {
        if (Object* canvas = scene().find(names::kCanvas)) {
            if (Object* panel = scene().instantiate(ridermainos, canvas->position(), canvas->rotation())) {
                panel->setParent(canvas, false);
                panel->setLocalPosition({0, 0, 0});
            }
        }
    }
    // The counter shows the balance itself, whatever the scene set before.
    coins = keys::coins.get(store);
    showBalance(scene(), coins);
}

void DailyBonus::onUpdate(float) {
    if (runtime().controls().backPresses() > 0) runtime().quit();
}

}  // namespace fd
