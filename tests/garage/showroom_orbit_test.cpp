/*
 * Checks the showroom camera's arithmetic on plain numbers, without a scene: turning by a
 * one-finger drag, the pitch limits, and zooming by field of view or orthographic size.
 */
#include <gtest/gtest.h>

#include "garage/showroom_orbit.hpp"

namespace {

TEST(ShowroomOrbit, OneFingerTurnsOnlyPastThirtyPixelsInTheLowerHalf) {
    struct Case {
        const char* what;
        fd::Vec2 begin, latest;
        bool allowed;
        fd::Vec3 after;
    };
    // A turn adds 0.02 degrees a pixel and clears the roll: 31 pixels across give 100 + 0.62. The
    // refused drags keep the roll of 3, which shows that nothing was touched.
    const fd::Vec3 start{5, 100, 3};
    const Case cases[] = {
        {"25 pixels across", {400, 100}, {425, 100}, true, start},
        {"31 pixels across", {400, 100}, {431, 100}, true, {5, 100.62f, 0}},
        {"40 pixels back", {400, 100}, {360, 105}, true, {5, 99.2f, 0}},
        {"40 pixels up", {400, 100}, {405, 140}, true, {5.8f, 100, 0}},
        {"in the upper half", {400, 400}, {460, 400}, true, start},
        {"turning switched off", {400, 100}, {460, 100}, false, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fd::Vec3 e = fd::orbitTurn(start, {c.begin, c.latest}, 720, c.allowed);
        EXPECT_NEAR(e.x, c.after.x, 1e-3);
        EXPECT_NEAR(e.y, c.after.y, 1e-3);
        EXPECT_NEAR(e.z, c.after.z, 1e-3);
    }
}

TEST(ShowroomOrbit, PitchStaysInItsBand) {
    const float cases[][2] = {{10, 10}, {20, 20}, {21, 19}, {299, 19}, {300, 300}, {325, 331}, {330, 330}, {-35, 331}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(fd::limitPitch(c[0]), c[1]) << c[0];
}

// The change is scaled, added and then limited: 85 + 100 * 0.1 is 95 and stops at 90, while 5 - 20
// * 0.5 is -5 and stops at 0.1.
TEST(ShowroomOrbit, PinchZoomKeepsItsLimits) {
    EXPECT_FLOAT_EQ(fd::zoomFieldOfView(40, -50, 0.1f), 40) << "pinching out at 40 degrees keeps 40";
    EXPECT_FLOAT_EQ(fd::zoomFieldOfView(60, 100, 0.1f), 70);
    EXPECT_FLOAT_EQ(fd::zoomFieldOfView(85, 100, 0.1f), 90);
    EXPECT_FLOAT_EQ(fd::zoomOrthographicSize(5, -20, 0.5f), 0.1f);
    EXPECT_FLOAT_EQ(fd::zoomOrthographicSize(5, 2, 0.5f), 6);
}

}  // namespace
