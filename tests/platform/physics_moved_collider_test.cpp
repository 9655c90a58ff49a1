// Colliders that game code moves, directly or through a parent, are where
// the next steps find them, however long they stood still before.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "physics_fixture.hpp"

using fdtest::PhysicsScene;

namespace {

// Distance along +z from z = -50, at the side and height of (x, y), to the
// first thing the ray meets, or -1.
float hitAlongZ(fd::PhysicsWorld& w, float x, float y) {
    fd::RaycastHit hit;
    return w.raycast({x, y, -50}, {0, 0, 1}, 200, hit) ? hit.distance : -1.0f;
}

struct ColliderMove {
    const char* what;
    std::function<void()> move;
    float x, distance;  // where the ray runs and how far it reaches the near face
};

void expectEachMoveFound(PhysicsScene& t, const ColliderMove* moves, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        moves[k].move();
        // The first step after the move and two where nothing moves.
        for (int i = 0; i < 3; ++i) {
            t.steps(1);
            SCOPED_TRACE(std::string(moves[k].what) + ", step " + std::to_string(i));
            EXPECT_NEAR(hitAlongZ(t.world(), moves[k].x, 0), moves[k].distance, 1e-3f);
        }
    }
}

// A kinematic cart, a 1 m box at the origin, carrying a 1 m plate at
// (3, 0, 10).
void cartWithPlate(fd::Scene& s) {
    fd::Object& cart = s.create("cart");
    cart.add<fd::BoxCollider>(fd::Vec3{1, 1, 1});
    cart.add<fd::RigidBody>().setKinematic(true);
    fd::Object& plate = s.create("plate", &cart);
    plate.setLocalPosition({3, 0, 10});
    plate.add<fd::BoxCollider>(fd::Vec3{1, 1, 1});
}

}  // namespace

TEST(PhysicsMovedCollider, StaticColliderFollowsItsParents) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        fd::Object& base = s.create("base");
        fd::Object& arm = s.create("arm", &base);
        fd::Object& wall = s.create("wall", &arm);
        wall.setLocalPosition({0, 0, 10});
        wall.add<fd::BoxCollider>(fd::Vec3{2, 2, 1});
    });
    fd::Object& base = t.find("base");
    fd::Object& arm = t.find("arm");
    fd::Object& wall = t.find("wall");
    const ColliderMove moves[] = {
        {"standing", [] {}, 0, 59.5f},
        {"grandparent moved", [&] { base.setPosition({0, 0, 5}); }, 0, 64.5f},
        {"parent moved locally", [&] { arm.setLocalPosition({0, 0, -10}); }, 0, 54.5f},
        {"itself moved", [&] { wall.setPosition({0, 0, 0}); }, 0, 49.5f},
        // The wall swings to x = 5 and shows its 2 m side.
        {"parent turned a quarter", [&] { arm.setLocalEuler({0, 90, 0}); }, 5, 44.0f},
        {"parent reparented", [&] { arm.setParent(nullptr, false); }, 5, 39.0f},
    };
    expectEachMoveFound(t, moves, std::size(moves));
}

TEST(PhysicsMovedCollider, ChildColliderMovedAgainstItsBody) {
    PhysicsScene t;
    t.load(cartWithPlate);
    fd::Object& cart = t.find("cart");
    fd::Object& plate = t.find("plate");
    const ColliderMove moves[] = {
        {"standing", [] {}, 3, 59.5f},
        {"plate moved on the cart", [&] { plate.setLocalPosition({3, 0, 4}); }, 3, 53.5f},
        {"cart moved", [&] { cart.setPosition({0, 0, -4}); }, 3, 49.5f},
        {"both moved", [&] {
             cart.setPosition({0, 0, 0});
             plate.setLocalPosition({3, 0, 20});
         }, 3, 69.5f},
    };
    expectEachMoveFound(t, moves, std::size(moves));
}

// One of a body's shapes changes while a sibling shape moves against the
// body in the same step: the body is rebuilt around both, and nothing reads
// the shape that was let go of.
TEST(PhysicsMovedCollider, ShapeChangedWhileASiblingMoves) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        fd::Object& car = s.create("car");
        car.add<fd::RigidBody>();
        fd::Object& front = s.create("front", &car);
        front.setLocalPosition({0, 0, 1});
        front.add<fd::BoxCollider>(fd::Vec3{1, 1, 1});
        fd::Object& back = s.create("back", &car);
        back.setLocalPosition({0, 0, -1});
        back.add<fd::BoxCollider>(fd::Vec3{1, 1, 1});
    });
    t.steps(2);
    for (int round = 0; round < 3; ++round) {
        t.find("front").get<fd::BoxCollider>()->setSize({1.0f + 0.2f * static_cast<float>(round), 1, 1});
        t.find("back").setLocalPosition({0, 0, -1.5f - 0.25f * static_cast<float>(round)});
        t.steps(1);
    }
    fd::RaycastHit hit;
    // The back shape sits where it was last moved: its far face at z = -2.5 + 0.5.
    ASSERT_TRUE(t.world().raycast({0, 0, -50}, {0, 0, 1}, 200, hit));
    EXPECT_NEAR(hit.point.z, t.find("car").position().z - 2.5f, 0.05f);
}

// While the scene stands still in its structure, a step looks only at the
// colliders that can move against what carries them. A collider that turns
// into one of those later (shown, put below a body, left by its body) must
// be looked at from then on.
TEST(PhysicsMovedCollider, CollidersThatComeToMoveLaterAreFollowed) {
    PhysicsScene t;
    t.load([](fd::Scene& s) {
        cartWithPlate(s);
        // A static wall beside the cart, and a gate hidden until later.
        fd::Object& wall = s.create("wall");
        wall.setLocalPosition({-3, 0, 10});
        wall.add<fd::BoxCollider>(fd::Vec3{1, 1, 1});
        fd::Object& gate = s.create("gate");
        gate.setLocalPosition({6, 0, 10});
        gate.add<fd::BoxCollider>(fd::Vec3{1, 1, 1});
        gate.hide();
    });
    fd::Object& cart = t.find("cart");
    fd::Object& plate = t.find("plate");
    fd::Object& wall = t.find("wall");
    fd::Object& gate = t.find("gate");
    t.steps(3);
    const ColliderMove moves[] = {
        {"a hidden collider shown, then moved", [&] {
             gate.show();
             t.steps(2);
             gate.setPosition({6, 0, 2});
         }, 6, 51.5f},
        {"a static collider put below the cart, then moved on it", [&] {
             wall.setParent(&cart, true);
             t.steps(2);
             wall.setLocalPosition({-3, 0, 4});
         }, -3, 53.5f},
        {"a shape left by its body, then moved as a static one", [&] {
             t.rt.scene()->removeComponent(cart.get<fd::RigidBody>());
             t.steps(2);
             plate.setLocalPosition({3, 0, 16});
         }, 3, 65.5f},
        {"the cart's own box moved with nothing else changing", [&] { cart.setPosition({0, 0, -20}); }, 0, 29.5f},
    };
    expectEachMoveFound(t, moves, std::size(moves));
}
