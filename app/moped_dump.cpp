/*
 * Copies four ride figures by position, so their order must match MopedReadout.
 */
#include "app/moped_dump.hpp"

#include "ride/bike_control.hpp"

namespace fd {

MopedReadout mopedReadout(const BikeControl& bike) {
    const BikeState& s = bike.state();
    return {s.speed, s.currentGear, s.motorRPM, s.wheelie};
}

}  // namespace fd
