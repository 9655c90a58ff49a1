// KeptAngle: an angle read from a rotation (Quat::eulerYaw, Quat::eulerRoll),
// kept with the rotation it was read from. The very same rotation, bit for
// bit, reads the very same angle, so a part that has not turned since is
// not read again.
#pragma once
#include <cstring>

#include "engine/math.hpp"

namespace fd {

template <float (Quat::*Read)() const>
class KeptAngle {
public:
    float of(const Quat& rotation) {
        if (!kept_ || std::memcmp(&rotation, &rotation_, sizeof rotation) != 0) {
            rotation_ = rotation;
            angle_ = (rotation.*Read)();
            kept_ = true;
        }
        return angle_;
    }

private:
    bool kept_ = false;
    Quat rotation_{};
    float angle_ = 0;
};

using KeptYaw = KeptAngle<&Quat::eulerYaw>;
using KeptRoll = KeptAngle<&Quat::eulerRoll>;

}  // namespace fd
