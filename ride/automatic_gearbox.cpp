#include "ride/automatic_gearbox.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {

void AutomaticGearbox::onStart() { on = keys::rideGears.get(runtime().store()) == 1; }

bool AutomaticGearbox::wantsUpshift(const BikeControl& bike) {
    const BikeState& s = bike.state();
    const int gears = static_cast<int>(bike.setting().gears.size());
    if (!s.started || s.crashed || s.neutral || s.currentGear < 1 || s.currentGear + 1 >= gears) return false;
    if (s.throttle <= 0.1f) return false;
    return s.motorRPM >= kShiftRpm;
}

void AutomaticGearbox::onUpdate(float) {
    if (!on || runtime().time().timeScale == 0) return;
    if (!bike_) {
        Object* mopo = scene().find(names::kPlayerMoped);
        bike_ = mopo ? mopo->get<BikeControl>() : nullptr;
        if (!bike_) return;
    }
    // ShiftUp refuses a second shift within its half second itself; the
    // check here only keeps the wasted presses (which reset the engine
    // speed) away.
    if (wantsUpshift(*bike_) && scene().time() >= bike_->state().shiftDelay) bike_->ShiftUp();
}

}  // namespace fd
