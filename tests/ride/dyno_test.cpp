// The dyno: its pull agrees with what the ridden moped's drive gives, step
// for step, and moves with the figures the way the drive does.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics.hpp"
#include "ride/dyno.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace {

using fdtest::BikeScene;

// The dyno's view of the test scene's moped with the figures it stored.
fd::DynoMoped dynoOf(const BikeScene& sc) {
    fd::DynoMoped m;
    m.gears = sc.bike->setting().gears;
    m.wheelRadius = sc.bike->wheelSet().setting.Radius;
    m.idleRPM = sc.bike->setting().idleRPM;
    m.wheelieBase = sc.shape.wheelieBase;
    m.speedFigure = fd::keys::speedFigure.get(*sc.store);
    m.accelerationFigure = fd::keys::accelerationFigure.get(*sc.store);
    m.gripFigure = fd::keys::gripFigure.get(*sc.store);
    return m;
}

// Up to `gear` from first, the shift delay waited out after each.
void shiftTo(BikeScene& sc, int gear) {
    while (sc.bike->state().currentGear < gear) {
        sc.bike->ShiftUp();
        sc.steps(30);
    }
    ASSERT_EQ(sc.bike->state().currentGear, gear);
}

// The moped held at the line (before the green lamp), the throttle open and
// the engine kept at one speed: the rear wheel's motor torque is the dyno's
// after as many steps. Before the start the engine falls by 40 rpm a step
// (to idle at 1000 rpm and below), so each step starts 40 rpm higher.
TEST(Dyno, AHeldMopedsWheelTorqueIsTheDynosStepForStep) {
    struct Case {
        int gear;
        float rpm;
        int steps;
    } cases[] = {{1, 2000, 12}, {1, 4600, 8}, {2, 700, 10}, {3, 1200, 10}, {5, 5500, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gear " << c.gear << " at " << c.rpm << " rpm");
        BikeScene sc;
        sc.start();
        sc.steps(30);  // settled on its springs
        shiftTo(sc, c.gear);
        const fd::WheelContact& rear = *sc.bike->wheels()[1].collider;
        ASSERT_EQ(rear.motorTorque(), 0) << "no torque with the throttle closed";
        sc.bike->setThrottle(1);
        for (int i = 0; i < c.steps; ++i) {
            fdtest::rig(*sc.bike).motorRPM = c.rpm > 1000 ? c.rpm + 40 : c.rpm;
            sc.steps(1);
            ASSERT_EQ(sc.bike->state().motorRPM, c.rpm);
            ASSERT_LE(std::fabs(rear.rpm()), std::fabs(sc.bike->state().wantedRPM)) << "the wheel outran the engine";
        }
        EXPECT_EQ(rear.motorTorque(), fd::heldWheelTorque(dynoOf(sc), c.gear, c.rpm, c.steps));
    }
}

// In the air nothing but the push and gravity moves the body along: over
// one step its forward speed gains the dyno's push over its mass.
TEST(Dyno, AnAirborneMopedGainsTheDynosPush) {
    struct Case {
        int gear;
        float metresPerSecond;
        int accelerationFigure;
    } cases[] = {{1, 2, 50}, {2, 4, 50}, {3, 6, 75}, {1, 2, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gear " << c.gear << ", acceleration " << c.accelerationFigure);
        BikeScene sc;
        fd::keys::accelerationFigure.set(*sc.store, c.accelerationFigure);
        sc.start();
        shiftTo(sc, c.gear);
        sc.bike->startRace();
        fd::RigidBody& body = *sc.bike->rigidbody();
        sc.mopoObj->setPosition({0, 60, 0});
        body.setVelocity({c.metresPerSecond, 0, 0});
        body.setAngularVelocity({0, 0, 0});
        sc.bike->setThrottle(1);
        sc.steps(1);  // the speed the push reads is the step before's
        const float before = body.velocity().x;
        sc.steps(1);
        const float gained = body.velocity().x - before;
        const float push = fd::dynoPoint(dynoOf(sc), c.gear, 2000).push;
        EXPECT_NEAR(gained, push / body.mass() * fd::Time::kPhysicsStep, 1e-3f);
    }
}

// The settled torque is ten times one step's (each step keeps 0.9 of the
// last); the pull adds the push to the torque at the tyre.
TEST(Dyno, SettledPullIsTenStepsWorthOfTorqueAtTheTyrePlusThePush) {
    const fd::DynoMoped m;  // six ratios, speed 60, acceleration 50
    struct Case {
        int gear;
        float rpm, power, ratio, efficiency;
    } cases[] = {{1, 2000, 50, 9, 1.0f}, {2, 3100, 45, 6, 0.6f}, {5, 5650, 30, 2.5f, 0.05f}, {4, 700, 35, 3, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gear " << c.gear << " at " << c.rpm);
        const fd::DynoPoint p = fd::dynoPoint(m, c.gear, c.rpm);
        EXPECT_NEAR(p.wheelTorque, 10 * c.power * c.ratio * c.efficiency, 1e-3f * p.wheelTorque);
        EXPECT_FLOAT_EQ(p.push, 21000);
        EXPECT_FLOAT_EQ(p.pull, p.wheelTorque / m.wheelRadius + p.push);
    }
}

TEST(Dyno, EveryGearPeaksAtTheEnginesBestSpeedAndHigherGearsPullLess) {
    const fd::DynoRun run = fd::runDyno(fd::DynoMoped{});
    ASSERT_EQ(run.curves.size(), 5u);
    for (size_t g = 0; g < run.curves.size(); ++g) {
        const fd::DynoCurve& c = run.curves[g];
        SCOPED_TRACE(testing::Message() << "gear " << c.gear);
        EXPECT_EQ(c.points.front().rpm, 700);
        EXPECT_EQ(c.points.back().rpm, fd::kDynoTopRPM);
        const fd::DynoPoint* best = &c.points.front();
        for (const fd::DynoPoint& p : c.points)
            if (p.pull > best->pull) best = &p;
        EXPECT_GE(best->rpm, 1750);
        EXPECT_LT(best->rpm, 2250);
        if (g == 0) continue;
        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_LT(c.points[i].pull, run.curves[g - 1].points[i].pull) << c.points[i].rpm << " rpm";
    }
}

// What the figures do to the pull: acceleration raises the torque of every
// gear and the push in steps of 30; the speed figure only opens or closes a
// gear's range.
TEST(Dyno, TheFiguresMoveThePullAsTheDriveDoes) {
    struct Case {
        const char* what;
        int speed, acceleration;
        int gear;
        float pushBefore, pushAfter;  // the stock moped's push and the changed one's
        bool torqueRises;
    } cases[] = {
        {"acceleration 50 to 59", 60, 59, 3, 21000, 21000, true},
        {"acceleration 50 to 60: the push doubles", 60, 60, 3, 21000, 42000, true},
        {"acceleration 50 to 29: no push", 60, 29, 2, 21000, 0, false},
        {"speed 60 to 90: the same pull", 90, 50, 1, 21000, 21000, false},
        {"speed 60 to 20: first gear's range closes", 20, 50, 1, 21000, 0, false},
    };
    const fd::DynoMoped stock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fd::DynoMoped changed = stock;
        changed.speedFigure = c.speed;
        changed.accelerationFigure = c.acceleration;
        for (float rpm : {1000.0f, 2000.0f, 4000.0f}) {
            const fd::DynoPoint a = fd::dynoPoint(stock, c.gear, rpm), b = fd::dynoPoint(changed, c.gear, rpm);
            EXPECT_FLOAT_EQ(a.push, c.pushBefore);
            EXPECT_FLOAT_EQ(b.push, c.pushAfter);
            if (c.torqueRises)
                EXPECT_GT(b.wheelTorque, a.wheelTorque) << rpm;
            else if (c.acceleration == stock.accelerationFigure)
                EXPECT_EQ(b.wheelTorque, a.wheelTorque) << rpm;
            else
                EXPECT_LT(b.wheelTorque, a.wheelTorque) << rpm;
        }
    }
}

}  // namespace
