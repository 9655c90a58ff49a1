#include "platform/physics2d.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "tests/engine/scene_fixture.hpp"
#include "tests/platform/log_lines.hpp"
#include "tests/platform/repeat_check.hpp"

namespace {

using fd::Body2DType;
using fd::Plane2D;
using fd::Vec2;
using fd::Vec3;

constexpr float kStepSeconds = 0.02f;

// Counts what the 2D world tells an object.
struct Touches : fd::Component {
    std::vector<fd::Contact> contacts, triggers;
    std::function<void(Touches&, const fd::Contact&)> onEnter;
    void onContact(const fd::Contact& c) override { contacts.push_back(c); }
    void onTrigger(const fd::Contact& c) override {
        triggers.push_back(c);
        if (onEnter) onEnter(*this, c);
    }
};

// One scene built by the test, stepped one physics step per frame.
class Scene2D : public ::testing::Test {
protected:
    void start(std::function<void(fd::Scene&)> build) { fx_.load(std::move(build)); }
    void run(int frames) { fx_.frames(frames, kStepSeconds); }
    fd::Object& obj(const char* name) { return *fx_.rt.scene()->find(name); }
    bool logged(const std::string& a, const std::string& b) const { return log_.has(a, b); }

private:
    fdtest::LogLines log_;
    fdtest::SceneFixture fx_;
};

fd::Object& ball(fd::Scene& s, const char* name, Vec3 at, float radius = 0.5f) {
    fd::Object& o = s.create(name);
    o.setPosition(at);
    o.add<fd::RigidBody2D>();
    o.add<fd::CircleCollider2D>(radius);
    return o;
}

fd::Object& ground(fd::Scene& s, const char* name, Vec3 at, Vec2 size, bool trigger = false) {
    fd::Object& o = s.create(name);
    o.setPosition(at);
    o.add<fd::BoxCollider2D>(size, trigger);
    return o;
}

// Semi-implicit Euler, as the world steps: the drop after n steps.
float dropAfter(int n, float g) { return g * kStepSeconds * kStepSeconds * static_cast<float>(n * (n + 1)) / 2.0f; }

// --- bodies and the plane ----------------------------------------------------

using Body2DTest = Scene2D;

TEST_F(Body2DTest, FallsUnderItsGravityScale) {
    const float scales[] = {0, 1, 2.5f, -1};
    start([&](fd::Scene& s) {
        for (int i = 0; i < 4; ++i) {
            auto& o = ball(s, ("b" + std::to_string(i)).c_str(), {i * 3.0f, 10, 4});
            o.get<fd::RigidBody2D>()->setGravityScale(scales[i]);
        }
    });
    run(50);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(scales[i]);
        const Vec3 p = obj(("b" + std::to_string(i)).c_str()).position();
        EXPECT_NEAR(p.y, 10 - dropAfter(50, 9.81f * scales[i]), 1e-3);
        EXPECT_FLOAT_EQ(p.x, i * 3.0f);
        EXPECT_FLOAT_EQ(p.z, 4);  // off the plane nothing moves
    }
}

TEST_F(Body2DTest, MassSharesTheMotionOfACollision) {
    // Without gravity, friction or bounce, a moving body that runs into a
    // resting one leaves both moving at m1 v / (m1 + m2).
    struct Row {
        float m1, m2;
    };
    for (Row row : {Row{1, 1}, Row{3, 1}, Row{1, 4}}) {
        SCOPED_TRACE(testing::Message() << row.m1 << " " << row.m2);
        fdtest::SceneFixture fx;
        fx.load([&](fd::Scene& s) {
            s.system<fd::Physics2DWorld>().setGravity({0, 0});
            fd::Object& a = ball(s, "a", {-3, 0, 0});
            a.get<fd::RigidBody2D>()->setMass(row.m1);
            a.get<fd::RigidBody2D>()->setVelocity({5, 0});
            a.get<fd::CircleCollider2D>()->setFriction(0);
            fd::Object& b = ball(s, "b", {0, 0, 0});
            b.get<fd::RigidBody2D>()->setMass(row.m2);
            b.get<fd::CircleCollider2D>()->setFriction(0);
        });
        fx.frames(60, kStepSeconds);
        const float shared = row.m1 * 5 / (row.m1 + row.m2);
        EXPECT_NEAR(fx.rt.scene()->find("a")->get<fd::RigidBody2D>()->velocity().x, shared, 0.05);
        EXPECT_NEAR(fx.rt.scene()->find("b")->get<fd::RigidBody2D>()->velocity().x, shared, 0.05);
    }
}

