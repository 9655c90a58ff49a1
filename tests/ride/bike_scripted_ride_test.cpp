// A scripted free ride on the fixture's road: throttle held, shifting up
// as the engine comes round. The moped must pick up speed, stay on its
// wheels and keep every figure finite.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics.hpp"
#include "state/save_keys.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace {

using fdtest::BikeScene;

TEST(ScriptedRide, HighwayRunPicksUpSpeedThroughTheGears) {
    BikeScene s;
    fd::keys::worldCode.set(*s.store, 1001);
    s.shape.mass = 1500;
    fd::BikeControl& b = s.start();
    s.steps(55);
    ASSERT_EQ(b.state().started, 1);
    ASSERT_FALSE(b.state().neutral);
    const fd::Vec3 from = s.mopoObj->position();
    float topSpeed = 0;
    int topGear = 1;
    for (int i = 0; i < 1500; ++i) {  // 30 s
        b.setThrottle(1);
        if (b.state().speed > b.setting().LimitForwardSpeed - 6 && b.state().currentGear < 5) b.ShiftUp();
        s.steps(1);
        ASSERT_TRUE(std::isfinite(b.state().speed)) << i;
        ASSERT_TRUE(std::isfinite(b.state().motorRPM)) << i;
        ASSERT_TRUE(s.mopoObj->position().finite()) << i;
        topSpeed = std::max(topSpeed, b.state().speed);
        topGear = std::max(topGear, b.state().currentGear);
    }
    const float travelled = fd::dot(s.mopoObj->position() - from, s.mopoObj->forward());
    EXPECT_GT(topGear, 3);
    EXPECT_GT(topSpeed, 30);
    EXPECT_LE(topSpeed, 60 + 25);  // the top gear's limit is the speed figure 60
    EXPECT_GT(travelled, 100);
    // Upright: the body's up axis still points up.
    EXPECT_GT(s.mopoObj->up().y, 0.8f);
    EXPECT_GT(b.wheels()[1].collider->isGrounded() || b.wheels()[0].collider->isGrounded(), false);
}

}  // namespace
