/*
 * Finds the player's moped anew on each press and passes the press to its BikeControl as one
 * shift. Without a moped or a BikeControl the press is dropped.
 */
#include "ride/gear_button.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"

namespace fd {

void GearButton::changegear() {
    Object* mopo = scene().find(names::kPlayerMoped);
    BikeControl* bike = mopo ? mopo->get<BikeControl>() : nullptr;
    if (!bike) return;
    if (up == 1)
        bike->ShiftUp();
    else
        bike->ShiftDown();
}

bool GearButton::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"changegear", &GearButton::changegear}});
}

}  // namespace fd
