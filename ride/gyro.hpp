// gyro: the device's sideways tilt, read every frame on the ride camera.
// The drive model steers from gyropower every physics step.
#pragma once
#include "engine/component.hpp"

namespace fd {

class gyro : public Component {
public:
    float gyropower = 0;  // -1 (full left) .. 1 (full right)

    void onCreated() override;
    void onUpdate(float dt) override;
};

}  // namespace fd
