// KeptYaw: the heading read from a rotation (Quat::eulerYaw), kept with the
// rotation it was read from. The very same rotation, bit for bit, reads the
// very same heading, so a part that has not turned since is not read again.
#pragma once
#include <cstring>

#include "engine/math.hpp"

namespace fd {

class KeptYaw {
public:
    float of(const Quat& rotation) {
        if (!kept_ || std::memcmp(&rotation, &rotation_, sizeof rotation) != 0) {
            rotation_ = rotation;
            yaw_ = rotation.eulerYaw();
            kept_ = true;
        }
        return yaw_;
    }

private:
    bool kept_ = false;
    Quat rotation_{};
    float yaw_ = 0;
};

}  // namespace fd
