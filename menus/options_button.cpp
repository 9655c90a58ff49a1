#include "menus/options_button.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/showroom.hpp"
#include "garage/ui_lookup.hpp"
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

void OptionsButton::buttonSound() {
    if (Object* sounds = scene().find(names::kEffectsSound)) sounds->sendMessage(names::kButtonSound);
}

void OptionsButton::showopti() {
    Showroom* room = findOn<Showroom>(scene(), names::kRenderPlace);
    switch (shownumber) {
        case kDrive:
            buttonSound();
            if (room) room->tarkastakuntoo();
            break;
        case kCoinShop:
            buttonSound();
            moveTo(scene(), names::kCoinShop, {0, 0, 0});
            break;
        case kPauseRide:
            pauseRide();
            break;
        case kMopedShop:
        case kStorage:
            buttonSound();
            if (room) room->openShopWindow(shownumber == kStorage);
            break;
        default:
            break;
    }
}

void OptionsButton::hideoptions() {
    Showroom* room = findOn<Showroom>(scene(), names::kRenderPlace);
    switch (shownumber) {
        case kDrive:
            buttonSound();
            break;
        case kCoinShop:
            buttonSound();
            moveTo(scene(), names::kCoinShop, {9990, 0, 0});
            if (room) room->rotationAllowed = 1;
            break;
        case kPauseRide:
            resumeRide();
            break;
        case kRaceWindow:
            moveTo(scene(), names::kRaceWindow, {9990, 0, 0});
            break;
        case kMopedShop:
            if (room) room->closeShopWindow();
            break;
        case kStorage:
            buttonSound();
            if (room) room->closeStorageWindow();
            break;
        default:
            break;
    }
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
