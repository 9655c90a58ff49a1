// The leapfrogging gate on a small scene: it waits until the moped is 50
// past it, then its road moves 1199 on, showing the reward only after a
// wheelie or a drift of more than 500.
#include <gtest/gtest.h>

#include "modes/leapfrog_gate.hpp"
#include "ride/bike_control.hpp"
#include "tests/modes/city_modes_fixture.hpp"
#include "tests/ride/bike_test_access.hpp"

namespace {

// Checks when the gate moves its road and whether the reward is shown, with a new scene for each
// case. The moped's distances are set by hand and it is placed first at the limit and then beyond
// it.
TEST(LeapfrogGateJump, MovesOnOncePassedAndShowsTheRewardForAGoodRun) {
    struct Case {
        float wheelie, drift;
        // Either distance alone is enough, but it must exceed 500: 501 shows the reward, while 500
        // in both does not.
        bool reward;
    } cases[] = {{600, 0, true}, {0, 501, true}, {500, 500, false}, {0, 0, false}};
    for (const Case& c : cases) {
        fdtest::CityModesFixture f;
        fd::BikeControl* bike = nullptr;
        fd::Object* road = nullptr;
        fd::LeapfrogGate* gate = nullptr;
        f.build([&](fd::Scene& s) {
            bike = &f.moped->add<fd::BikeControl>();
            // Switched off so that the bike's own rules do not overwrite the distances set below.
            bike->setEnabled(false);
            fd::BikeDefinition d;
            d.setting.MainBody = &s.create("MainBody", f.moped);
            bike->configure(d);
            road = &s.create("gateroad");
            s.create("roadblock", &s.create("roadparts", road));
            // Starts in the opposite state to the expected one, so the check fails unless the gate
            // sets it. It must stay the second child, as it is read by index 1.
            s.create("reward", road).setActive(!c.reward);
            fd::Object& g = s.create("gate", road);
            g.setLocalPosition({10, 0, 0});
            gate = &g.add<fd::LeapfrogGate>();
        });
        f.seconds(1.1f);
        ASSERT_EQ(gate->ready, 1);
        EXPECT_EQ(gate->roadblock, f.rt.scene()->find("roadblock"));
        fdtest::rig(*bike).wheelieDistance = c.wheelie;
        fdtest::rig(*bike).driftDistance = c.drift;
        // The gate stands at x 10, so 60 is exactly 50 past it and 60.5 is the first position
        // beyond.
        f.moped->setPosition({60, 0, 0});
        f.frames(2);
        EXPECT_EQ(road->position().x, 0) << "50 past is not yet past";
        f.moped->setPosition({60.5f, 0, 0});
        f.frames(1);
        EXPECT_EQ(road->position().x, 1199);
        EXPECT_EQ(road->child(1)->activeSelf(), c.reward) << c.wheelie << " " << c.drift;
        f.frames(2);
        // The gate moved with its road to 1209, so the moped at 60.5 is behind it again.
        EXPECT_EQ(road->position().x, 1199) << "one jump per pass";
    }
}

}  // namespace
