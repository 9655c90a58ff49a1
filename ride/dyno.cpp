#include "ride/dyno.hpp"

#include <algorithm>
#include <cmath>

#include "ride/drive_forces.hpp"
#include "ride/gear_figures.hpp"

namespace fd {

namespace {

// Steps the engine is held at one speed before the torque is read: the
// torque carries 0.9 of the step before, so it settles to the last bit
// well within this.
constexpr int kMostHeldSteps = 400;

// The gear's power and speed limit as the ride sets them after a shift; a
// gear the table has no row for keeps the loaded figures.
GearRideFigures gearDrive(const DynoMoped& m, int gear) {
    GearRideFigures f;
    f.power = static_cast<float>(m.accelerationFigure);
    f.limitForwardSpeed = static_cast<float>(m.speedFigure);
    const GearBase base{m.accelerationFigure, m.speedFigure, m.wheelieBase, static_cast<float>(m.gripFigure)};
    gearRideFigures(static_cast<int>(m.gears.size()), gear, base, f);
    return f;
}

}  // namespace

float heldWheelTorque(const DynoMoped& m, int gear, float rpm, int steps) {
    if (gear < 1 || static_cast<size_t>(gear) >= m.gears.size()) return 0;
    const float power = gearDrive(m, gear).power;
    const float ratio = m.gears[static_cast<size_t>(gear)];
    const float efficiency = engineEfficiency(rpm);
    float torque = 0;
    for (int i = 0; i < steps; ++i) {
        const float next = motorTorqueStep(power, ratio, efficiency, torque);
        if (next == torque) break;  // settled: every later step gives the same
        torque = next;
    }
    return torque;
}

DynoPoint dynoPoint(const DynoMoped& m, int gear, float rpm) {
    DynoPoint p;
    p.rpm = rpm;
    if (gear < 1 || static_cast<size_t>(gear) >= m.gears.size()) return p;
    const GearRideFigures f = gearDrive(m, gear);
    p.wheelTorque = heldWheelTorque(m, gear, rpm, kMostHeldSteps);
    // The push at a road speed in the middle of the gear's range (it pushes
    // from 1 km/h to 5 km/h under the limit); none when the range is empty.
    DrivePushState s;
    s.accelerationFigure = m.accelerationFigure;
    s.limitForwardSpeed = f.limitForwardSpeed;
    s.speed = (1 + (f.limitForwardSpeed - 5)) / 2;
    s.throttle = 1;
    p.push = drivePushForce(s);
    p.pull = (m.wheelRadius > 0 ? p.wheelTorque / m.wheelRadius : 0) + p.push;
    return p;
}

DynoRun runDyno(const DynoMoped& m, float rpmStep) {
    DynoRun run;
    const float step = rpmStep > 1 ? rpmStep : 1;
    bool first = true;
    for (int gear = 1; static_cast<size_t>(gear) < m.gears.size(); ++gear) {
        DynoCurve c;
        c.gear = gear;
        c.speedLimit = gearDrive(m, gear).limitForwardSpeed;
        const int count = static_cast<int>(std::ceil((kDynoTopRPM - m.idleRPM) / step));
        for (int i = 0; i <= count; ++i) {
            const float rpm = std::min(m.idleRPM + step * static_cast<float>(i), kDynoTopRPM);
            const DynoPoint p = dynoPoint(m, gear, rpm);
            c.points.push_back(p);
            run.mostPull = first ? p.pull : std::max(run.mostPull, p.pull);
            run.leastPull = first ? p.pull : std::min(run.leastPull, p.pull);
            first = false;
        }
        run.curves.push_back(std::move(c));
    }
    return run;
}

}  // namespace fd
