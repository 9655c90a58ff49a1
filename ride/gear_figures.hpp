// The gear figure table: what the gear in use does to the ride figures.
// Plain functions of the loaded figures, applied by BikeControl at the ride
// start and after every gear change.
#pragma once

namespace fd {

// One row of the table. D is the divisor of the speed limit; for the whole
// divisors 2, 3 and 4 the division drops the remainder.
struct GearFigures {
    int power = 0;        // P: bikePower = shiftPower = acceleration figure - P
    float divisor = 1;    // D: LimitForwardSpeed = speed figure / D
    float wheelie = 1;    // K: the gear's wheelie factor
    int wheelieOffset = 0;  // W: wheelie figure = base wheelie figure + W
    int gripBonus = 0;      // G: grip = base grip + G
};
// The row for n gear ratios (reverse included) in gear g; nullptr where the
// table has none (reverse, or n outside 4..7): then nothing changes.
const GearFigures* gearFigures(int n, int g);
// The speed limit of a row: speed figure / D, whole-number division for D = 2, 3, 4.
float gearSpeedLimit(int speedFigure, float divisor);

// The loaded figures a row works from.
struct GearBase {
    int accelerationFigure = 50;
    int speedFigure = 60;
    int wheelieBase = 50;
    float baseGrip = 100;
};
// What a row makes of them.
struct GearRideFigures {
    float power = 0;  // both bikePower and shiftPower
    float limitForwardSpeed = 0;
    float wheelieFactor = 1;
    int wheelieFigure = 0;
    float grip = 0;
};
// The figures of gear g with n ratios; false (and `out` untouched) where
// the table has no row.
bool gearRideFigures(int n, int g, const GearBase& base, GearRideFigures& out);

}  // namespace fd
