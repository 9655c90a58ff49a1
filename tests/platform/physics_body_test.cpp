/*
 * Runs the physics world in small scenes and checks falling, forces, constraints, parenting,
 * contacts, triggers, raycasts, joints and refused input. Each test builds its own PhysicsScene,
 * or one per loop pass, so no state passes between cases. The load lambda creates the objects; the
 * test then looks them up by name, sets gravity or velocity, advances with steps() and reads
 * transforms and bodies back. Contact and trigger events are read from Probe components, which
 * must be added in the lambda. The expected numbers rest on a step of 0.02 s, y pointing up, and
 * boxes given by centre and full size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/platform/physics_fixture.hpp"

using fdtest::PhysicsScene;
using fdtest::Probe;

namespace {

TEST(PhysicsBody, FallsLandsAndRestsOnStaticGround) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        fdtest::staticBox(s, "ground", {0, -0.5f, 0}, {20, 1, 20});
        fdtest::dynamicBox(s, "box", {0, 3, 0}, {1, 1, 1}, 5);
    });
    fd::Object& box = t.find("box");
    // Ten steps are 0.2 s, which gives a speed of about 9.8 * 0.2 = 2 m/s downwards, well past the
    // 1 m/s asked for.
    t.steps(10);
    EXPECT_LT(box.position().y, 3.0f);
    EXPECT_LT(box.get<fd::RigidBody>()->velocity().y, -1.0f);
    // The 2.5 m drop takes about 0.7 s, or 36 steps, so most of these 150 steps test resting and
    // not falling. The ground's top is at -0.5 + 0.5 = 0, so a box 1 m high must settle with its
    // centre at 0.5.
    t.steps(150);
    EXPECT_NEAR(box.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.get<fd::RigidBody>()->velocity().length(), 0.0f, 0.05f);
    EXPECT_EQ(t.world().steps(), 160);
}

// One row per force mode. The same amount is used twice, as a push along z and as a torque about
// x, but expected covers the push alone; the spin is worked out in the loop because it also
// depends on inertia.
struct ModeCase {
    fd::ForceMode mode;
    float amount;
    float expected;  // velocity change after one step, mass 2, no gravity
};

TEST(PhysicsBody, ForceModesGiveTextbookVelocityChanges) {
    // Force and Acceleration are scaled by the step, Impulse and VelocityChange are not; Force and
    // Impulse are divided by the mass. With mass 2 the rows come to 0.1, 0.1, 1.5 and 2.
    const ModeCase cases[] = {
        {fd::ForceMode::Force, 10, 10.0f / 2 * 0.02f},
        {fd::ForceMode::Acceleration, 5, 5 * 0.02f},
        {fd::ForceMode::Impulse, 3, 3.0f / 2},
        {fd::ForceMode::VelocityChange, 2, 2},
    };
    for (const auto& c : cases) {
        PhysicsScene t;
        // Three different side lengths give each axis its own inertia, so a mix-up of axes would
        // show in the spin about x.
        t.load([](fd::Scene& s) { fdtest::dynamicBox(s, "box", {0, 0, 0}, {1, 2, 3}, 2); });
        t.world().setGravity({});
        auto& body = *t.find("box").get<fd::RigidBody>();
        // Drag would take something from the spin and spoil the comparison with the exact value
        // below.
        body.setAngularDrag(0);
        body.addForce({0, 0, c.amount}, c.mode);
        body.addTorque({c.amount, 0, 0}, c.mode);
        // Nothing moves before the step.
        EXPECT_EQ(body.velocity().z, 0.0f);
        t.steps(1);
        EXPECT_NEAR(body.velocity().z, c.expected, 1e-4f * std::max(1.0f, c.expected)) << static_cast<int>(c.mode);
        // The box's inertia about x is m (2^2 + 3^2) / 12; acceleration and
        // velocity change ignore it.
        const float ix = 2.0f * (4 + 9) / 12;
        // With ix = 2.1667, the Force row gives 10 / 2.1667 * 0.02 = 0.092 rad/s and the Impulse
        // row 3 / 2.1667 = 1.38 rad/s. The other two modes reuse the linear result, as neither
        // mass nor inertia enters.
        float dw = c.mode == fd::ForceMode::Force     ? c.amount / ix * 0.02f
                   : c.mode == fd::ForceMode::Impulse ? c.amount / ix
                                                      : c.expected;
        EXPECT_NEAR(body.angularVelocity().x, dw, 1e-3f * std::max(1.0f, dw)) << static_cast<int>(c.mode);
        EXPECT_EQ(body.velocity().x, 0.0f);
        // The next step has nothing pending: the velocity stays.
        t.steps(1);
        EXPECT_NEAR(body.velocity().z, c.expected, 1e-4f * std::max(1.0f, c.expected));
    }
}

TEST(PhysicsBody, LocalForcesFollowTheBodyAndOffCentreForcesTurnIt) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        fd::Object& b = fdtest::dynamicBox(s, "box", {0, 0, 0}, {1, 1, 1}, 1);
        b.setEuler({0, 90, 0});  // facing +x
    });
    t.world().setGravity({});
    auto& body = *t.find("box").get<fd::RigidBody>();
    // The push is along the body's own z. The body is turned 90 degrees about y, so the speed must
    // appear along world x and leave world z at zero.
    body.addForce({0, 0, 1}, fd::ForceMode::VelocityChange, fd::ForceSpace::Local);
    t.steps(1);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-5f);
    // The lever is (1, 0, 0) and the impulse (0, 0, 1), so their cross product is (0, -1, 0). A 1
    // kg unit cube has inertia 1/6, which makes this about -6 rad/s, far beyond the limit checked.
    // The point lies outside the box and still counts.
    body.addForceAtPosition({0, 0, 1}, t.find("box").position() + fd::Vec3{1, 0, 0}, fd::ForceMode::Impulse);
    t.steps(1);
    // A push on the right side, forwards, turns it to the left (about -y).
    EXPECT_LT(body.angularVelocity().y, -0.1f);
}

TEST(PhysicsBody, FrozenAxesStayFrozen) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        fdtest::staticBox(s, "ground", {0, -0.5f, 0}, {20, 1, 20});
        fd::Object& b = fdtest::dynamicBox(s, "box", {1, 2, 3}, {1, 0.5f, 2}, 10);
        b.get<fd::RigidBody>()->setConstraints(fd::Freeze::PositionX | fd::Freeze::PositionZ | fd::Freeze::RotationY);
    });
    fd::Object& box = t.find("box");
    auto& body = *box.get<fd::RigidBody>();
    // A velocity set on a frozen axis is dropped at once, so the getter reads zero before any step
    // has run.
    body.setVelocity({5, 0, 5});
    EXPECT_EQ(body.velocity().x, 0.0f);
    // The pushes work against all three frozen axes on each step. The off-centre one alone adds a
    // torque of (20, -50, 0), so y is loaded by two sources while x stays free to tip the box.
    for (int i = 0; i < 100; ++i) {
        body.addForce({300, 50, -200});
        body.addTorque({40, 100, 0});
        body.addForceAtPosition({0, 0, 100}, box.position() + fd::Vec3{0.5f, 0.2f, 0});
        t.steps(1);
    }
    // These compare exactly, without a tolerance: a frozen axis may not drift even by rounding
    // over the 100 steps.
    EXPECT_EQ(box.position().x, 1.0f);
    EXPECT_EQ(box.position().z, 3.0f);
    EXPECT_EQ(body.angularVelocity().y, 0.0f);
    // It fell and tipped over forwards, but never turned about y.
    EXPECT_LT(box.up().y, 0.9f);
    fd::Vec3 fwd = box.forward();
    // Turning about x alone keeps the forward vector in the y-z plane, so an x part would reveal a
    // turn about y.
    EXPECT_NEAR(fwd.x, 0.0f, 1e-5f);
    // Released, it moves along x again.
    body.releaseAll();
    body.addForce({0, 0, 0});
    body.setVelocity({1, 0, 0});
    // Five steps at 1 m/s cover at most 0.1 m. Only 0.01 m is asked for, which leaves room for
    // friction with the ground.
    t.steps(5);
    EXPECT_GT(box.position().x, 1.01f);
}

TEST(PhysicsBody, GameCodeMovesBodiesAndChildBodiesWriteWorldTransforms) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        fd::Object& parent = s.create("holder");
        parent.setPosition({10, 0, 0});
        parent.setEuler({0, 90, 0});
        fd::Object& child = s.create("child", &parent);
        child.setLocalPosition({0, 0, 2});  // world (12, 0, 0)
        child.add<fd::BoxCollider>();
        child.add<fd::RigidBody>();
    });
    t.world().setGravity({0, -10, 0});
    fd::Object& child = t.find("child");
    EXPECT_NEAR(child.position().x, 12.0f, 1e-5f);
    // With gravity 10, ten steps drop the body about 0.2 m. Were the result written as a local
    // position, the parent's turn and offset would show up in x.
    t.steps(10);
    // The body falls in world space although its parent is turned.
    EXPECT_NEAR(child.position().x, 12.0f, 1e-4f);
    EXPECT_LT(child.position().y, -0.15f);
    // Moved by game code, the body jumps there and falls on from there.
    child.setPosition({0, 50, 0});
    // Even with the speed kept from the fall, about 2.2 m/s, one step moves the body only some
    // 0.04 m, so it must end just below 50.
    t.steps(1);
    EXPECT_NEAR(child.position().x, 0.0f, 1e-4f);
    EXPECT_GT(child.position().y, 49.0f);
    EXPECT_LT(child.position().y, 50.0f);
    // Moving the parent carries a kinematic child along.
    child.get<fd::RigidBody>()->setKinematic(true);
    t.find("holder").setPosition({20, 0, 0});
    // Read after the parent has moved, so the exact comparison below shows that stepping does not
    // pull a kinematic child away from where its parent put it.
    fd::Vec3 before = child.position();
    t.steps(3);
    EXPECT_EQ(child.position(), before);
}

// A body put under another body mid-scene is written after it, so it ends
// where it was simulated: it falls exactly as a free twin does.
TEST(PhysicsBody, BodyMovedUnderAnotherBodyEndsWhereItWasSimulated) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        // The rider is created before its carrier, so creation order alone would place the child
        // first. The three boxes start 5 m apart and never touch, which keeps rider and twin
        // comparable.
        fdtest::dynamicBox(s, "rider", {0, 10, 0}, {1, 1, 1}, 1);
        fdtest::dynamicBox(s, "carrier", {5, 10, 0}, {1, 1, 1}, 1);
        fdtest::dynamicBox(s, "twin", {-5, 10, 0}, {1, 1, 1}, 1);
    });
    fd::Object& rider = t.find("rider");
    fd::Object& twin = t.find("twin");
    t.steps(10);
    rider.setParent(&t.find("carrier"));
    // The carrier falls during the same steps. If the rider were written first, the carrier's own
    // move would shift it again, by about 0.04 m a step at this speed, far over the 1e-4
    // tolerance.
    for (int i = 0; i < 5; ++i) {
        t.steps(1);
        EXPECT_NEAR(rider.position().y, twin.position().y, 1e-4f) << "step " << i;
        EXPECT_NEAR(rider.position().x, 0, 1e-4f) << "step " << i;
    }
}

TEST(PhysicsContacts, TriggerFiresOncePerEntryOnBothSides) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        fd::Object& gate = fdtest::staticBox(s, "finish", {0, 0, 5}, {4, 4, 1}, "maali");
        gate.get<fd::BoxCollider>()->setTrigger(true);
        gate.add<Probe>();
        fd::Object& b = fdtest::dynamicBox(s, "rider", {0, 0, 0}, {1, 1, 1}, 1);
        b.setTag("Player");
        b.add<Probe>();
    });
    t.world().setGravity({});
    auto& body = *t.find("rider").get<fd::RigidBody>();
    body.setVelocity({0, 0, 10});
    // At 0.2 m a step the rider overlaps the gate from z = 4 to z = 6, about ten steps, and this
    // must still give a single entry. The whole run covers 30 m.
    t.steps(150);  // through the gate and far beyond
    auto& riderProbe = *t.find("rider").get<Probe>();
    auto& gateProbe = *t.find("finish").get<Probe>();
    ASSERT_EQ(riderProbe.triggers.size(), 1u);
    ASSERT_EQ(gateProbe.triggers.size(), 1u);
    EXPECT_EQ(riderProbe.triggers[0].other->tag(), "maali");
    EXPECT_EQ(gateProbe.triggers[0].other->tag(), "Player");
    EXPECT_TRUE(riderProbe.contacts.empty());
    // It passed through: a trigger does not stop anything.
    EXPECT_NEAR(body.velocity().z, 10.0f, 1e-4f);
    // A second pass is a second entry.
    t.find("rider").setPosition({0, 0, 0});
    // The rider was put back from about z = 30 to 0 with its speed kept. The total of two shows
    // that the jump back over the gate is not itself an entry; only the new pass is.
    t.steps(150);
    EXPECT_EQ(riderProbe.triggers.size(), 2u);
    EXPECT_EQ(gateProbe.triggers.size(), 2u);
}

TEST(PhysicsContacts, LandingIsOneContactWithImpactSpeedAndNormals) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        fd::Object& g = fdtest::staticBox(s, "ground", {0, -0.5f, 0}, {20, 1, 20}, "maa");
        g.add<Probe>();
        fd::Object& b = fdtest::dynamicBox(s, "box", {0, 5.5f, 0}, {1, 1, 1}, 2);
        b.setTag("este");
        b.add<Probe>();
    });
    // The 5 m fall takes about one second, or 50 steps. The remaining 150 or so are spent resting,
    // and they must not report the contact again.
    t.steps(200);
    auto& boxProbe = *t.find("box").get<Probe>();
    auto& groundProbe = *t.find("ground").get<Probe>();
    ASSERT_EQ(boxProbe.contacts.size(), 1u);
    ASSERT_EQ(groundProbe.contacts.size(), 1u);
    const fd::Contact& c = boxProbe.contacts[0];
    EXPECT_EQ(c.other->tag(), "maa");
    EXPECT_EQ(groundProbe.contacts[0].other->tag(), "este");
    // Fallen 5 m: about sqrt(2 g h) = 9.9 m/s.
    EXPECT_NEAR(c.relativeSpeed, 9.9f, 0.5f);
    // Each side gets the normal pointing from the other object towards itself: up for the box,
    // down for the ground.
    EXPECT_GT(c.normal.y, 0.99f);
    EXPECT_LT(groundProbe.contacts[0].normal.y, -0.99f);
    EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
}

TEST(PhysicsContacts, CollidersOfOneBodyAndStaticPairsNeverReport) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        fdtest::staticBox(s, "ground", {0, -0.5f, 0}, {20, 1, 20}).add<Probe>();
        fdtest::staticBox(s, "wall", {0, 0.5f, 0}, {1, 1, 1}).add<Probe>();  // overlaps the ground
        fd::Object& b = fdtest::dynamicBox(s, "bike", {5, 3, 0}, {1, 1, 1}, 2);
        b.add<Probe>();
        fd::Object& part = s.create("part", &b);
        part.setLocalPosition({0, 0.4f, 0});
        // The sphere spans 0 to 0.8 above the bike's centre, so the box's bottom at -0.5 stays the
        // lowest solid point.
        part.add<fd::SphereCollider>(0.4f);
        fd::Object& sensor = s.create("sensor", &b);
        // The sensor reaches 1 m below the centre, so it enters the ground before the box lands.
        // Both this and the landing are reported to the Probe on the bike, the object holding the
        // body, not to the child with the collider.
        sensor.add<fd::BoxCollider>(fd::Vec3{2, 2, 2}).setTrigger(true);
    });
    t.steps(120);
    EXPECT_TRUE(t.find("wall").get<Probe>()->contacts.empty());
    auto& bike = *t.find("bike").get<Probe>();
    // The bike's own sensor and part say nothing; it hit the ground once
    // and its sensor entered the ground once.
    ASSERT_EQ(bike.contacts.size(), 1u);
    EXPECT_EQ(bike.contacts[0].other->name(), "ground");
    ASSERT_EQ(bike.triggers.size(), 1u);
    EXPECT_EQ(bike.triggers[0].other->name(), "ground");
    // The part sits above the box, so the bike rests on the box's bottom.
    EXPECT_NEAR(t.find("bike").position().y, 0.5f, 0.03f);
}

TEST(PhysicsContacts, ABodyWhoseOnlyColliderIsOnAChildTouchesOnce) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        fdtest::staticBox(s, "ground", {0, -0.5f, 0}, {20, 1, 20});
        fd::Object& b = s.create("crate");
        b.setPosition({0, 1, 0});
        // An angle of 33 degrees gives the rotation uneven components, so passing through the
        // child's transform brings in rounding that an unturned crate could hide.
        b.setEuler({0, 33, 0});
        b.add<fd::RigidBody>();
        b.add<Probe>();
        s.create("shell", &b).add<fd::BoxCollider>();
    });
    t.steps(300);
    // Resting there, its place worked out through the child every step,
    // it never leaves the ground and touches it again.
    EXPECT_EQ(t.find("crate").get<Probe>()->contacts.size(), 1u);
    EXPECT_NEAR(t.find("crate").position().y, 0.5f, 0.02f);
}

TEST(PhysicsRaycast, LayersTriggersAndIgnoredBodies) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        // Layer 3 answers to bit 1u << 3 of the raycast mask, which the later calls clear to look
        // past this box.
        fdtest::staticBox(s, "near", {0, 0, 5}, {2, 2, 1}).get<fd::BoxCollider>()->setLayer(3);
        fdtest::staticBox(s, "far", {0, 0, 10}, {2, 2, 1}, "este");
        fd::Object& trig = fdtest::staticBox(s, "zone", {0, 0, 2}, {2, 2, 1});
        trig.get<fd::BoxCollider>()->setTrigger(true);
        fdtest::dynamicBox(s, "self", {0, 0, 0}, {1, 1, 1}, 1);
    });
    fd::PhysicsWorld& w = t.world();
    fd::RaycastHit hit;
    ASSERT_TRUE(w.raycast({0, 0, -3}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "self");
    const fd::RigidBody* self = t.find("self").get<fd::RigidBody>();
    // The last three arguments are the layer mask, whether triggers count, and a body to ignore.
    // With self ignored and the zone skipped as a trigger, the ray from z = -3 meets the near
    // box's face at 4.5, a distance of 7.5.
    ASSERT_TRUE(w.raycast({0, 0, -3}, {0, 0, 1}, 100, hit, fd::kAllLayers, false, self));
    EXPECT_EQ(hit.object->name(), "near");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // The near box is static and has no RigidBody, so a hit can name an object and still carry a
    // null body. Callers must check before using it.
    EXPECT_EQ(hit.body, nullptr);
    ASSERT_TRUE(w.raycast({0, 0, -3}, {0, 0, 1}, 100, hit, ~(1u << 3), false, self));
    EXPECT_EQ(hit.object->name(), "far");
    EXPECT_EQ(hit.object->tag(), "este");
    ASSERT_TRUE(w.raycast({0, 0, -3}, {0, 0, 1}, 100, hit, fd::kAllLayers, true, self));
    EXPECT_EQ(hit.object->name(), "zone");
    // The near box is masked out and the far one's face is 12.5 away, beyond the limit of 5, so
    // nothing is hit.
    EXPECT_FALSE(w.raycast({0, 0, -3}, {0, 0, 1}, 5, hit, ~(1u << 3), false, self));
    EXPECT_FALSE(w.raycast({0, 0, -3}, {0, 1, 0}, 100, hit));
}

TEST(PhysicsBody, MeshGroundCarriesABall) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        fd::Object& g = s.create("road");
        // Both triangles are wound so that their normals point up, towards the ball: for 0, 2, 1
        // the cross product of the edges is (0, 400, 0). Changing the index order would turn the
        // faces over.
        g.add<fd::MeshCollider>(std::vector<fd::Vec3>{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                std::vector<int>{0, 2, 1, 0, 3, 2});
        fd::Object& b = s.create("ball");
        b.setPosition({0, 2, 0});
        b.add<fd::SphereCollider>(0.5f);
        b.add<fd::RigidBody>();
    });
    t.steps(150);
    EXPECT_NEAR(t.find("ball").position().y, 0.5f, 0.03f);
}

TEST(PhysicsJoints, HingeAndConeJointsHoldBodiesTogether) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        fd::Object& torso = fdtest::dynamicBox(s, "torso", {0, 5, 0}, {0.4f, 0.6f, 0.2f}, 30);
        // A kinematic torso stays put under gravity, which gives the chain a fixed point to hang
        // from and lets the shoulder be checked against constant coordinates.
        torso.get<fd::RigidBody>()->setKinematic(true);
        fd::Object& arm = fdtest::dynamicBox(s, "arm", {0.5f, 5.2f, 0}, {0.6f, 0.1f, 0.1f}, 3);
        // The anchor is in the arm's own space: 0.5 - 0.3 = 0.2, the torso's side face. The
        // forearm's anchor works alike: 1.1 - 0.3 = 0.8, the arm's far end.
        arm.add<fd::ConeJoint>(torso.get<fd::RigidBody>(), fd::Vec3{-0.3f, 0, 0}).setLimits(60, 30);
        fd::Object& fore = fdtest::dynamicBox(s, "forearm", {1.1f, 5.2f, 0}, {0.6f, 0.1f, 0.1f}, 2);
        fore.add<fd::HingeJoint>(arm.get<fd::RigidBody>(), fd::Vec3{-0.3f, 0, 0}, fd::Vec3{0, 0, 1}).setLimits(-10, 120);
    });
    t.steps(200);
    fd::Object& arm = t.find("arm");
    fd::Object& fore = t.find("forearm");
    // The shoulder stays at the torso's side, the elbow at the arm's end.
    EXPECT_NEAR(distance(arm.transformPoint({-0.3f, 0, 0}), fd::Vec3{0.2f, 5.2f, 0}), 0.0f, 0.02f);
    EXPECT_NEAR(distance(fore.transformPoint({-0.3f, 0, 0}), arm.transformPoint({0.3f, 0, 0})), 0.0f, 0.02f);
    // The arm hangs down within its cone: it cannot swing past 60 degrees.
    EXPECT_LT(arm.position().y, 5.2f);
    // An arm hanging straight down would have its end at x = 0.2. Held at 60 degrees it stays near
    // 0.5; with one degree and 0.05 m of slack the limit is about 0.44.
    EXPECT_GT(arm.transformPoint({0.3f, 0, 0}).x, 0.2f + 0.6f * std::cos(61 * fd::kDegToRad) - 0.05f);
}

TEST(PhysicsBadInput, RefusedWithALogLineAndTheWorldGoesOn) {
    PhysicsScene t;
    // Capture must start before load, because the bad meshes are reported while the scene is being
    // built.
    fdtest::LogCapture log;
    t.load([](fd::Scene& s) {
        fdtest::staticBox(s, "ground", {0, -0.5f, 0}, {20, 1, 20});
        fdtest::dynamicBox(s, "crate", {0, 2, 0}, {1, 1, 1}, 4);
        // The three points lie on one line, so the triangle has no area. The next mesh fails
        // differently: its indices 1 and 5 point past its single vertex.
        s.create("badmesh").add<fd::MeshCollider>(std::vector<fd::Vec3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                                                  std::vector<int>{0, 1, 2});
        s.create("outofrange").add<fd::MeshCollider>(std::vector<fd::Vec3>{{0, 0, 0}}, std::vector<int>{0, 1, 5});
    });
    EXPECT_TRUE(log.has("badmesh"));
    EXPECT_TRUE(log.has("outofrange"));
    auto& body = *t.find("crate").get<fd::RigidBody>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(body.setMass(0));
    EXPECT_FALSE(body.setMass(-3));
    EXPECT_FALSE(body.setMass(nan));
    EXPECT_EQ(body.mass(), 4.0f);
    // Counted after the mass checks, so that the difference of four belongs to the four calls
    // below, one line for each refused call.
    size_t before = log.lines.size();
    body.addForce({nan, 0, 0});
    body.addTorque({0, inf, 0}, fd::ForceMode::Impulse);
    body.addForceAtPosition({1, 0, 0}, {nan, 0, 0});
    body.setVelocity({0, nan, 0});
    EXPECT_EQ(log.lines.size(), before + 4);
    for (const auto& l : log.lines) EXPECT_NE(l.find("physics: "), std::string::npos) << l;
    EXPECT_TRUE(log.has("crate"));
    // An absurd but finite push still leaves every transform finite.
    body.addForce({0, 3e38f, 0}, fd::ForceMode::VelocityChange);
    // Each push fits in a float, but their sum of 6e38 is beyond the largest float, about 3.4e38.
    // Plain addition would give infinity, which the finite checks after the steps would catch.
    body.addForce({0, 3e38f, 0}, fd::ForceMode::VelocityChange);
    t.steps(100);
    EXPECT_TRUE(t.find("crate").position().finite());
    EXPECT_TRUE(t.find("crate").rotation().finite());
    EXPECT_TRUE(body.velocity().finite());
    EXPECT_EQ(t.world().steps(), 100);
}

}  // namespace

// A body that passes a thin trigger within one step, overlapping it at
// neither end of the step, still enters it, once, at every speed up to far
// past the fastest moped.
TEST(PhysicsContacts, FastBodyCrossingAThinTriggerEntersIt) {
    // The rider overlaps the gate while its centre is between 19.4 and 20.6. At 300 m/s a step is
    // 6 m, from 18 to 24, and at 600 m/s it is 12 m, from 12 to 24, so both jump the whole range.
    // At 10 m/s many steps overlap, and the count must still be one.
    for (float speed : {10.0f, 60.0f, 140.0f, 300.0f, 600.0f}) {
        SCOPED_TRACE(speed);
        PhysicsScene t;
        t.load([](fd::Scene& s) {
            fd::Object& gate = fdtest::staticBox(s, "finish", {0, 0, 20}, {8, 8, 0.2f}, "maali");
            gate.get<fd::BoxCollider>()->setTrigger(true);
            gate.add<Probe>();
            fd::Object& b = fdtest::dynamicBox(s, "rider", {0, 0, 0}, {1, 1, 1}, 1);
            b.add<Probe>();
        });
        t.world().setGravity({});
        t.find("rider").get<fd::RigidBody>()->setVelocity({0, 0, speed});
        // Three seconds carry even the slowest rider 30 m, past the gate at 20, so each speed
        // makes a complete crossing.
        t.steps(150);
        EXPECT_EQ(t.find("rider").get<Probe>()->triggers.size(), 1u);
        EXPECT_EQ(t.find("finish").get<Probe>()->triggers.size(), 1u);
    }
}