TEST_F(Body2DTest, PlaneMappingRoundTrips) {
    struct Row {
        Plane2D plane;
        Vec3 along;  // where the plane's x axis points in the scene
        Vec3 up;     // and its y axis
    };
    const Row rows[] = {
        {Plane2D::XY, {1, 0, 0}, {0, 1, 0}},
        {Plane2D::ZY, {0, 0, 1}, {0, 1, 0}},
        {Plane2D::XZ, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.plane));
        const Vec3 start{1, 2, 3};
        const fd::Quat tilt = fd::Quat::euler(10, 20, 30);
        fdtest::SceneFixture fx;
        fd::Runtime& rt = fx.rt;
        fx.load([&](fd::Scene& s) {
            auto& w = s.system<fd::Physics2DWorld>();
            w.setPlane(row.plane);
            w.setGravity({0, 0});
            fd::Object& o = s.create("box");
            o.setPosition(start);
            o.setRotation(tilt);
            auto& rb = o.add<fd::RigidBody2D>();
            rb.setVelocity({2, 1});
            rb.setAngularVelocity(45);
            o.add<fd::BoxCollider2D>(Vec2{1, 1});
        });
        fd::Scene& s = *rt.scene();
        auto& w = s.system<fd::Physics2DWorld>();

        // Points and turns go to the plane and back unchanged.
        const Vec3 p{-4.5f, 7.25f, 0.5f};
        const Vec3 back = w.fromPlane(w.toPlane(p), w.depthOf(p));
        EXPECT_NEAR(distance(back, p), 0, 1e-6);
        EXPECT_NEAR(w.angleOf(w.withAngle(tilt, 77)), 77, 1e-3);
        EXPECT_LT(fd::angleBetween(w.withAngle(tilt, w.angleOf(tilt)), tilt), 0.05f);

        fx.frames(10, kStepSeconds);
        fd::Object& o = *s.find("box");
        // 0.2 s at (2, 1): 0.4 along the plane's x, 0.2 along its y.
        const Vec3 moved = o.position() - start;
        EXPECT_NEAR(distance(moved, row.along * 0.4f + row.up * 0.2f), 0, 1e-4);
        // 45 deg/s for 0.2 s turns it 9 degrees about the plane's normal and
        // keeps its tilt off the plane.
        const fd::Quat expect = fd::Quat::axisAngle(w.planeNormal(), 9) * tilt;
        EXPECT_LT(fd::angleBetween(o.rotation(), expect), 0.05f);
        EXPECT_NEAR(o.get<fd::RigidBody2D>()->angle() - w.angleOf(tilt), 9, 0.01);

        // Moved by game code, the body follows: it is teleported, not pulled.
        o.setPosition(start);
        rt.frame(kStepSeconds);
        EXPECT_NEAR(distance(o.position(), start + row.along * 0.04f + row.up * 0.02f), 0, 1e-4);
    }
}

// --- contacts and triggers ---------------------------------------------------

using Contact2DTest = Scene2D;

