#include "app/moped_dump.hpp"

#include "ride/bike_control.hpp"

namespace fd {

MopedReadout mopedReadout(const BikeControl& bike) {
    return {bike.speed, bike.currentGear, bike.motorRPM, bike.Wheelie};
}

}  // namespace fd
