// The four figures of the ridden moped that the scene dump shows. They are
// read in one place so that a change in how BikeControl offers them touches
// one function.
#pragma once

namespace fd {

class BikeControl;

struct MopedReadout {
    float speed = 0;        // the speed figure the readout shows (km/h)
    int gear = 0;           // the gear in use (0 is reverse)
    float engineSpeed = 0;  // rpm
    float wheelie = 0;      // the wheelie angle, degrees
};

MopedReadout mopedReadout(const BikeControl& bike);

}  // namespace fd
