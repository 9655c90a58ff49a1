// The moped bodies against the drive's fixed forces, on the highway with the
// game's own moped templates and the garage's figures: a change up in the
// kick band from a moped at its gear's speed limit must not carry it more
// than a tenth past the next gear's limit, and a tilt during a held wheelie
// must still steer the moped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/game_content.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"
#include "tests/ride/bike_test_access.hpp"

namespace {

// A free ride on the highway on moped n with the figures the garage works
// out for it, one second in (the moped let go).
struct HighwayRide {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    fd::BikeControl* bike = nullptr;
    fd::Object* moped = nullptr;

    explicit HighwayRide(int n) {
        fd::keys::firstGarageDone.set(*store, 1);
        fd::keys::mopedInUse.set(*store, n);
        for (int s = 0; s < fd::kPartSlots; ++s) fd::keys::partCondition(s).set(*store, 100);
        fd::keys::partInUse(fd::kNitroSlot).set(*store, 0);
        fd::registerGameContent(rt);
        rt.loadScene(fd::scenes::kGarage);
        rt.frame(1.0f / 60);
        fd::keys::worldCode.set(*store, fd::worlds::kHighway);
        rt.loadScene(fd::scenes::kRide);
        for (int f = 0; f < 80; ++f) rt.frame(1.0f / 60);
        moped = rt.scene()->find(fd::names::kPlayerMoped);
        if (moped) bike = moped->get<fd::BikeControl>();
    }
    float limit() const { return bike->setting().LimitForwardSpeed; }
    // A change up with no kick (the engine under the band) and no wait.
    void quietShiftUp() {
        fdtest::rig(*bike).motorRPM = 700;
        fdtest::rig(*bike).shiftDelay = 0;
        bike->ShiftUp();
    }
};

struct KickCase {
    int moped;
    const char* name;
};

class ShiftKick : public ::testing::TestWithParam<KickCase> {};

TEST_P(ShiftKick, ChangeUpAtTheLimitStaysWithinATenthOfTheNextLimit) {
    const KickCase k = GetParam();
    const int gears = [&] {
        HighwayRide probe(k.moped);
        return probe.bike ? static_cast<int>(probe.bike->setting().gears.size()) : 0;
    }();
    ASSERT_GE(gears, 4) << k.name;
    for (int from = 1; from + 1 < gears; ++from) {
        HighwayRide ride(k.moped);
        ASSERT_NE(ride.bike, nullptr) << k.name;
        fd::BikeControl& b = *ride.bike;
        ride.rt.controls().press("throttle");
        ride.rt.frame(1.0f / 60);
        while (b.state().currentGear < from) ride.quietShiftUp();
        const float lower = ride.limit();
        // At the gear's limit, the engine in the kick band (2800-5000 rpm).
        fd::RigidBody* body = b.rigidbody();
        ASSERT_NE(body, nullptr);
        body->setVelocity(ride.moped->forward() * (lower / 2.5f));
        ride.rt.frame(1.0f / 60);
        fdtest::rig(b).motorRPM = 4000;
        fdtest::rig(b).shiftDelay = 0;
        b.ShiftUp();
        ASSERT_EQ(b.state().currentGear, from + 1) << k.name;
        const float upper = ride.limit();
        float peak = 0;
        for (int f = 0; f < 120; ++f) {
            ride.rt.frame(1.0f / 60);
            peak = std::max(peak, b.state().speed);
        }
        EXPECT_GT(peak, lower) << k.name << ": the kick should move the moped on";
        EXPECT_LE(peak, 1.1f * upper + 0.5f)
            << k.name << ", gear " << from << " to " << from + 1 << ": from " << lower << " the kick reached " << peak
            << " against the next gear's limit " << upper;
    }
}

INSTANTIATE_TEST_SUITE_P(Mopeds, ShiftKick,
                         ::testing::Values(KickCase{1, "moped 1, 4 gears"}, KickCase{3, "moped 3, 5 gears"},
                                           KickCase{6, "moped 6, 6 gears"}, KickCase{12, "moped 12, 6 gears"},
                                           KickCase{20, "moped 20, 6 gears"}, KickCase{31, "moped 31, 7 gears"}),
                         [](const auto& info) { return "Moped" + std::to_string(info.param.moped); });

// The front wheel up does not stop the steering: the front wheel's contact
// still rolls and turns with the tilt, only its dust and sound wait for it
// to come down.
TEST(WheelieSteering, TiltDuringAHeldWheelieMovesTheMopedAcrossTheRoad) {
    HighwayRide ride(20);
    ASSERT_NE(ride.bike, nullptr);
    fd::BikeControl& b = *ride.bike;
    fd::Controls& c = ride.rt.controls();
    c.press("throttle");
    // Up through the gears until the front wheel is up at speed.
    for (int f = 0; f < 60 * 40; ++f) {
        if (f % 600 == 300) c.press("up");
        if (f % 600 == 301) c.release("up");
        ride.rt.frame(1.0f / 60);
    }
    ASSERT_GT(b.state().wheelie, 30.0f) << "no wheelie to steer in";
    ASSERT_GT(b.state().speed, 60.0f);
    const float z0 = ride.moped->position().z;
    c.setTilt(-1);
    for (int f = 0; f < 60 * 2; ++f) ride.rt.frame(1.0f / 60);
    c.setTilt(0);
    EXPECT_GT(b.state().wheelie, 30.0f) << "the wheelie was held through the turn";
    EXPECT_GT(std::fabs(ride.moped->position().z - z0), 3.0f) << "two seconds of full tilt left the moped in its lane";
}

}  // namespace