TEST_F(Contact2DTest, TriggerFiresOncePerEntry) {
    start([](fd::Scene& s) {
        s.system<fd::Physics2DWorld>().setGravity({0, 0});
        fd::Object& b = ball(s, "ball", {-3, 0, 0});
        b.get<fd::RigidBody2D>()->setVelocity({5, 0});
        b.add<Touches>();
        ground(s, "gate", {0, 0, 0}, {1, 4}, true).add<Touches>();
    });
    auto* ballTouches = obj("ball").get<Touches>();
    auto* gateTouches = obj("gate").get<Touches>();
    auto* rb = obj("ball").get<fd::RigidBody2D>();
    // Through the gate and out the other side: one entry, no push.
    while (obj("ball").position().x < 3) run(1);
    EXPECT_EQ(ballTouches->triggers.size(), 1u);
    EXPECT_EQ(gateTouches->triggers.size(), 1u);
    EXPECT_NEAR(rb->velocity().x, 5, 1e-4);
    // Back again: a second entry.
    rb->setVelocity({-5, 0});
    while (obj("ball").position().x > -3) run(1);
    ASSERT_EQ(ballTouches->triggers.size(), 2u);
    ASSERT_EQ(gateTouches->triggers.size(), 2u);
    EXPECT_EQ(ballTouches->triggers[1].other, &obj("gate"));
    EXPECT_EQ(gateTouches->triggers[1].other, &obj("ball"));
    EXPECT_NEAR(ballTouches->triggers[0].relativeSpeed, 5, 1e-3);
    EXPECT_TRUE(ballTouches->contacts.empty());
    EXPECT_TRUE(gateTouches->contacts.empty());
}

TEST_F(Contact2DTest, LandingIsOneContactWithTheNormalOfThePush) {
    start([](fd::Scene& s) {
        ball(s, "ball", {0, 3, 0}).add<Touches>();
        ground(s, "floor", {0, -0.5f, 0}, {10, 1}).add<Touches>();
    });
    run(150);
    auto* b = obj("ball").get<Touches>();
    auto* f = obj("floor").get<Touches>();
    ASSERT_EQ(b->contacts.size(), 1u);
    ASSERT_EQ(f->contacts.size(), 1u);
    EXPECT_EQ(b->contacts[0].other, &obj("floor"));
    EXPECT_NEAR(distance(b->contacts[0].normal, Vec3{0, 1, 0}), 0, 1e-4);   // the ball is pushed up
    EXPECT_NEAR(distance(f->contacts[0].normal, Vec3{0, -1, 0}), 0, 1e-4);  // the floor down
    EXPECT_NEAR(b->contacts[0].point.y, 0, 0.05);
    // It hit at about the speed of a 2.5 fall.
    EXPECT_NEAR(b->contacts[0].relativeSpeed, std::sqrt(2 * 9.81f * 2.5f), 0.5);
    EXPECT_NEAR(obj("ball").position().y, 0.5f, 0.02);
}

TEST_F(Contact2DTest, ChildColliderBelongsToItsParentsBody) {
    // A cart: a body with a wheel of its own and a box on a child object two
    // to the right. Both shapes land, and the body hears the box's touch.
    start([](fd::Scene& s) {
        fd::Object& cart = ball(s, "cart", {0, 3, 0});
        cart.get<fd::RigidBody2D>()->setFixedRotation(true);
        cart.add<Touches>();
        fd::Object& box = s.create("box", &cart);
        box.setLocalPosition({2, 0, 0});
        box.add<fd::BoxCollider2D>(Vec2{1, 1});
        box.add<Touches>();
        ground(s, "floor", {0, -0.5f, 0}, {20, 1});
    });
    run(150);
    EXPECT_EQ(obj("box").get<fd::BoxCollider2D>()->attachedBody(), obj("cart").get<fd::RigidBody2D>());
    EXPECT_NEAR(obj("cart").position().y, 0.5f, 0.02);
    EXPECT_NEAR(obj("box").position().y, 0.5f, 0.02);
    EXPECT_NEAR(obj("box").position().x, 2, 0.02);
    ASSERT_FALSE(obj("box").get<Touches>()->contacts.empty());
    EXPECT_EQ(obj("box").get<Touches>()->contacts[0].other, &obj("floor"));
    // The cart hears its own wheel and its box: one touch per pair of objects.
    EXPECT_EQ(obj("cart").get<Touches>()->contacts.size(), 2u);
}

