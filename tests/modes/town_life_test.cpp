// Town life on small scenes: rag-dolls over a floor, the one-shot spawner
// and the one-time hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "modes/town_passenger.hpp"
#include "modes/town_props.hpp"
#include "modes/town_ragdoll.hpp"
#include "modes/town_spinners.hpp"
#include "platform/physics.hpp"
#include "platform/physics2d.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

using fd::Vec3;

// Makes one bone: a child placed relative to its parent, with a small box and a body. It returns
// the body, and callers go through `.object()` to hang further bones on it.
fd::RigidBody& part(fd::Scene& s, fd::Object& parent, const char* name, const Vec3& at) {
    fd::Object& o = s.create(name, &parent);
    o.setLocalPosition(at);
    o.add<fd::BoxCollider>(Vec3{0.2f, 0.2f, 0.2f});
    return o.add<fd::RigidBody>();
}

// A pedestrian's skeleton as the rag-doll reads it: child 1 of child 0 is
// the hips, with a chest and head, a thigh and shin and a second leg.
fd::Object& pedestrian(fd::Scene& s, const Vec3& at) {
    fd::Object& root = s.create("kavelija");
    root.setPosition(at);
    fd::Object& bones = s.create("skeleton", &root);
    // Made before the hips so that the hips become child 1 of the skeleton. Swapping these two
    // lines would hand the rag-doll the wrong bone.
    s.create("rootbone", &bones);
    fd::Object& hips = part(s, bones, "hips", {}).object();
    fd::Object& chest = part(s, hips, "chest", {0, 0.5f, 0}).object();
    part(s, chest, "head", {0, 0.5f, 0});
    fd::Object& thigh = part(s, hips, "thigh", {0.3f, -0.5f, 0}).object();
    part(s, thigh, "shin", {0, -0.5f, 0});
    part(s, hips, "leg", {-0.3f, -0.5f, 0});
    // Added last, so the bones and their bodies exist whenever the rag-doll reads them.
    root.add<fd::Ragdoll>(fd::Ragdoll::Kind::Pedestrian);
    return root;
}

// Has no skeleton: the object carries the box and the body itself, so the rag-doll test watches
// the object and not a bone.
fd::Object& animal(fd::Scene& s, fd::Ragdoll::Kind kind, const Vec3& at) {
    fd::Object& o = s.create("animal");
    o.setPosition(at);
    o.add<fd::BoxCollider>(Vec3{0.5f, 0.3f, 0.3f});
    o.add<fd::RigidBody>().setMass(3);
    o.add<fd::Ragdoll>(kind);
    return o;
}

struct Yard : fdtest::SceneFixture {
    // One frame of 0.02 s for each step, which lets the tests count physics steps and turn them
    // into time: 50 steps are one second.
    void step(int n) { frames(n, 0.02f); }
    // Looks the object up anew each time, so a removed one comes back as null where a kept pointer
    // would dangle.
    fd::Object* find(const char* name) { return rt.scene()->find(name); }
};

// Made while no moped moves, a rag-doll gets no push: it hangs for 0.2 s,
// then falls, and goes on its 201st physics step.
TEST(Ragdoll, AtRestHangsThenFallsAndGoesAfter201Steps) {
    struct Case {
        const char* name;
        fd::Ragdoll::Kind kind;
    };
    for (const Case& c : {Case{"pedestrian", fd::Ragdoll::Kind::Pedestrian}, Case{"cat", fd::Ragdoll::Kind::Cat},
                          Case{"pig", fd::Ragdoll::Kind::Pig}}) {
        SCOPED_TRACE(c.name);
        Yard y;
        fd::Object* doll = nullptr;
        y.load([&](fd::Scene& s) {
            doll = c.kind == fd::Ragdoll::Kind::Pedestrian ? &pedestrian(s, {0, 5, 0}) : &animal(s, c.kind, {0, 5, 0});
        });
        // Copied while the doll lives, because the last lookup needs the name after the doll is
        // gone.
        const std::string name = doll->name();
        // The pedestrian's root has no body of its own and cannot show the fall, so its hips are
        // watched.
        fd::Object* body = c.kind == fd::Ragdoll::Kind::Pedestrian ? doll->child(0)->child(1) : doll;
        const float start = body->position().y;
        y.step(8);  // 0.16 s
        EXPECT_NEAR(body->position().y, start, 0.02f) << "no gravity yet";
        // Now 28 steps, or 0.56 s, have passed, of which about 0.36 s is falling. With gravity
        // near 9.81 that is some 0.6 down, well past the 0.3 asked for.
        y.step(20);
        EXPECT_LT(body->position().y, start - 0.3f) << "falling after 0.2 s";
        // Tops the count up to exactly 200, so the single step that follows is the 201st. Changing
        // the steps above means changing the 28.
        y.step(200 - 28);
        EXPECT_FALSE(doll->pendingRemoval());
        EXPECT_NE(y.find(name.c_str()), nullptr) << "still there after 200 steps";
        y.step(1);
        EXPECT_EQ(y.find(name.c_str()), nullptr) << "gone on the 201st";
    }
}

