/*
 * Ends a ride by wearing the parts, copying their stored conditions into the fields and loading
 * the ride or garage scene. The wear has to come first, since the copies and the broken test
 * follow from it.
 */
#include "modes/restart.hpp"

#include "engine/runtime.hpp"
#include "garage/moped_assembly.hpp"
#include "modes/gamelogic.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "state/part_wear.hpp"
#include "state/keys.hpp"
#include "state/worlds.hpp"

namespace fd {

bool restart::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"restartnew", &restart::restartnew}, {"removeall", &restart::removeall}});
}

void restart::restartnew() {
    Store& st = runtime().store();
    Scene& s = scene();
    applyPerRideWear(st);
    // Slot n of the store lands in entry n, so the list needs at least kPartSlots entries, in slot
    // order.
    int* kunto[] = {&osankunto0, &osankunto1, &osankunto2, &osankunto3, &osankunto4, &osankunto5, &osankunto6};
    for (int n = 0; n < kPartSlots; ++n) *kunto[n] = st.getInt(key("partcondition", n));
    // Reads voitti before it is cleared below; ratais is written only when maa is under 1000.
    if (st.getInt("maa") < 1000 && voitti == 0)
        if (Object* g = s.find("gamelogic"))
            if (auto* gl = g->get<gamelogic>()) st.setInt("ratais", gl->ranss);
    voitti = 0;
    setMasterVolume(1);
    bool broken = isMopedBroken(st);
    if (Object* b = s.find("bikespawn"))
        if (auto* spawn = b->get<MopedAssembly>()) {
            spawn->loadingtext = broken ? "Bike is broken\nLoading garage..." : "Loading track...";
            spawn->makeloading();
        }
    runtime().time().timeScale = 1;
    runtime().loadScene(broken ? scenes::kGarage : scenes::kRide);
}

void restart::removeall() { runtime().store().deleteAll(); }

}  // namespace fd