TEST_F(Contact2DTest, TriggerSwitchedToSolidStopsAFallingBody) {
    start([](fd::Scene& s) {
        ball(s, "first", {-1, 2, 0});
        ball(s, "second", {1, 9, 0});
        ground(s, "shelf", {0, 0, 0}, {6, 0.5f}, true);
    });
    // The first ball drops through the shelf while it is a trigger.
    while (obj("first").position().y > -1.5f) run(1);
    obj("shelf").get<fd::BoxCollider2D>()->setTrigger(false);
    run(150);
    EXPECT_NEAR(obj("second").position().y, 0.25f + 0.5f, 0.02);
    EXPECT_LT(obj("first").position().y, -10);
}

TEST_F(Contact2DTest, TailBodyTurnsSolidOnTouchingTheGround) {
    // A kinematic trigger body sinking into the ground turns into a solid,
    // dynamic body on its first touch and comes to rest on top.
    start([](fd::Scene& s) {
        fd::Object& t = s.create("tail");
        t.setPosition({0, 1, 0});
        auto& rb = t.add<fd::RigidBody2D>(Body2DType::Kinematic);
        rb.setVelocity({0, -1});
        t.add<fd::CircleCollider2D>(0.1f, true);
        auto& touches = t.add<Touches>();
        touches.onEnter = [](Touches& self, const fd::Contact& c) {
            if (c.other->tag() != "maa") return;
            self.object().get<fd::CircleCollider2D>()->setTrigger(false);
            self.object().get<fd::RigidBody2D>()->setBodyType(Body2DType::Dynamic);
        };
        ground(s, "road", {0, -0.5f, 0}, {10, 1}).setTag("maa");
    });
    run(100);
    auto* touches = obj("tail").get<Touches>();
    EXPECT_EQ(touches->triggers.size(), 1u);
    EXPECT_FALSE(obj("tail").get<fd::CircleCollider2D>()->isTrigger());
    EXPECT_NEAR(obj("tail").position().y, 0.1f, 0.02);
}

// --- joints --------------------------------------------------------------------

using Joint2DTest = Scene2D;

TEST_F(Joint2DTest, SpringHoldsItsBodyNearTheDistance) {
    struct Row {
        float frequency;
        float laterMass;  // set on the hanging body after one second
        float expect;     // rest length plus the sag g / (2 pi f)^2
    };
    const float sag1 = 9.81f / std::pow(2 * 3.14159265f, 2.0f);
    const Row rows[] = {
        {0, 1, 2.5f},
        {5, 1, 2.5f + sag1 / 25},
        {1, 1, 2.5f + sag1},
        {1, 3, 2.5f + sag1},  // the spring follows the mass
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.frequency << " " << row.laterMass);
        fdtest::SceneFixture fx;
        fd::Runtime& rt = fx.rt;
        fx.load([&](fd::Scene& s) {
            fd::Object& hook = s.create("hook");
            hook.setPosition({0, 5, 0});
            auto& fixed = hook.add<fd::RigidBody2D>(Body2DType::Static);
            fd::Object& weight = ball(s, "weight", {0, 2.5f, 0}, 0.2f);
            auto& spring = weight.add<fd::SpringJoint2D>(&fixed);
            spring.setFrequency(row.frequency);
            spring.setDampingRatio(1);
        });
        fd::Scene& s = *rt.scene();
        fx.frames(50, kStepSeconds);
        s.find("weight")->get<fd::RigidBody2D>()->setMass(row.laterMass);
        fx.frames(400, kStepSeconds);
        const Vec3 p = s.find("weight")->position();
        EXPECT_NEAR(distance(p, Vec3{0, 5, 0}), row.expect, 0.02);
        EXPECT_NEAR(p.x, 0, 0.02);  // hangs straight down
        // Its rest length was the distance when it was made.
        EXPECT_NEAR(s.find("weight")->get<fd::SpringJoint2D>()->distance(), 2.5f, 1e-4);
    }
}

