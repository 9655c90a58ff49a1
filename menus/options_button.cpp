#include "menus/options_button.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "ride/ride_pause.hpp"
#include "state/names.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {

void moveTo(Scene& s, const char* name, Vec3 p) {
    if (Object* o = s.find(name)) o->setLocalPosition(p);
}

}  // namespace

bool OptionsButton::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"showopti", &OptionsButton::showopti}, {"hideoptions", &OptionsButton::hideoptions}});
}

void OptionsButton::showopti() {
    if (shownumber == kPauseRide) pauseRide();
}

void OptionsButton::hideoptions() {
    if (shownumber == kPauseRide) resumeRide();
}

// In the online race only the menu comes and goes; elsewhere the ride
// freezes: no sound, the moped switched off, hidden and held, no time.
void OptionsButton::pauseRide() {
    Scene& s = scene();
    moveTo(s, names::kScoreFrame, {9990, 0, 0});
    moveTo(s, names::kRideMenu, {0, 0, 0});
    if (s.index() == scenes::kOnlineRace) return;
    setMasterVolume(0);
    if (Object* moped = s.find(names::kPlayerMoped)) holdMopedForPause(*moped);
    runtime().time().timeScale = 0;
}

void OptionsButton::resumeRide() {
    Scene& s = scene();
    moveTo(s, names::kRideMenu, {9990, 0, 0});
    if (s.index() == scenes::kOnlineRace) return;
    setMasterVolume(1);
    // The back key's pause silenced the effect bank; without this the
    // wheelie warning, the horn and the record sound stay mute for the rest
    // of the ride.
    if (Object* bank = s.find(names::kEffectsSound))
        if (auto* source = bank->get<AudioSource>()) source->volume = 1;
    runtime().time().timeScale = 1;
    if (Object* moped = s.find(names::kPlayerMoped)) releaseMopedAfterPause(*moped);
}

}  // namespace fd
