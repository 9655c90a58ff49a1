#include "ride/gyro.hpp"

#include "engine/runtime.hpp"

namespace fd {

// The window's input already turns the accelerometer, the stick and the
// steering keys into the tilt of the virtual controls, so switching the
// sensor on is the frontend's business; the first reading is taken here.
void Gyro::onCreated() { tilt = runtime().controls().tilt(); }

void Gyro::onUpdate(float) { tilt = runtime().controls().tilt(); }

}  // namespace fd
