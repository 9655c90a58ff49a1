// Gyro: the device's sideways tilt, read every frame on the ride camera.
// The drive model steers from `tilt` every physics step.
#pragma once
#include "engine/component.hpp"

namespace fd {

// The device's tilt, on "Main Camera".
class Gyro : public Component {
public:
    float tilt = 0;  // -1 (full left) .. 1 (full right)

    void onCreated() override;
    void onUpdate(float dt) override;
};

}  // namespace fd
