// The police car on a small street: a flat navigation surface, the moped
// "mopo" (its rules switched off so the test sets its speed and wheelie)
// and a rider that records the fall.
#include "modes/police_car.hpp"

#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/navigation.hpp"
#include "ride/bike_control.hpp"
#include "tests/engine/scene_fixture.hpp"
#include "tests/ride/bike_fixture.hpp"
#include "tests/ride/bike_test_access.hpp"

namespace {

using fd::Vec3;
using fd::police::kWaitingPoint;

struct PoliceStreet : fdtest::SceneFixture {
    fd::BikeControl* bike = nullptr;
    fd::PoliceCar* police = nullptr;
    fdtest::MessageLog* rider = nullptr;

    // The moped `away` units east of the waiting point; the police car
    // crawls so that the distance stays as the test sets it.
    void build(float away, float carSpeed = 0.01f) {
        fd::initAudio(false);
        load([&](fd::Scene& s) {
            fd::Object& ground = s.create("ground");
            ground.add<fd::NavSurface>().addBox(kWaitingPoint + Vec3{0, -0.5f, 0}, {500, 1, 40});
            fd::Object& moped = s.create("mopo");
            moped.setPosition(kWaitingPoint + Vec3{away, 0, 0});
            bike = &moped.add<fd::BikeControl>();
            bike->setEnabled(false);
            rider = &s.create("Player").add<fdtest::MessageLog>();
            fd::Object& car = s.create("policecar");
            car.setPosition(kWaitingPoint + Vec3{0, 0, 10});
            auto& agent = car.add<fd::NavAgent>();
            agent.setSpeed(carSpeed);
            agent.setAcceleration(100);
            car.add<fd::AudioSource>("siren", true, 0.0f);
            police = &car.add<fd::PoliceCar>();
        });
    }
    void seconds(float s) { frames(static_cast<int>(s * 50 + 0.5f), 0.02f); }
    void ride(float speed, float wheelie = 0) {
        fdtest::rig(*bike).speed = speed;
        fdtest::rig(*bike).wheelie = wheelie;
    }
    void moveMoped(float away) { bike->object().setPosition(kWaitingPoint + Vec3{away, 0, 0}); }
    fd::AudioSource& siren() { return *police->object().get<fd::AudioSource>(); }
};

TEST(PoliceRules, ChecksAndSirenVolume) {
    struct Case {
        float distance, speed, wheelie;
        fd::police::Check expect;
    };
    const Case cases[] = {
        {100, 60, 0, fd::police::Check::Keep},   {100, 71, 0, fd::police::Check::Start},
        {100, 70, 0, fd::police::Check::Keep},   {100, 0, 11, fd::police::Check::Start},
        {149.9f, 71, 0, fd::police::Check::Start}, {150, 71, 0, fd::police::Check::Stop},
        {150, 0, 0, fd::police::Check::Stop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fd::police::check(c.distance, c.speed, c.wheelie), c.expect) << c.distance << " " << c.speed;
    EXPECT_LE(fd::police::sirenVolume(50, 0), 0.0f);
    EXPECT_LT(fd::police::sirenVolume(80, 0), 0.0f);
    EXPECT_NEAR(fd::police::sirenVolume(10, 0), 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(fd::police::sirenVolume(10, 0.5f), 0.5f) << "held once at the loudest";
}

TEST(PoliceCar, WaitsAtItsPlaceAfterASecond) {
    PoliceStreet f;
    f.build(100);
    f.seconds(1.1f);
    const Vec3 p = f.police->object().position();
    EXPECT_NEAR(p.x, kWaitingPoint.x, 0.3f);
    EXPECT_NEAR(p.z, kWaitingPoint.z, 0.3f);
    EXPECT_EQ(f.police->isgoing, 0);
}

// A moped 100 away at 60 without a wheelie is let be; at 71 (or with its
// front wheel up) the next check, within 3 s, starts the chase and the
// siren.
TEST(PoliceCar, ChasesOnlyAFastOrWheelieingMoped) {
    struct Case {
        float speed, wheelie;
        bool chased;
    };
    for (const Case& c : {Case{60, 0, false}, Case{71, 0, true}, Case{40, 12, true}}) {
        SCOPED_TRACE(c.speed);
        PoliceStreet f;
        f.build(100);
        f.seconds(1.2f);
        f.ride(c.speed, c.wheelie);
        f.seconds(3.0f);
        EXPECT_EQ(f.police->isgoing, c.chased ? 1 : 0);
        EXPECT_EQ(f.siren().isPlaying(), c.chased);
    }
}

TEST(PoliceCar, AChaseGoesOnBelowTheLimitUntil150) {
    PoliceStreet f;
    f.build(100);
    f.seconds(1.2f);
    f.ride(80);
    f.seconds(3.0f);
    ASSERT_EQ(f.police->isgoing, 1);
    f.ride(20);
    f.moveMoped(140);
    f.seconds(6.0f);
    EXPECT_EQ(f.police->isgoing, 1) << "slower, and still within 150";
    f.moveMoped(200);
    f.seconds(0.1f);
    EXPECT_EQ(f.police->isgoing, 0) << "150 or more away: escaped";
    EXPECT_FALSE(f.siren().isPlaying());
}

TEST(PoliceCar, SirenFollowsTheDistance) {
    PoliceStreet f;
    f.build(60);
    f.seconds(1.2f);
    f.ride(90);
    f.seconds(3.0f);
    ASSERT_EQ(f.police->isgoing, 1);
    EXPECT_EQ(f.siren().volume, 0.0f) << "60 away: silent";
    f.moveMoped(10);
    f.seconds(0.1f);
    EXPECT_NEAR(f.police->volumevoima2, 0.4f, 0.02f);
    EXPECT_NEAR(f.siren().volume, 0.4f, 0.02f);
}

TEST(PoliceCar, CatchingTheMopedMakesTheRiderFall) {
    PoliceStreet f;
    f.build(30, 25);
    f.seconds(1.2f);
    f.ride(90);
    f.seconds(2.5f);  // the chase from 2 s, and no check since
    EXPECT_EQ(f.rider->count("kaatuunytt"), 1);
    EXPECT_EQ(f.police->isgoing, 0);
    EXPECT_LT(f.police->distance, 2.0f);
}

}  // namespace