// The poistaja lives exactly as long as a rag-doll.
TEST(Remover, GoesOnTheStepAfter200) {
    Yard y;
    y.load([](fd::Scene& s) { s.create("poistaja").add<fd::Remover>(); });
    // The same boundary as the rag-doll's: present after 200 steps, gone after one more.
    y.step(200);
    EXPECT_NE(y.find("poistaja"), nullptr);
    y.step(1);
    EXPECT_EQ(y.find("poistaja"), nullptr);
}

// A side-view moped carrying its rider "katumies2" by a spring and a hinge,
// and a passenger falling onto the ground below: the passenger's first
// touch lets the rider go, makes the passenger and the rear wheel heavy,
// puts the passenger under "Bottom", and the passenger goes 100 steps later.
TEST(FallingPassenger, FirstTouchLetsTheRiderGoAndTheHeavyPassengerGoesLater) {
    Yard y;
    fd::FallingPassenger* passenger = nullptr;
    y.load([&](fd::Scene& s) {
        fd::Object& ground = s.create("ground");
        ground.setPosition({0, -1, 0});
        ground.add<fd::RigidBody2D>(fd::Body2DType::Static);
        ground.add<fd::BoxCollider2D>(fd::Vec2{40, 1});
        // Needs no body or collider; it is there to become the passenger's parent.
        s.create("Bottom");
        fd::Object& rider = s.create("katumies2");
        rider.setPosition({5, 3, 0});
        // Kinematic, like the wheel and the moped, so gravity leaves these three in the air and
        // the falling passenger is what touches the ground.
        auto& riderBody = rider.add<fd::RigidBody2D>(fd::Body2DType::Kinematic);
        fd::Object& wheel = s.create("takarengas");
        wheel.setPosition({8, 3, 0});
        wheel.add<fd::RigidBody2D>(fd::Body2DType::Kinematic);
        fd::Object& moped = s.create("mopo");
        moped.setPosition({5, 4, 0});
        moped.add<fd::RigidBody2D>(fd::Body2DType::Kinematic);
        moped.add<fd::SpringJoint2D>(&riderBody);
        moped.add<fd::HingeJoint2D>(&riderBody);
        moped.add<fd::HingeJoint2D>(wheel.get<fd::RigidBody2D>());  // not the rider's: stays
        fd::Object& p = s.create("kyytilainen");
        p.setPosition({0, 1, 0});
        // Added without a body type, unlike the others: this is the body that has to fall, from y
        // 1 to the ground.
        p.add<fd::RigidBody2D>();
        p.add<fd::BoxCollider2D>(fd::Vec2{0.5f, 0.5f});
        passenger = &p.add<fd::FallingPassenger>();
    });
    // Stops at the first touch, which `kerran` turning 1 reports, so the later step counts start
    // from there. The limit of 100 steps, 2 s, makes a missed landing fail the assertion and not
    // hang the test.
    for (int i = 0; i < 100 && passenger->kerran == 0; ++i) y.step(1);
    ASSERT_EQ(passenger->kerran, 1) << "landed on the ground";
    // Gives the touch's effects a step to show before they are checked. It counts as the first of
    // the 100 steps below.
    y.step(1);
    std::vector<fd::Joint2D*> joints;
    y.find("mopo")->getAllInChildren(joints);
    ASSERT_EQ(joints.size(), 1u) << "only the wheel's hinge is left";
    EXPECT_EQ(joints[0]->connectedBody()->object().name(), "takarengas");
    fd::Object* p = y.find("kyytilainen");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->parent(), y.find("Bottom"));
    EXPECT_FLOAT_EQ(p->get<fd::RigidBody2D>()->gravityScale(), 3);
    EXPECT_FLOAT_EQ(p->get<fd::RigidBody2D>()->mass(), 3);
    EXPECT_FLOAT_EQ(y.find("takarengas")->get<fd::RigidBody2D>()->mass(), 3);
    // 1 + 99 makes 100 steps since the touch, and the passenger is still there. Two more make 102,
    // which leaves a step of slack about when exactly it goes.
    y.step(99);
    EXPECT_NE(y.find("kyytilainen"), nullptr);
    y.step(2);
    EXPECT_EQ(y.find("kyytilainen"), nullptr) << "gone once past 100 steps";
}

