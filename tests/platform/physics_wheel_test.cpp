/*
 * Checks wheel contacts by their effect on whole scenes: a moped is set on a road, given time to
 * settle, then driven, braked, steered, pushed or changed while its motion and the wheels'
 * readings are compared with bounds. Steps last 0.02 s, so 50 of them make one second. Most
 * expected heights and loads follow from the fixture's moped, which weighs 300 kg by default and
 * rests with its origin at y = 0.52. The friction curve is also tested alone, without a scene, and
 * a longer race is run twice to show that equal inputs give equal bits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/platform/physics_fixture.hpp"

using fdtest::PhysicsScene;

namespace {

// The road's top is at y = 0 and it runs from z = -100 to z = 300, leaving room to drive along +z.
void road(fd::Scene& s) { fdtest::staticBox(s, "road", {0, -0.5f, 100}, {40, 1, 400}, "maa"); }

// The moped dropped onto a long road; returns it.
fd::Object& mopedOnRoad(PhysicsScene& t, float height = 0.55f) {
    // The default height of 0.55 is 3 cm above the resting height, so the drop is small and
    // settles quickly.
    t.load([height](fd::Scene& s) {
        road(s);
        fdtest::moped(s, {0, height, 0});
    });
    return t.find("mopo");
}

// Signed: rolling backwards gives a negative speed, which also ends a loop that waits for the
// moped to stop.
float forwardSpeed(fd::Object& m) { return dot(m.get<fd::RigidBody>()->velocity(), m.forward()); }

// Heading in degrees, -180..180, positive to the right.
float yawOf(const fd::Object& m) {
    // A heading of 350 becomes -10, so a small turn to the left stays small under fabs.
    float y = m.euler().y;
    return y > 180 ? y - 360 : y;
}

TEST(PhysicsWheelCurve, PassesThroughExtremumAndAsymptote) {
    // Slip 0.4 gives the peak value 1 and slip 0.8 the lasting value 0.5; the last number is the
    // stiffness.
    const fd::FrictionCurve c{0.4f, 1, 0.8f, 0.5f, 1};
    EXPECT_EQ(fd::frictionCurveValue(c, 0), 0.0f);
    EXPECT_NEAR(fd::frictionCurveValue(c, 0.4f), 1.0f, 1e-6f);
    EXPECT_NEAR(fd::frictionCurveValue(c, -0.4f), 1.0f, 1e-6f);
    EXPECT_NEAR(fd::frictionCurveValue(c, 0.8f), 0.5f, 1e-6f);
    EXPECT_NEAR(fd::frictionCurveValue(c, 5.0f), 0.5f, 1e-6f);
    // Rising to the extremum, falling after it.
    EXPECT_LT(fd::frictionCurveValue(c, 0.1f), fd::frictionCurveValue(c, 0.3f));
    EXPECT_GT(fd::frictionCurveValue(c, 0.5f), fd::frictionCurveValue(c, 0.7f));
    fd::FrictionCurve soft = c;
    // Stiffness scales the value and leaves the slip of the peak alone: 1 * 0.25 at slip 0.4.
    soft.stiffness = 0.25f;
    EXPECT_NEAR(fd::frictionCurveValue(soft, 0.4f), 0.25f, 1e-6f);
}

TEST(PhysicsWheel, MopedSitsStableOnItsSprings) {
    PhysicsScene t;
    fd::Object& m = mopedOnRoad(t, 0.7f);
    // Three seconds let the 18 cm drop die out; the next two measure whether the moped still
    // creeps.
    t.steps(150);
    const fd::Vec3 p0 = m.position();
    t.steps(100);
    auto& body = *m.get<fd::RigidBody>();
    EXPECT_LT(body.velocity().length(), 0.01f);
    EXPECT_LT(body.angularVelocity().length(), 0.01f);
    EXPECT_LT(distance(m.position(), p0), 0.005f);
    EXPECT_GT(m.up().y, 0.999f);
    float weight = 0;
    for (int i = 0; i < 2; ++i) {
        fd::WheelHit hit;
        ASSERT_TRUE(fdtest::wheel(m, i).getGroundHit(hit));
        EXPECT_EQ(hit.tag, "maa");
        EXPECT_EQ(hit.collider->name(), "road");
        weight += hit.force;
        // Resting at the target position: 90 % of the travel compressed.
        EXPECT_NEAR(fdtest::wheel(m, i).suspensionLength(), 0.02f, 0.003f);
        EXPECT_NEAR(fdtest::wheel(m, i).sprungMass(), 150.0f, 1.0f);
    }
    // The two wheels together must bear 300 * 9.81 = 2943 N; the 30 N allowed is about 1 %.
    EXPECT_NEAR(weight, 300 * 9.81f, 30.0f);
}

TEST(PhysicsWheel, TorqueDrivesForwardAndTheBrakeStopsIt) {
    PhysicsScene t;
    fd::Object& m = mopedOnRoad(t, 0.55f);
    fd::WheelContact& rear = fdtest::wheel(m, 1);
    fd::WheelContact& front = fdtest::wheel(m, 0);
    t.steps(50);
    rear.setMotorTorque(600);
    t.steps(150);
    const float v = forwardSpeed(m);
    EXPECT_GT(v, 4.0f);
    EXPECT_GT(m.position().z, 4.0f);
    EXPECT_NEAR(m.position().x, 0.0f, 0.05f);
    // A gripping tyre rolls: its surface speed is close to the road speed,
    // and the free front wheel rolls along too.
    EXPECT_NEAR(rear.rpm() * 2 * 3.14159265f / 60 * 0.3f, v, 0.25f * v);
    // Revolutions per minute become metres per second through the 0.3 m radius: 150 rpm is 2.5
    // turns a second, or about 4.7 m/s.
    EXPECT_NEAR(front.rpm() * 2 * 3.14159265f / 60 * 0.3f, v, 0.2f * v);
    rear.setMotorTorque(0);
    rear.setBrakeTorque(8000);
    front.setBrakeTorque(8000);
    int stepsToStop = 0;
    // The limit of 500 ends the loop if the brake never stops the moped; the check below then
    // fails instead of the test hanging.
    while (forwardSpeed(m) > 0.01f && stepsToStop < 500) {
        t.steps(1);
        ++stepsToStop;
    }
    EXPECT_LT(stepsToStop, 250);
    const fd::Vec3 stopped = m.position();
    t.steps(100);
    EXPECT_LT(distance(m.position(), stopped), 0.01f);
    EXPECT_EQ(rear.rpm(), 0.0f);
    // A brake stronger than the motor holds the wheel: nothing drives.
    rear.setMotorTorque(-6000);
    t.steps(100);
    EXPECT_LT(distance(m.position(), stopped), 0.01f);
    EXPECT_EQ(rear.rpm(), 0.0f);
}

struct GripCase {
    float stiffness;
    bool spins;
};

TEST(PhysicsWheel, LowStiffnessSpinsAndSlides) {
    const GripCase cases[] = {{1.0f, false}, {0.05f, true}};
    float speeds[2];
    for (int k = 0; k < 2; ++k) {
        PhysicsScene t;
        fd::Object& m = mopedOnRoad(t);
        fd::WheelContact& rear = fdtest::wheel(m, 1);
        t.steps(50);
        fd::FrictionCurve fwd = rear.forwardFriction(), side = rear.sidewaysFriction();
        // Only the rear tyre loses grip. The front one keeps its stiffness of 1 and holds the nose
        // while the tail may slide.
        fwd.stiffness = side.stiffness = cases[k].stiffness;
        rear.setForwardFriction(fwd);
        rear.setSidewaysFriction(side);
        rear.setMotorTorque(600);
        t.steps(100);
        // A sideways nudge on the tail: a spinning tyre lets it slide.
        m.get<fd::RigidBody>()->addForceAtPosition(m.right() * 40, m.transformPoint({0, -0.6f, -0.8f}),
                                                   fd::ForceMode::Impulse);
        // The push acted 0.8 m behind the centre of mass and at its height, so it turns the body
        // about the vertical without a lever to roll it. Half a second lets the swing show.
        t.steps(25);
        fd::WheelHit hit;
        ASSERT_TRUE(rear.getGroundHit(hit));
        const float surface = rear.rpm() * 2 * 3.14159265f / 60 * 0.3f;
        speeds[k] = forwardSpeed(m);
        if (cases[k].spins) {
            EXPECT_GT(surface, 3 * speeds[k]);
            // Slip above 0.8 lies past the curve's asymptote, where grip has dropped; the gripping
            // case must stay below 0.4, on the rising side of the peak.
            EXPECT_GT(hit.forwardSlip, 0.8f);
            // The nudged tail swings out: the tyre slides.
            EXPECT_GT(std::fabs(yawOf(m)), 3.0f);
        } else {
            EXPECT_LT(surface, 1.3f * speeds[k]);
            EXPECT_LT(hit.forwardSlip, 0.4f);
            EXPECT_LT(std::fabs(hit.sidewaysSlip), 0.1f);
            EXPECT_LT(std::fabs(yawOf(m)), 1.5f);
        }
    }
    // The torque is the same in both runs, so the difference in speed comes from the grip.
    EXPECT_GT(speeds[0], 2 * speeds[1]);
}

TEST(PhysicsWheel, SteeredFrontWheelTurnsTheBody) {
    const float steers[] = {20, -20};
    for (float steer : steers) {
        PhysicsScene t;
        fd::Object& m = mopedOnRoad(t);
        t.steps(50);
        fdtest::wheel(m, 1).setMotorTorque(600);
        // The moped needs speed before the steering can turn it, so it drives straight for 1.5 s
        // first.
        t.steps(75);
        fdtest::wheel(m, 0).setSteerAngle(steer);
        fdtest::wheel(m, 1).setMotorTorque(300);
        t.steps(75);
        const fd::Vec3 f = m.forward();
        // Positive steer turns to the right (+x), negative to the left.
        if (steer > 0) {
            // A forward x of 0.2 is a turn of about 11.5 degrees.
            EXPECT_GT(f.x, 0.2f);
            EXPECT_GT(m.position().x, 0.3f);
        } else {
            EXPECT_LT(f.x, -0.2f);
            EXPECT_LT(m.position().x, -0.3f);
        }
        EXPECT_GT(m.up().y, 0.95f);
    }
}

TEST(PhysicsWheel, HeldInPlaceItStillSettlesPitchesAndRolls) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        road(s);
        fd::Object& m = fdtest::moped(s, {0, 0.9f, 0}, 90);  // facing world x
        // Height, pitch and roll stay free, so the moped can still drop onto its springs and tilt.
        m.get<fd::RigidBody>()->setConstraints(fd::Freeze::PositionX | fd::Freeze::PositionZ | fd::Freeze::RotationY);
    });
    fd::Object& m = t.find("mopo");
    auto& body = *m.get<fd::RigidBody>();
    // The centre of mass is compared, not the object's position: the origin lies 0.6 m above it
    // and shifts sideways when the body tilts.
    const fd::Vec3 com0 = body.worldCentreOfMass();
    fdtest::wheel(m, 1).setMotorTorque(3000);
    t.steps(150);
    // The centre of mass stays over its spot; the body sits on its springs.
    EXPECT_NEAR(body.worldCentreOfMass().x, com0.x, 1e-5f);
    EXPECT_NEAR(body.worldCentreOfMass().z, com0.z, 1e-5f);
    EXPECT_NEAR(m.position().y, 0.52f, 0.02f);
    EXPECT_NEAR(fdtest::wheel(m, 1).suspensionLength(), 0.02f, 0.005f);
    // The spinning rear wheel goes nowhere but the body still pitches and
    // rolls when pushed, without turning about the vertical.
    EXPECT_GT(fdtest::wheel(m, 1).rpm(), 100.0f);
    // The body faces world x, so a torque about z pitches it and one about x rolls it.
    body.addTorque({0, 0, 40}, fd::ForceMode::Impulse);
    body.addTorque({8, 0, 0}, fd::ForceMode::Impulse);
    t.steps(3);
    EXPECT_GT(std::fabs(m.forward().y), 0.005f);
    EXPECT_GT(std::fabs(m.right().y), 0.005f);
    // Facing along x, the forward vector gains a z part as soon as the body yaws.
    EXPECT_NEAR(m.forward().z, 0.0f, 1e-5f);
    t.steps(200);
    EXPECT_NEAR(body.worldCentreOfMass().x, com0.x, 1e-5f);
    EXPECT_NEAR(body.worldCentreOfMass().z, com0.z, 1e-5f);
    EXPECT_NEAR(m.forward().z, 0.0f, 1e-5f);
    EXPECT_GT(m.up().y, 0.95f);
    EXPECT_TRUE(fdtest::wheel(m, 0).isGrounded());
}

TEST(PhysicsWheel, SwitchedOffWheelsCarryNothing) {
    PhysicsScene t;
    fd::Object& m = mopedOnRoad(t);
    t.steps(50);
    for (int i = 0; i < 2; ++i) fdtest::wheel(m, i).setEnabled(false);
    // Without wheels the body drops 0.22 m, from 0.52 until its 0.6 m high box rests with the
    // centre at 0.3.
    t.steps(100);
    fd::WheelHit hit;
    EXPECT_FALSE(fdtest::wheel(m, 1).getGroundHit(hit));
    EXPECT_FALSE(fdtest::wheel(m, 1).isGrounded());
    // The body's own box now rests on the road.
    EXPECT_NEAR(m.position().y, 0.3f, 0.02f);
    // Switched on again, the springs must lift the body back from the road to its old height.
    for (int i = 0; i < 2; ++i) fdtest::wheel(m, i).setEnabled(true);
    t.steps(150);
    EXPECT_TRUE(fdtest::wheel(m, 1).getGroundHit(hit));
    EXPECT_NEAR(m.position().y, 0.52f, 0.01f);
}

TEST(PhysicsWheel, RefusesBadSettingsWithALogLine) {
    PhysicsScene t;
    // Capturing starts before the moped is built, so the count of five below also shows that its
    // valid settings log nothing.
    fdtest::LogCapture log;
    fd::Object& m = mopedOnRoad(t, 0.55f);
    fd::WheelContact& rear = fdtest::wheel(m, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rear.setMotorTorque(nan);
    rear.setRadius(-1);
    rear.setMass(0);
    // One bad number refuses the whole curve: the old asymptote value 0.5 must still be there
    // afterwards.
    rear.setForwardFriction({0.4f, 1, 0.8f, nan, 1});
    rear.setSidewaysFriction({0.2f, -1, 0.5f, 0.75f, 1});
    EXPECT_EQ(log.lines.size(), 5u);
    EXPECT_TRUE(log.has("WheelBackWheelContact"));
    EXPECT_EQ(rear.motorTorque(), 0.0f);
    EXPECT_EQ(rear.radius(), 0.3f);
    EXPECT_EQ(rear.forwardFriction().asymptoteValue, 0.5f);
    t.steps(100);
    EXPECT_TRUE(m.position().finite());
    EXPECT_NEAR(m.position().y, 0.55f, 0.05f);
}

// The drag race scene: the moped on its wheels, an opponent box, a track
// of twenty road boxes. Two runs are the same, bit for bit.
std::vector<float> dragRace() {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        // Boxes 20 m long at every 20 m meet end to end, so the track runs without gaps from z =
        // -10 to z = 390.
        for (int i = 0; i < 20; ++i) fdtest::staticBox(s, "track", {0, -0.5f, i * 20.0f}, {10, 1, 20}, "maa");
        fdtest::moped(s, {-1, 0.6f, 0});
        fd::Object& enemy = fdtest::dynamicBox(s, "enemy", {1.5f, 0.6f, 0}, {0.6f, 1.2f, 1.8f}, 200);
        enemy.get<fd::RigidBody>()->setConstraints(fd::Freeze::RotationZ);
    });
    fd::Object& m = t.find("mopo");
    fd::Object& e = t.find("enemy");
    std::vector<float> trace;
    for (int i = 0; i < 300; ++i) {
        // The first 21 steps run without torque, so the moped lands before it is driven.
        fdtest::wheel(m, 1).setMotorTorque(i > 20 ? 2000.0f : 0.0f);
        fdtest::wheel(m, 0).setSteerAngle(i > 150 ? 3.0f : 0.0f);
        e.get<fd::RigidBody>()->addForce({0, 0, 1500});
        t.steps(1);
        for (fd::Object* o : {&m, &e}) {
            fd::Vec3 p = o->position();
            fd::Quat q = o->rotation();
            // Each step records 15 floats: seven for the moped, seven for the enemy and one rpm.
            // The last step's moped z is therefore at size - 15 + 2, an index that must change
            // with this layout.
            trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        trace.push_back(fdtest::wheel(m, 1).rpm());
    }
    return trace;
}

TEST(PhysicsDeterminism, SameSceneSameInputsSameBits) {
    std::vector<float> a = dragRace();
    std::vector<float> b = dragRace();
    // Equal sizes must be asserted first, since memcmp reads a.size() floats from both traces.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // And it went somewhere.
    EXPECT_GT(a[a.size() - 15 + 2], 10.0f);
}

}  // namespace

// What a wheel sits on follows the hierarchy: a wheel moved onto another
// body carries that body, a body taken away leaves its wheels carrying
// nothing, and the weight is shared among the wheels each body has now.
TEST(PhysicsWheel, WheelsCarryTheBodyTheyAreUnderNow) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        road(s);
        // Both mopeds are created under the same name, so they are renamed for find() to tell them
        // apart. The masses of 300 and 200 show which body a wheel carries.
        fdtest::moped(s, {-3, 0.52f, 0}).setName("a");
        fdtest::moped(s, {3, 0.52f, 0}, 0, 200).setName("b");
    });
    fd::Object& a = t.find("a");
    fd::Object& b = t.find("b");
    fd::WheelContact& aFront = fdtest::wheel(a, 0);
    // Held by reference, because the wheel is about to leave a and could not be looked up there
    // afterwards.
    fd::WheelContact& aRear = fdtest::wheel(a, 1);
    t.steps(20);
    EXPECT_EQ(aRear.attachedBody(), a.get<fd::RigidBody>());
    EXPECT_NEAR(aFront.sprungMass() + aRear.sprungMass(), 300, 1e-3f);

    aRear.object().setParent(&b);
    // The new attachment and the shared weight are read after a step has run on the changed
    // hierarchy.
    t.steps(1);
    EXPECT_EQ(aRear.attachedBody(), b.get<fd::RigidBody>());
    EXPECT_NEAR(aFront.sprungMass(), 300, 1e-3f) << "a's front wheel carries all of a";
    // Three wheels now share b's 200 kg; the sum is checked, as the shares need not be equal.
    EXPECT_NEAR(aRear.sprungMass() + fdtest::wheel(b, 0).sprungMass() + fdtest::wheel(b, 1).sprungMass(), 200, 1e-3f);

    // Only the body component goes; the object b and the wheels below it remain, now with nothing
    // to carry.
    t.rt.scene()->removeComponent(b.get<fd::RigidBody>());
    t.steps(1);
    for (fd::WheelContact* w : {&aRear, &fdtest::wheel(b, 0), &fdtest::wheel(b, 1)}) {
        EXPECT_EQ(w->attachedBody(), nullptr);
        EXPECT_FALSE(w->isGrounded());
    }
    EXPECT_EQ(aFront.attachedBody(), a.get<fd::RigidBody>());
}
