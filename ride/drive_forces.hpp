// The drive's two forward forces as plain functions of the moped's state:
// the motor torque the engine gives the rear wheel in one physics step and
// the push on the body. BikeControl's physics step uses them, and so does
// the dyno (ride/dyno.hpp), which runs them without a world.
#pragma once

namespace fd {

// The engine's efficiency at an engine speed: one table entry per 250 rpm
// from 0 rpm, full at 1750 to 2249 rpm, the last entry from 5250 rpm up.
float engineEfficiency(float motorRPM);

// The rear wheel's motor torque after one step with the engine pulling:
// the gear's power times its ratio times the efficiency, on top of 0.9 of
// the step before's torque.
float motorTorqueStep(float power, float gearRatio, float efficiency, float previousTorque);

// What the push on the body along the moped's forward axis depends on.
struct DrivePushState {
    int accelerationFigure = 50;
    float limitForwardSpeed = 220;  // the gear's speed limit, km/h
    float speed = 0;                // km/h
    float throttle = 0;             // 0..1
    bool throttleSlider = false;    // the slider throttle rather than the button
    bool nitroBurning = false;
    bool spinning = false;          // the rear wheel spins
    bool braking = false;           // the brake button is held
    bool clutchHeld = false;
};
// The push in newtons (0 when none applies): with nitro, with the throttle
// open, or the coasting push, each only below 5 km/h under the gear's limit.
float drivePushForce(const DrivePushState& s);

}  // namespace fd