TEST(OneShotSpawner, TwoHitsMakeOneHerd) {
    Yard y;
    // Registered before the scene is loaded, since the spawner is given the template by name only.
    y.rt.registerTemplate("herdtemplate", [](fd::Scene& s) -> fd::Object& { return s.create("herdtemplate"); });
    y.load([](fd::Scene& s) {
        // Placed far from "pigplace", so a herd positioned relative to the canvas would fail the
        // checks on x 10 and z 20.
        s.create("Canvas").setPosition({640, 360, 0});
        s.create("pigplace").setPosition({10, 0, 20});
        s.create("sikalaan").add<fd::OneShotSpawner>("herdtemplate", "pigplace", "pigs");
    });
    y.find("sikalaan")->sendMessage("hitnow");
    // A step between the hits lets the first herd appear, so the second hit meets a spawner that
    // has already done its work.
    y.step(1);
    y.find("sikalaan")->sendMessage("hitnow");
    y.step(1);
    int herds = 0;
    // Searches the top level by the herd's given name, "pigs", not by the template's. A herd hung
    // under another object would not be counted.
    for (fd::Object* o : y.rt.scene()->roots())
        if (o->name() == "pigs") {
            ++herds;
            EXPECT_EQ(o->position().x, 10);
            EXPECT_EQ(o->position().z, 20);
        }
    EXPECT_EQ(herds, 1);
}

// Pushed along its right (its left when `vaarasuunta` is 0) until it runs
// 10 below its top speed, then left to coast.
TEST(MovingTarget, PushedTheWayItFacesUpToTenBelowItsTopSpeed) {
    for (int wrongWay : {0, 1}) {
        SCOPED_TRACE(wrongWay);
        Yard y;
        fd::MovingTarget* target = nullptr;
        y.load([&](fd::Scene& s) {
            fd::Object& o = s.create("liikkuvakohde");
            o.add<fd::BoxCollider>(Vec3{1, 1, 1});
            auto& body = o.add<fd::RigidBody>();
            // The scene has no floor, so with gravity the target would drop and its speed would no
            // longer come from the push alone.
            body.setUseGravity(false);
            target = &o.add<fd::MovingTarget>();
            // Set before the first step, so the push goes the chosen way from the start: 0 must
            // give a negative or zero x velocity, 1 a positive one.
            target->vaarasuunta = wrongWay;
        });
        y.step(50);
        const float vx = y.find("liikkuvakohde")->get<fd::RigidBody>()->velocity().x;
        EXPECT_EQ(vx > 0, wrongWay != 0);
        y.step(500);
        // Checked after 11 s in all, time enough to reach the limit. The expected value is
        // positive for both directions, so `speed` carries no sign.
        EXPECT_NEAR(target->speed, target->maxspeed - 10, 0.5f) << "stops pushing at 30";
    }
}

TEST(RandomVariant, ShowsOneChildAndDrawsAgainOnCheck) {
    Yard y;
    y.load([](fd::Scene& s) {
        fd::Object& spot = s.create("randomjutut");
        // All start hidden, so the one found shown was turned on by `RandomVariant`. Its argument
        // of 6 matches the number of children made here.
        for (int i = 0; i < 6; ++i) s.create("variant", &spot).hide();
        spot.add<fd::RandomVariant>(6);
    });
    auto shown = [&] {
        int n = 0;
        for (fd::Object* c : y.find("randomjutut")->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 1);
    // Ten draws check that the former variant is hidden each time. Which one is shown is not
    // compared, as a draw may repeat it.
    for (int i = 0; i < 10; ++i) {
        y.find("randomjutut")->sendMessage("checknow");
        EXPECT_EQ(shown(), 1);
    }
}

TEST(TownHint, ShowsUntilClickedOnce) {
    struct Case {
        int showed;
        bool inView;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.showed);
        Yard y;
        // Stored before the scene loads, so the hint finds it from its start. With 1 the hint must
        // have left x 0 after two steps, without a click.
        fd::keys::townHintDismissed.set(*y.store, c.showed);
        y.load([](fd::Scene& s) { s.create("move").add<fd::TownHint>(); });
        y.step(2);
        EXPECT_EQ(y.find("move")->localPosition().x == 0, c.inView);
    }
    Yard y;
    y.load([](fd::Scene& s) { s.create("move").add<fd::TownHint>(); });
    // No step follows the click, so moving the hint away and saving its dismissal must both happen
    // within the message itself.
    y.find("move")->sendMessage("clickme");
    EXPECT_EQ(y.find("move")->localPosition().x, 9999);
    EXPECT_EQ(fd::keys::townHintDismissed.get(*y.store), 1);
}

}  // namespace
