/*
 * Euler angles are turned into quaternions, applied to vectors and read back, which pins down the
 * axis directions, the order of the turns and the 0 to 360 range of the angles read.
 */
#include <gtest/gtest.h>

#include "engine/math.hpp"

using fd::Quat;
using fd::Vec3;

namespace {
void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

// Left-handed, y up, z forward: turning right about y takes forward to +x.
TEST(Rotation, AxisConventions) {
    struct Case {
        Vec3 euler, input, expected;
    } cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch nose down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll
        {{0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
    };
    for (const auto& c : cases) expectNear(Quat::euler(c.euler) * c.input, c.expected);
}

// In a quaternion product the rightmost factor acts on the vector first, hence z is written last.
TEST(Rotation, EulerAppliesZThenXThenY) {
    Vec3 e{30, 40, 50};
    Quat composed = Quat::euler(0, 40, 0) * Quat::euler(30, 0, 0) * Quat::euler(0, 0, 50);
    Vec3 v{0.3f, -1.2f, 2.0f};
    expectNear(Quat::euler(e) * v, composed * v);
}

TEST(Rotation, EulerReadsBackInZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 270, 0}, {45, 350, 359}, {0, 0, 0}, {80, 10, 200}};
    for (const Vec3& e : cases) {
        Vec3 back = Quat::euler(e).eulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // Same rotation, whatever the representation.
        EXPECT_LT(fd::angleBetween(Quat::euler(back), Quat::euler(e)), 0.01f) << e.x << " " << e.y << " " << e.z;
        // Angles can be compared directly because each pitch here lies within -90 to 90; -10 reads
        // back as 350.
        expectNear(back, {fd::wrapDegrees(e.x), fd::wrapDegrees(e.y), fd::wrapDegrees(e.z)}, 0.01f);
    }
}

// At a pitch of 90 yaw and roll turn about the same line, so many angle pairs give one rotation;
// only the rotations are compared.
TEST(Rotation, GimbalLockStillRoundTrips) {
    Quat q = Quat::euler(90, 30, 0);
    EXPECT_LT(fd::angleBetween(Quat::euler(q.eulerAngles()), q), 0.05f);
}

// The last direction is almost straight up, nearly parallel to the y axis.
TEST(Rotation, LookRotationFacesTheTarget) {
    Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0.001f}};
    for (const Vec3& d : dirs) expectNear(Quat::lookRotation(d) * Vec3{0, 0, 1}, d.normalized(), 1e-3f);
}
