// An angle kept with the rotation it was read from reads as the rotation's
// own angle, whatever came before it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ride/kept_angle.hpp"

namespace fd {
namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(KeptAngle, EveryReadIsTheRotationsOwnAngle) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Quat turned = Quat::euler(10, 35, -4);
    // Runs of rotations: repeats, a turn back to an earlier one, rotations
    // whose bits differ only in the sign of a zero or in the last bit, a
    // quarter turn up (the heading read from other terms), unnormalised and
    // not finite.
    const std::vector<std::vector<Quat>> runs{
        {turned, turned, turned},
        {turned, Quat::euler(10, 36, -4), turned},
        {{0, 0, 0, 1}, {-0.0f, 0, 0, 1}, {0, -0.0f, 0, 1}, {0, 0, 0, -1}, {0, 0, 0, 1}},
        {{0.1f, 0.7f, 0, 0.7f}, {0.1f, std::nextafter(0.7f, 1.0f), 0, 0.7f}, {0.1f, 0.7f, 0, 0.7f}},
        {Quat::euler(90, 120, 0), Quat::euler(89.999f, 120, 0), Quat::euler(90, 120, 0)},
        {{2, -1, 0.5f, 3}, {2, -1, 0.5f, 3}, {0, 0, 0, 0}, {nan, 0, 0, 1}, {nan, 0, 0, 1}, turned},
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        KeptYaw yaw;
        KeptRoll roll;
        for (size_t i = 0; i < runs[r].size(); ++i) {
            const Quat& q = runs[r][i];
            const float wantYaw = q.eulerYaw(), gotYaw = yaw.of(q);
            const float wantRoll = q.eulerRoll(), gotRoll = roll.of(q);
            EXPECT_TRUE(sameBits(gotYaw, wantYaw) || (std::isnan(gotYaw) && std::isnan(wantYaw)))
                << "run " << r << " rotation " << i << ": yaw " << gotYaw << " for " << wantYaw;
            EXPECT_TRUE(sameBits(gotRoll, wantRoll) || (std::isnan(gotRoll) && std::isnan(wantRoll)))
                << "run " << r << " rotation " << i << ": roll " << gotRoll << " for " << wantRoll;
        }
    }
}

}  // namespace
}  // namespace fd
