/*
 * Puts the saved world code into words and starts that ride on a press. The text is checked at
 * start and on every frame, but rewritten only when the code differs from the one last shown.
 */
#include "garage/track_select_start.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/race_entries.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

std::string describeRide(int w) {
    if (w == worlds::kCity) return "City ride";
    if (w == worlds::kHighway) return "Highway ride";
    if (w == worlds::kOnline) return "Online race";
    // The named rides have returned before this, so the w <= 0 test further down cannot catch one
    // of them, whatever its code.
    const std::string distance = distanceClass(w).label;
    if (w == worlds::kFreeRace) return "Free race, " + distance;
    if (w <= 0) return "Random track, " + distance;
    std::string ride = "Challenge " + std::to_string(w) + ", " + distance;
    // A challenge whose code is in the track table gets the track's name appended; one without an
    // entry ends at the distance.
    for (const TrackInfo& t : trackTable())
        if (t.worldCode == w) ride += ", " + std::string(t.name);
    return ride;
}

bool CompetitionStart::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"pressnow", &CompetitionStart::pressnow}});
}

void CompetitionStart::onStart() { showSavedRide(); }

// The track buttons and level selectors change the saved code while the
// window is open.
void CompetitionStart::onUpdate(float) { showSavedRide(); }

void CompetitionStart::showSavedRide() {
    const int w = keys::worldCode.get(runtime().store());
    if (w == shown_) return;
    // Remembered before the text is looked up, so if the text is missing it is not searched for
    // again until the code changes.
    shown_ = w;
    if (Object* o = scene().find(names::kSavedRideText))
        if (auto* t = o->get<UiText>()) t->text = "Next ride: " + describeRide(w);
}

void CompetitionStart::pressnow() { rideFromGarage(scene(), "Loading track...\n", false); }

}  // namespace fd