TEST_F(Joint2DTest, SpringLetsGo) {
    // The ways a passenger comes off: the spring switched off, the spring
    // taken off its object, or the body it hangs from removed.
    enum class Way { Disable, RemoveJoint, RemoveHook };
    for (Way way : {Way::Disable, Way::RemoveJoint, Way::RemoveHook}) {
        SCOPED_TRACE(static_cast<int>(way));
        fdtest::SceneFixture fx;
        fd::Runtime& rt = fx.rt;
        fx.load([](fd::Scene& s) {
            fd::Object& hook = s.create("hook");
            hook.setPosition({0, 5, 0});
            auto& fixed = hook.add<fd::RigidBody2D>(Body2DType::Kinematic);
            fd::Object& weight = ball(s, "weight", {0, 3, 0}, 0.2f);
            auto& spring = weight.add<fd::SpringJoint2D>(&fixed);
            spring.setFrequency(3);
            spring.setDampingRatio(1);
        });
        fd::Scene& s = *rt.scene();
        fx.frames(100, kStepSeconds);
        fd::Object& weight = *s.find("weight");
        const float held = weight.position().y;
        EXPECT_NEAR(held, 3 - 9.81f / std::pow(2 * 3.14159265f * 3, 2.0f), 0.02);
        auto* spring = weight.get<fd::SpringJoint2D>();
        if (way == Way::Disable) spring->setEnabled(false);
        if (way == Way::RemoveJoint) s.removeComponent(spring);
        if (way == Way::RemoveHook) s.removeComponent(s.find("hook")->get<fd::RigidBody2D>());
        fx.frames(25, kStepSeconds);
        EXPECT_LT(weight.position().y, held - 1);
        if (way == Way::RemoveHook) {
            EXPECT_EQ(spring->connectedBody(), nullptr);
            EXPECT_FALSE(spring->active());
        }
    }
}

TEST_F(Joint2DTest, SpringWithoutBodyHoldsAPointOfTheWorld) {
    start([](fd::Scene& s) {
        auto& spring = ball(s, "weight", {4, 3, 0}, 0.2f).add<fd::SpringJoint2D>();
        spring.setFrequency(3);
        spring.setDampingRatio(1);
    });
    run(100);
    EXPECT_NEAR(distance(obj("weight").position(), Vec3{4, 3, 0}), 9.81f / std::pow(2 * 3.14159265f * 3, 2.0f), 0.02);
}

TEST_F(Joint2DTest, HingeSwingsOnItsPin) {
    start([](fd::Scene& s) {
        fd::Object& arm = ball(s, "arm", {2, 5, 0}, 0.2f);
        arm.add<fd::HingeJoint2D>().setAnchor({-2, 0});  // pinned at (0, 5)
    });
    float lowest = 5;
    for (int i = 0; i < 60; ++i) {
        run(1);
        const Vec3 p = obj("arm").position();
        lowest = std::min(lowest, p.y);
        ASSERT_NEAR(distance(p, Vec3{0, 5, 0}), 2, 0.02) << "step " << i;
        // The joint turns with the arm.
        const float swing = std::atan2(p.y - 5, p.x) * fd::kRadToDeg;
        ASSERT_NEAR(obj("arm").get<fd::HingeJoint2D>()->jointAngle(), swing, 1.0) << "step " << i;
    }
    EXPECT_LT(lowest, 3.2f);  // it swung down through the bottom
}

