// The dyno: a moped's pull over the engine speed range in every forward
// gear, worked out with the drive model's own forces (ride/drive_forces.hpp)
// and gear figure table, without a world. At each engine speed the engine
// is held there with the throttle open, in the gear, at a road speed inside
// the gear's range, until the rear wheel's motor torque no longer changes.
//
// The pull is in newtons along the road: the motor torque over the rear
// wheel's radius (what the tyre passes on while it grips) plus the drive's
// push on the body.
#pragma once
#include <vector>

namespace fd {

// What the drive of one moped set-up depends on: the template's gear ratios
// and rear wheel, and the ride figures the garage stores for it.
struct DynoMoped {
    std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};  // index 0 is reverse
    float wheelRadius = 0.3f;                            // metres
    float idleRPM = 700;
    int wheelieBase = 50;
    int speedFigure = 60;
    int accelerationFigure = 50;
    int gripFigure = 100;
};

// The pull at one engine speed, and its two parts.
struct DynoPoint {
    float rpm = 0;
    float wheelTorque = 0;  // N m on the rear wheel, the engine held at rpm
    float push = 0;         // N on the body
    float pull = 0;         // N: wheelTorque / radius + push
};

struct DynoCurve {
    int gear = 1;
    float speedLimit = 0;  // km/h: the drive stops pulling above it in this gear
    std::vector<DynoPoint> points;  // from idle to the engine's top, rpm rising
};

struct DynoRun {
    std::vector<DynoCurve> curves;  // gear 1 first
    float mostPull = 0;             // N, over every curve
    float leastPull = 0;            // N, over every curve (below 0 when a gear drags)
};

// The engine speeds the dyno covers: idle up to the top of the rev band
// the throttle holds the engine in.
constexpr float kDynoTopRPM = 5700;

// The rear wheel's motor torque after `steps` physics steps in gear g with
// the throttle open and the engine held at rpm, from no torque.
float heldWheelTorque(const DynoMoped& moped, int gear, float rpm, int steps);
// The pull in gear g (1 ..) at engine speed rpm, the torque settled.
DynoPoint dynoPoint(const DynoMoped& moped, int gear, float rpm);
// Every forward gear, one point every rpmStep from idle to kDynoTopRPM.
DynoRun runDyno(const DynoMoped& moped, float rpmStep = 25);

}  // namespace fd
