/*
 * Ends or reloads the ride when the menu asks, with the operations arriving by name through invoke
 * and leading to a scene load. Outside the online race the garage loads at once; from the race the
 * room is told first, wear is applied, and the load follows after a delay. The names handed to
 * invokeLater match entries in invoke's table, so the two must be renamed together.
 */
#include "ride/gamemenu.hpp"

#include <array>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "state/part_wear.hpp"
#include "state/keys.hpp"
#include "state/worlds.hpp"

namespace fd {

void gamemenu::rooms(std::string_view op) {
    if (Object* r = scene().find(kRoomsObject)) r->sendMessage(op);
}

void gamemenu::showLoading(std::string_view op) {
    if (Object* spawn = scene().find("bikespawn")) spawn->sendMessage(op);
}

void gamemenu::togaragee() {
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
    // Wear comes first, so that the conditions copied below and the broken check both read the
    // store after it.
    applyPerRideWear(store);
    // Seven fields are listed, so this relies on kPartSlots being 7: a larger count would leave
    // null pointers at the end for the loop to write through.
    std::array<int*, kPartSlots> kunto{&osankunto0, &osankunto1, &osankunto2, &osankunto3,
                                       &osankunto4, &osankunto5, &osankunto6};
    for (int i = 0; i < kPartSlots; ++i) *kunto[i] = store.getInt(key("partcondition", i));
    // A broken moped also disconnects and goes to the garage; otherwise no disconnect is sent and
    // the lobby loads, after the same 2 seconds.
    if (isMopedBroken(store)) {
        showLoading("makeloading3");
        rooms("removeownobjects");
        rooms("disconnect");
        object().invokeLater("loadgarage", kOnlineExitDelay);
    } else {
        rooms("removeownobjects");
        object().invokeLater("loadlobby", kOnlineExitDelay);
    }
}

void gamemenu::loadgarage() { runtime().loadScene(scenes::kGarage); }
void gamemenu::loadlobby() { runtime().loadScene(scenes::kOnlineLobby); }

void gamemenu::lobbystapois() {
    rooms("disconnect");
    runtime().loadScene(scenes::kGarage);
}

void gamemenu::changecontrols() {
    showLoading("makeloading");
    runtime().store().setInt("buttons", buttons == 1 ? 0 : 1);
    runtime().loadScene(scenes::kRide);
}

void gamemenu::changegears() {
    if (gears == 1) {
        gears = 0;
        runtime().store().setInt("gears", 0);
    } else {
        runtime().store().setInt("gears", 1);
    }
    runtime().loadScene(scenes::kRide);
}

bool gamemenu::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"togaragee", &gamemenu::togaragee},
                              {"lobbystapois", &gamemenu::lobbystapois},
                              {"changecontrols", &gamemenu::changecontrols},
                              {"changegears", &gamemenu::changegears},
                              {"loadgarage", &gamemenu::loadgarage},
                              {"loadlobby", &gamemenu::loadlobby}});
}

}  // namespace fd
