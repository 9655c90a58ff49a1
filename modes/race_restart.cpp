/*
 * Closes a finished race and picks the next scene from the state of the parts. The steps of
 * restartnew build on each other: the wear is applied before the conditions are read, and the one
 * verdict on the moped decides both the loading text and the scene.
 */
#include "modes/race_restart.hpp"

#include "engine/runtime.hpp"
#include "garage/moped_assembly.hpp"
#include "modes/drag_race.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

bool RaceRestart::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"restartnew", &RaceRestart::restartnew}, {"removeall", &RaceRestart::removeall}});
}

void RaceRestart::restartnew() {
    Store& st = runtime().store();
    Scene& s = scene();
    applyPerRideWear(st);
    for (int n = 0; n < kPartSlots; ++n) partCondition[static_cast<size_t>(n)] = keys::partCondition(n).get(st);
    // After a loss the same drawn track comes again.
    if (keys::worldCode.get(st) < worlds::kCity && won == 0)
        if (Object* g = s.find(names::kRace))
            if (auto* race = g->get<DragRace>()) keys::nextTrack.set(st, race->drawnTrack);
    // Cleared only now, because the track test above still needs the result.
    won = 0;
    setMasterVolume(1);
    const bool broken = isMopedBroken(st);
    if (Object* b = s.find(names::kMopedAssembly))
        if (auto* spawn = b->get<MopedAssembly>()) {
            spawn->loadingtext = broken ? "Bike is broken\nLoading garage..." : "Loading track...";
            spawn->makeloading();
        }
    // The time scale belongs to the runtime, not to the scene, so it is set to normal before the
    // load.
    runtime().time().timeScale = 1;
    runtime().loadScene(broken ? scenes::kGarage : scenes::kRide);
}

void RaceRestart::removeall() { runtime().store().deleteAll(); }

}  // namespace fd
