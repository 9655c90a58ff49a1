// The shortcuts in the angle helpers give the very bits of the long way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/math.hpp"

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(MathShortcuts, EulerAndWrapGiveTheBitsOfTheLongWay) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float angles[] = {0.0f, -0.0f, 1e-30f, 0.5f, -7.25f, 89.999f, 90, -90, 179.99f, 180, -180, 359.999f,
                            360, -360, 360.001f, -720.5f, 1e7f, -3.4e38f, inf, -inf, nan};
    for (float a : angles) {
        // The wrap: fmod's remainder, taken up into 0 .. 360.
        float r = std::fmod(a, 360.0f);
        if (r < 0) r += 360.0f;
        if (r >= 360.0f) r -= 360.0f;
        EXPECT_TRUE(sameBits(fd::wrapDegrees(a), r) || (std::isnan(r) && std::isnan(fd::wrapDegrees(a)))) << a;
        // The turn from angles: the axes' own axis-angle turns, multiplied.
        for (float b : {0.0f, -0.0f, 33.3f, -120.0f, 180.0f}) {
            const fd::Quat fast = fd::Quat::euler(a, b, -b);
            const fd::Quat slow = fd::Quat::axisAngle({0, 1, 0}, b) * fd::Quat::axisAngle({1, 0, 0}, a) *
                                  fd::Quat::axisAngle({0, 0, 1}, -b);
            if (std::isnan(slow.w)) continue;
            EXPECT_TRUE(sameBits(fast.x, slow.x) && sameBits(fast.y, slow.y) && sameBits(fast.z, slow.z) &&
                        sameBits(fast.w, slow.w))
                << a << " " << b;
        }
    }
}

}  // namespace
