// Rays cast among the colliders gathered for a box find what the plain
// raycast finds, and a change to the world after the gathering is seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/platform/physics_fixture.hpp"

using fdtest::PhysicsScene;

namespace {

// A road, a wall across it, a mesh ramp, a trigger and a falling crate.
void buildYard(fd::Scene& s) {
    fdtest::staticBox(s, "road", {0, -0.5f, 0}, {10, 1, 40});
    fdtest::staticBox(s, "wall", {0, 1, 8}, {10, 2, 0.5f});
    fd::Object& ramp = s.create("ramp");
    ramp.add<fd::MeshCollider>(std::vector<fd::Vec3>{{-2, 0, -6}, {2, 0, -6}, {2, 1, -3}, {-2, 1, -3}},
                               std::vector<int>{0, 2, 1, 0, 3, 2});
    fdtest::staticBox(s, "zone", {0, 1, 3}, {10, 2, 1}).get<fd::BoxCollider>()->setTrigger(true);
    fdtest::dynamicBox(s, "crate", {3, 4, 0}, {1, 1, 1}, 5);
}

struct Ray {
    fd::Vec3 from, dir;
    float reach;
};

void gatherAround(fd::PhysicsWorld& w, const Ray& r) {
    const fd::Vec3 to = r.from + r.dir.normalized() * r.reach;
    w.gatherRays({std::min(r.from.x, to.x), std::min(r.from.y, to.y), std::min(r.from.z, to.z)},
                 {std::max(r.from.x, to.x), std::max(r.from.y, to.y), std::max(r.from.z, to.z)});
}

void expectSameHit(fd::PhysicsWorld& w, const Ray& r, const char* what) {
    fd::RaycastHit plain, gathered;
    const bool a = w.raycast(r.from, r.dir, r.reach, plain);
    const bool b = w.raycastGathered(r.from, r.dir, r.reach, gathered);
    ASSERT_EQ(a, b) << what;
    if (!a) return;
    EXPECT_EQ(plain.object, gathered.object) << what;
    EXPECT_EQ(plain.distance, gathered.distance) << what;
    EXPECT_EQ(plain.point, gathered.point) << what;
}

TEST(PhysicsGatheredRays, FindWhatTheRaycastFinds) {
    PhysicsScene t;
    t.load(buildYard);
    t.steps(2);
    fd::PhysicsWorld& w = t.world();
    const struct {
        Ray ray;
        const char* what;
    } cases[] = {
        {{{0, 1, 0}, {0, 0, 1}, 20}, "along the road into the wall (through the trigger)"},
        {{{0, 1, 12}, {0, 0, -1}, 3}, "short of the wall"},
        {{{0, 3, -4.5f}, {0, -1, 0}, 5}, "down onto the mesh ramp"},
        {{{1, 2, 0}, {0, -1, 0}, 4}, "down onto the road"},
        {{{3, 8, 0}, {0, -1, 0}, 10}, "down onto the crate"},
        {{{-4, 3, -10}, {1, -0.2f, 1.5f}, 30}, "slanting across the yard"},
        {{{20, 5, 0}, {0, 1, 0}, 5}, "up into the sky"},
    };
    for (const auto& c : cases) {
        gatherAround(w, c.ray);
        expectSameHit(w, c.ray, c.what);
    }
    // A ray that leaves the gathered box is cast as the raycast casts it.
    gatherAround(w, {{0, 1, 0}, {0, 0, 1}, 2});
    expectSameHit(w, {{0, 1, 0}, {0, 0, 1}, 20}, "out of the box");
}

TEST(PhysicsGatheredRays, SeeTheWorldAsItIsAfterTheGathering) {
    PhysicsScene t;
    t.load(buildYard);
    t.steps(2);
    fd::PhysicsWorld& w = t.world();
    const Ray intoWall{{0, 1, 0}, {0, 0, 1}, 20};
    fd::RaycastHit hit;
    // The wall switched off after the gathering is not hit.
    gatherAround(w, intoWall);
    t.find("wall").get<fd::BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(w.raycastGathered(intoWall.from, intoWall.dir, intoWall.reach, hit));
    // The crate falls into a box gathered while it was above it, and lands
    // on the road: the ray finds its top, not the road under it.
    const Ray underCrate{{3, 2, 0}, {0, -1, 0}, 3};
    gatherAround(w, underCrate);
    t.steps(60);
    ASSERT_TRUE(w.raycastGathered(underCrate.from, underCrate.dir, underCrate.reach, hit));
    EXPECT_EQ(hit.object->name(), "crate");
    EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
}

}  // namespace
