/*
 * Turns an operation name into one analytics event. EventTracker only passes the name on;
 * recordTrackedEvent picks the parameters, reading the store at that moment, and hands the event
 * to the run's Analytics service.
 */
#include "online/event_tracker.hpp"

#include <string>

#include "engine/runtime.hpp"
#include "platform/backend.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

// The events whose one parameter is their own name with an empty text.
constexpr const char* kPlainEvents[] = {
    "rankinglistaan", "rankinglistaan2", "avaapartsmenun", "shadows",      "avaapaintmenun", "avaatriplan",
    "ostaapartsin",   "ostaapaintin",    "rahaosto1",      "rahaosto2",    "rahaosto3ads",   "invitee",
    "faceleaderiin",  "experttiin",      "sharee",         "restart"};

}  // namespace

bool recordTrackedEvent(Runtime& rt, std::string_view op) {
    using Params = std::vector<std::pair<std::string, EventValue>>;
    const Store& st = rt.store();
    std::string name(op);
    Params params;
    if (op == "bikesiin") {
        // The store's numbers are widened to int64_t, the integer type used for event values here.
        params = {{"coinssei", int64_t{keys::coins.get(st)}}, {"bike", int64_t{keys::lastMoped.get(st)}}};
    } else if (op == "tracks") {
        params = {{"track", int64_t{keys::worldCode.get(st)}}};
    } else if (op == "doublecoins") {
        params = {{"coins", int64_t{keys::coins.get(st)}}};
    } else if (op == "playday") {
        params = {{"dayis", int64_t{keys::daysPlayed.get(st)}}};
    } else {
        // Checked against the list so that an unknown name returns false and records nothing.
        // "restart" gives the event "restart" with the parameter "restart" set to an empty text.
        bool known = false;
        for (const char* e : kPlainEvents) known = known || op == e;
        if (!known) return false;
        params = {{name, std::string()}};
    }
    // The game goes on whatever becomes of the event.
    if (Analytics* a = rt.service<Analytics>()) a->record(name, std::move(params));
    // True means the name was recognised, even when no Analytics service took the event.
    return true;
}

bool EventTracker::invoke(std::string_view op) { return recordTrackedEvent(runtime(), op); }

}  // namespace fd
