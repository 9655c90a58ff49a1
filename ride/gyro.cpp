#include "ride/gyro.hpp"

#include "engine/runtime.hpp"

namespace fd {

// The window's input already turns the accelerometer, the stick and the
// steering keys into the tilt of the virtual controls, so switching the
// sensor on is the frontend's business; the first reading is taken here.
void gyro::onCreated() { gyropower = runtime().controls().tilt(); }

void gyro::onUpdate(float) { gyropower = runtime().controls().tilt(); }

}  // namespace fd
