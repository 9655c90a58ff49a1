/*
 * Starts rides from the garage. Each entry saves its world code and calls rideFromGarage, which
 * makes sure of a moped, wears the parts if asked, puts up the overlay and loads the ride scene.
 * The code has to be saved first, as rideFromGarage neither sets nor checks it. The ghost race
 * also leaves a request in a runtime service.
 */
#include "garage/race_entries.hpp"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "garage/moped_assembly.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/ghost_race.hpp"
#include "state/names.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

constexpr int kLastChallenge = 400;

}  // namespace

// A saved code of 1..400 is returned without a look at its state: 37 gives 37. Any other code
// starts a search upward from 1, and 1 is also the answer when no challenge is open.
int nextChallenge(const Store& store) {
    const int w = keys::worldCode.get(store);
    if (w >= 1 && w <= kLastChallenge) return w;
    for (int n = 1; n <= kLastChallenge; ++n)
        if (challengeState(n, store) == ChallengeState::Open) return n;
    return 1;
}

bool RaceEntries::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"startrace", &RaceEntries::startrace},
                              {"starthighway", &RaceEntries::starthighway},
                              {"racemybest", &RaceEntries::racemybest}});
}

// The best run's file is looked for only here, so the button and its caption keep this state until
// the component starts again.
void RaceEntries::onStart() {
    showNextChallenge();
    // Racing your best needs a best mile run to race.
    const bool best = std::filesystem::exists(bestPathFile(runtime().store().path(), "mile"));
    if (auto* b = findOn<UiButton>(scene(), "racemybestbutton")) b->interactable = best;
    if (Object* o = scene().find("racemybestbutton"))
        if (Object* caption = o->child(0))
            if (auto* t = caption->get<UiText>()) t->text = best ? "Race my best mile" : "No mile run yet";
}

void RaceEntries::showNextChallenge() {
    const int n = nextChallenge(runtime().store());
    if (auto* t = findOn<UiText>(scene(), "startnext"))
        t->text = "Challenge " + std::to_string(n) + ", " + distanceClass(n).label;
}

void rideFromGarage(Scene& garage, const char* loadingText, bool wearParts) {
    Runtime& rt = garage.runtime();
    Store& st = rt.store();
    // A ride always has a moped: with none in use (or one without a model)
    // the first moped is put in use.
    if (const int n = keys::mopedInUse.get(st); n <= 0 || !rt.hasTemplate(names::mopedTemplate(n))) {
        logLine(n <= 0 ? std::string("garage: no moped in use; moped 1 is in use now")
                       : "garage: moped " + std::to_string(n) + " is not in the catalogue; moped 1 is in use now");
        // The batch ends with this block, before the wear below works on the store.
        Store::Batch first(st);
        keys::mopedInUse.set(st, 1);
        // Part stages and conditions are saved per slot, not per moped, so without this reset
        // moped 1 would take over the values left by the moped before it.
        for (int p = 0; p < kPartSlots; ++p) {
            keys::partInUse(p).set(st, 0);
            keys::partCondition(p).set(st, 100);
        }
    }
    // Follows the fallback, so a moped just put in use is worn by this ride as well.
    if (wearParts) applyPerRideWear(st);
    if (auto* spawn = findOn<MopedAssembly>(garage, names::kMopedAssembly)) {
        // The text is set first, so that it is in place when makeloading runs.
        spawn->loadingtext = loadingText;
        spawn->makeloading();
    }
    // The time scale is held by the runtime, not the garage scene, so it is set to normal speed
    // before the ride loads.
    rt.time().timeScale = 1;
    rt.loadScene(scenes::kRide);
}

void RaceEntries::startrace() {
    // Once saved, the number is in range, so nextChallenge keeps returning it until the world code
    // changes.
    keys::worldCode.set(runtime().store(), nextChallenge(runtime().store()));
    rideFromGarage(scene(), "Loading track...\n", true);
}

void RaceEntries::racemybest() {
    GhostRaceRequest* request = runtime().service<GhostRaceRequest>();
    // A request from an earlier press is reused; the service is created only when there is none.
    if (!request) request = &runtime().setService(std::make_shared<GhostRaceRequest>());
    request->on = true;
    keys::worldCode.set(runtime().store(), worlds::kFreeRace);
    rideFromGarage(scene(), "Loading track...\n", true);
}

void RaceEntries::starthighway() {
    keys::worldCode.set(runtime().store(), worlds::kHighway);
    rideFromGarage(scene(), "Loading Highway...\n", true);
}

}  // namespace fd
