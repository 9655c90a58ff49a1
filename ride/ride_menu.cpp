/*
 * Carries out the menu actions that load another scene or reload the ride. The two settings live
 * in the store: a press saves the other value and reloads, and the reloaded ride's onStart reads
 * it back and writes the captions. Leaving an online race takes messages to the rooms object, a
 * wear step and a delayed load, while the other exits load at once.
 */
#include "ride/ride_menu.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {

// The caption is the button's first child; if the button, child or text is missing, nothing
// happens.
void setCaption(Scene& s, const char* button, const char* caption) {
    Object* b = s.find(button);
    Object* label = b ? b->child(0) : nullptr;
    if (UiText* t = label ? label->get<UiText>() : nullptr) t->text = caption;
}

}  // namespace

void RideMenu::onStart() {
    Store& store = runtime().store();
    buttons = keys::rideButtons.get(store);
    gears = keys::rideGears.get(store);
    setCaption(scene(), kControlsButton, buttons == 1 ? kLeftHandedText : kRightHandedText);
    setCaption(scene(), kGearsButton, gears == 1 ? kAutomaticGearsText : kManualGearsText);
}

void RideMenu::rooms(std::string_view op) {
    if (Object* r = scene().find(kRoomsObject)) r->sendMessage(op);
}

void RideMenu::showLoading(std::string_view op) {
    if (Object* spawn = scene().find(names::kMopedAssembly)) spawn->sendMessage(op);
}

void RideMenu::togaragee() {
    showLoading("makeloading");
    if (scene().index() != scenes::kOnlineRace) {
        // A pause froze the game; the garage must not start frozen.
        runtime().time().timeScale = 1;
        runtime().loadScene(scenes::kGarage);
        return;
    }
    rooms("removeownobjects");
    rooms("leaveroom");
    Store& store = runtime().store();
    // The wear step comes first, since the copies and the broken check below both read the store
    // after it.
    applyPerRideWear(store);
    for (int i = 0; i < kPartSlots; ++i) partCondition[static_cast<size_t>(i)] = keys::partCondition(i).get(store);
    if (isMopedBroken(store)) {
        showLoading("makeloading3");
        rooms("removeownobjects");
        rooms("disconnect");
        // The load comes 2 seconds after the room messages; a broken moped leads to the garage, a
        // working one to the lobby.
        object().invokeLater("loadgarage", kOnlineExitDelay);
    } else {
        rooms("removeownobjects");
        object().invokeLater("loadlobby", kOnlineExitDelay);
    }
}

void RideMenu::loadgarage() { runtime().loadScene(scenes::kGarage); }
void RideMenu::loadlobby() { runtime().loadScene(scenes::kOnlineLobby); }

void RideMenu::lobbystapois() {
    rooms("disconnect");
    runtime().loadScene(scenes::kGarage);
}

void RideMenu::changecontrols() {
    showLoading("makeloading");
    // The field itself is left alone, as the reloaded ride sets it from the store. A 1 saves 0,
    // any other value saves 1.
    keys::rideButtons.set(runtime().store(), buttons == 1 ? 0 : 1);
    // The menu is open on a paused ride; the reloaded ride must not start frozen.
    runtime().time().timeScale = 1;
    runtime().loadScene(scenes::kRide);
}

void RideMenu::changegears() {
    // Any value other than 1 counts as manual, as it does for the caption, and is switched to 1.
    if (gears == 1) {
        gears = 0;
        keys::rideGears.set(runtime().store(), 0);
    } else {
        keys::rideGears.set(runtime().store(), 1);
    }
    runtime().time().timeScale = 1;
    runtime().loadScene(scenes::kRide);
}

bool RideMenu::invoke(std::string_view op) {
    // loadgarage and loadlobby are listed as well, because togaragee() asks for them by name.
    return dispatchOperation(*this, op,
                             {{"togaragee", &RideMenu::togaragee},
                              {"lobbystapois", &RideMenu::lobbystapois},
                              {"changecontrols", &RideMenu::changecontrols},
                              {"changegears", &RideMenu::changegears},
                              {"loadgarage", &RideMenu::loadgarage},
                              {"loadlobby", &RideMenu::loadlobby}});
}

}  // namespace fd
