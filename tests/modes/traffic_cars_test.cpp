// The traffic that leapfrogs the moped, on an empty scene: the moped
// "mopo" (its rules off, so it stays where the test puts it) and one car.
#include "modes/traffic_cars.hpp"

#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "ride/bike_control.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

using fd::Vec3;

template <class Car>
struct Road : fdtest::SceneFixture {
    fd::Object* moped = nullptr;
    fd::Object* car = nullptr;
    void build(float carX) {
        load([&](fd::Scene& s) {
            moped = &s.create("mopo");
            moped->add<fd::BikeControl>().setEnabled(false);
            car = &s.create("car");
            car->setPosition({carX, 0, 4});
            car->add<Car>();
        });
    }
    void seconds(float t) { frames(static_cast<int>(t * 50 + 0.5f), 0.02f); }
};

// The ahead-car drives on at 25 a second; once the moped is more than 20
// past it, it jumps to 350 ahead of the moped, keeping its lane.
TEST(AheadCar, JumpsAheadOnceThePassingMopedIs20Beyond) {
    struct Case {
        float mopedX;
        bool jumps;
    };
    for (const Case& c : {Case{19, false}, Case{21, true}, Case{-100, false}}) {
        SCOPED_TRACE(c.mopedX);
        Road<fd::AheadCar> r;
        r.build(0);
        r.seconds(1.1f);  // found the moped; driven on 0.1 s
        const float before = r.car->position().x;
        EXPECT_NEAR(before, 2.5f, 0.6f);
        r.moped->setPosition({before + c.mopedX, 0, 0});
        r.seconds(0.02f);
        const Vec3 p = r.car->position();
        if (c.jumps) EXPECT_NEAR(p.x, before + c.mopedX + 350, 1);
        else EXPECT_NEAR(p.x, before, 1);
        EXPECT_EQ(p.z, 4);
    }
}

// The behind-car creeps back 0.4 a step; checked every second, a moped
// more than 50 behind it brings it to 350 behind the moped.
TEST(BehindCar, JumpsBehindOnceTheMopedIs50Back) {
    struct Case {
        float mopedX;
        bool jumps;
    };
    for (const Case& c : {Case{-49, false}, Case{-51, true}, Case{100, false}}) {
        SCOPED_TRACE(c.mopedX);
        Road<fd::BehindCar> r;
        r.build(0);
        r.seconds(3.1f);  // found the moped and checked once
        const float before = r.car->position().x;
        EXPECT_LT(before, 0) << "creeping back";
        // By the next check, at 4 s, the car has crept 45 steps of 0.4.
        const float mopedX = before - 18 + c.mopedX;
        r.moped->setPosition({mopedX, 0, 0});
        r.seconds(1.0f);
        const float x = r.car->position().x;
        if (c.jumps) EXPECT_NEAR(x, mopedX - 350, 2);
        else EXPECT_NEAR(x, before - 20, 1);
        EXPECT_EQ(r.car->position().z, 4);
    }
}

}  // namespace
