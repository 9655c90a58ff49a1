// The shortcuts in the angle helpers give the very bits of the long way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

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

// A zero angle's sine and cosine are taken as known: the turn keeps the bits
// of the axes' own axis-angle turns multiplied, signs of zero included, with
// any angle on the other axes: float bit patterns over the whole range
// (subnormals whose half angle in radians is zero among them) and a fine
// decimal sweep, each on every axis against +0, -0 and turns that are not
// zero.
TEST(MathShortcuts, EulerWithZeroAnglesKeepsTheBitsOfTheLongWay) {
    std::vector<float> angles;
    for (uint64_t bits = 0; bits <= 0xffffffffu; bits += 262139) {
        const uint32_t b = static_cast<uint32_t>(bits);
        float a;
        std::memcpy(&a, &b, sizeof a);
        if (std::isfinite(a)) angles.push_back(a);
    }
    for (int i = -72000; i <= 72000; i += 31) angles.push_back(static_cast<float>(i) * 0.01f);
    for (float a : {1e-45f, -1e-45f, 1e-38f, -1e-38f, 1e-30f}) angles.push_back(a);
    const float others[] = {0.0f, -0.0f, 90.0f, -33.3f};
    auto slowEuler = [](float x, float y, float z) {
        return fd::Quat::axisAngle({0, 1, 0}, y) * fd::Quat::axisAngle({1, 0, 0}, x) * fd::Quat::axisAngle({0, 0, 1}, z);
    };
    auto same = [](const fd::Quat& a, const fd::Quat& b) {
        return (sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w)) ||
               (std::isnan(a.w) && std::isnan(b.w));
    };
    int differing = 0;
    for (float a : angles)
        for (float o : others)
            for (float p : {0.0f, -0.0f}) {
                const fd::Vec3 cases[] = {{a, o, p}, {a, p, o}, {o, a, p}, {p, a, o}, {o, p, a}, {p, o, a}};
                for (const fd::Vec3& c : cases)
                    if (!same(fd::Quat::euler(c.x, c.y, c.z), slowEuler(c.x, c.y, c.z)) && ++differing < 5)
                        ADD_FAILURE() << c.x << " " << c.y << " " << c.z;
            }
    EXPECT_EQ(differing, 0);
}

// The yaw and the roll read alone are the bits of the whole reading, for
// turns all round, near a quarter turn up or down (where the yaw is read from
// other terms), unnormalised and not finite.
TEST(MathShortcuts, YawAndRollAloneGiveTheBitsOfTheWholeReading) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<fd::Quat> turns{{0, 0, 0, 1}, {0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}, {2, -1, 0.5f, 3},
                                {nan, 0, 0, 1}, {0, -0.0f, 0, -1}};
    for (float x : {-90.0f, -89.9999f, -45.0f, 0.0f, 12.5f, 89.9995f, 90.0f, 135.0f})
        for (float y = -360; y <= 360; y += 37.5f)
            for (float z : {-170.0f, -0.0f, 0.0f, 3.25f, 91.0f, 180.0f})
                turns.push_back(fd::Quat::euler(x, y, z));
    for (const fd::Quat& q : turns) {
        const fd::Vec3 all = q.eulerAngles();
        const float yaw = q.eulerYaw(), roll = q.eulerRoll();
        EXPECT_TRUE(sameBits(yaw, all.y) || (std::isnan(yaw) && std::isnan(all.y))) << q.x << " " << q.y << " " << q.z
                                                                                      << " " << q.w;
        EXPECT_TRUE(sameBits(roll, all.z) || (std::isnan(roll) && std::isnan(all.z)))
            << q.x << " " << q.y << " " << q.z << " " << q.w;
    }
}

}  // namespace
