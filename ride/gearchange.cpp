/*
 * Looks the moped up on each press and turns `isup` into one shift on its BikeControl. If either
 * is missing, the press has no effect.
 */
#include "ride/gearchange.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "ride/bike_control.hpp"

namespace fd {

void gearchange::changegear() {
    Object* mopo = scene().find("mopo");
    BikeControl* bike = mopo ? mopo->get<BikeControl>() : nullptr;
    if (!bike) return;
    if (isup == 1)
        bike->ShiftUp();
    else
        bike->ShiftDown();
}

bool gearchange::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"changegear", &gearchange::changegear}});
}

}  // namespace fd