TEST_F(Joint2DTest, HingeKeepsItsLimitsAndRunsItsMotor) {
    start([](fd::Scene& s) {
        // A bar of 4 with its pin at the left end.
        fd::Object& arm = s.create("limited");
        arm.setPosition({2, 5, 0});
        arm.add<fd::RigidBody2D>();
        arm.add<fd::BoxCollider2D>(Vec2{4, 0.3f});
        auto& hinge = arm.add<fd::HingeJoint2D>();
        hinge.setAnchor({-2, 0});
        hinge.setLimits(-30, 30);
        fd::Object& wheel = ball(s, "wheel", {10, 5, 0}, 0.5f);
        wheel.get<fd::RigidBody2D>()->setGravityScale(0);
        wheel.add<fd::HingeJoint2D>().setMotor(90, 1000);
    });
    for (int i = 0; i < 100; ++i) {
        run(1);
        ASSERT_GE(obj("limited").get<fd::HingeJoint2D>()->jointAngle(), -31) << "step " << i;
        if (i == 49) {
            EXPECT_NEAR(obj("wheel").get<fd::HingeJoint2D>()->jointAngle(), 90, 3);
        }
    }
    // The bar falling from level rests on the stop instead of hanging down.
    EXPECT_NEAR(obj("limited").get<fd::HingeJoint2D>()->jointAngle(), -30, 1);
    EXPECT_NEAR(obj("limited").position().y, 5 - 2 * std::sin(30 * fd::kDegToRad), 0.05);
    EXPECT_NEAR(obj("wheel").get<fd::HingeJoint2D>()->jointSpeed(), 90, 1);
    EXPECT_NEAR(distance(obj("wheel").position(), Vec3{10, 5, 0}), 0, 1e-3);
}

// --- bad input and repeatability ---------------------------------------------

using BadInput2DTest = Scene2D;

TEST_F(BadInput2DTest, RefusedWithALogLineAndTheWorldKeepsRunning) {
    start([](fd::Scene& s) {
        ball(s, "massless", {0, 10, 0}).get<fd::RigidBody2D>()->setMass(0);
        ball(s, "drifter", {5, 10, 0}).get<fd::RigidBody2D>()->setVelocity({NAN, 0});
        ground(s, "flat", {10, 0, 0}, {4, 0});
        ball(s, "wild", {15, 10, 0});
    });
    run(10);
    // Two of the largest forces at once overflow the body's motion.
    obj("wild").get<fd::RigidBody2D>()->addForce({FLT_MAX, 0});
    obj("wild").get<fd::RigidBody2D>()->addForce({FLT_MAX, 0});
    run(40);
    EXPECT_TRUE(logged("\"massless\"", "mass"));
    EXPECT_TRUE(logged("\"drifter\"", "velocity"));
    EXPECT_TRUE(logged("\"flat\"", "box collider"));
    EXPECT_TRUE(logged("\"wild\"", "blew up"));
    for (const char* name : {"massless", "drifter", "flat", "wild"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(obj(name).position().finite());
        EXPECT_TRUE(obj(name).rotation().finite());
    }
    // The refused mass left the body at its usual mass, falling as ever.
    EXPECT_FLOAT_EQ(obj("massless").get<fd::RigidBody2D>()->mass(), 1);
    EXPECT_NEAR(obj("massless").position().y, 10 - dropAfter(50, 9.81f), 1e-3);
    EXPECT_NEAR(obj("wild").position().x, 15, 1e-4);
}

TEST(Physics2DRepeat, TwoRunsAreIdentical) {
    auto runOnce = [] {
        fdtest::SceneFixture fx;
        fd::Runtime& rt = fx.rt;
        fx.load([](fd::Scene& s) {
            ground(s, "floor", {0, -0.5f, 0}, {20, 1});
            for (int i = 0; i < 12; ++i) {
                fd::Object& o = s.create("box" + std::to_string(i));
                o.setPosition({0.13f * static_cast<float>(i % 3), 0.6f + 1.05f * static_cast<float>(i), 0});
                o.setEuler({0, 0, 7.0f * static_cast<float>(i)});
                o.add<fd::RigidBody2D>();
                o.add<fd::BoxCollider2D>(Vec2{1, 1});
            }
        });
        std::vector<float> trace;
        for (int f = 0; f < 200; ++f) {
            rt.frame(kStepSeconds);
            for (int i = 0; i < 12; ++i) {
                fd::Object* o = rt.scene()->find("box" + std::to_string(i));
                trace.push_back(o->position().x);
                trace.push_back(o->position().y);
                trace.push_back(o->rotation().z);
            }
        }
        return trace;
    };
    fdtest::expectRepeatable(runOnce);
}

}  // namespace
