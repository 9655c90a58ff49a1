/*
 * Skips setting a rotation when both the angles and the object's present rotation match the kept
 * ones bit for bit. Checking the object too catches a turn made elsewhere.
 */
#include "ride/kept_turn.hpp"

#include <cstring>

#include "engine/object.hpp"

namespace fd {

namespace {
// Bit for bit: -0 and 0 give rotations that differ in their bits.
bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

bool KeptTurn::holds(const Object& o, const Vec3& angles) const {
    return kept_ && sameBits(angles, angles_) && sameBits(o.localRotation(), rotation_);
}

void KeptTurn::keep(const Object& o, const Vec3& angles) {
    kept_ = true;
    angles_ = angles;
    rotation_ = o.localRotation();
}

void KeptTurn::setLocalEuler(Object& o, const Vec3& angles) {
    if (holds(o, angles)) return;
    // The set must precede keep, which reads the resulting rotation back from the object.
    o.setLocalEuler(angles);
    keep(o, angles);
}

}  // namespace fd
