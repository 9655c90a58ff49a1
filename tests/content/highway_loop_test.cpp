// The highway's road never ends: past both ends a turning loop of road
// runs round a grass island and back onto the road.
#include <gtest/gtest.h>

#include <cmath>

#include "content/highway.hpp"
#include "engine/runtime.hpp"
#include "platform/physics.hpp"
#include "state/names.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

using fd::Vec3;

TEST(HighwayRoad, RunsOnIntoATurningLoopAtBothEnds) {
    fdtest::SceneFixture f;
    f.load([](fd::Scene& s) { fd::buildHighway(s); });
    f.frames(1, 0.02f);
    auto& world = f.rt.scene()->system<fd::PhysicsWorld>();
    auto groundAt = [&](float x, float z) {
        fd::RaycastHit hit;
        if (!world.raycast({x, 5, z}, {0, -1, 0}, 10, hit) || !hit.object) return std::string("nothing");
        return hit.object->tag();
    };
    const float farEnd = fd::highway::kStartX + fd::highway::kLength + 60;
    struct Case {
        const char* where;
        float centre;
    };
    for (const Case& c : {Case{"far end", farEnd + 28}, Case{"near end", fd::highway::kStartX - 28}}) {
        SCOPED_TRACE(c.where);
        // Round the ring, 24 m out from the island's middle: road all the way.
        for (int i = 0; i < 16; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 16;
            EXPECT_EQ(groundAt(c.centre + 24 * std::cos(a), 24 * std::sin(a)), fd::names::kGroundTag) << "angle step " << i;
        }
        EXPECT_EQ(groundAt(c.centre, 0), fd::names::kGrassTag) << "the island";
    }
    // Nothing solid stands across the road at its old end.
    fd::RaycastHit hit;
    EXPECT_FALSE(world.raycast({farEnd - 40, 0.6f, -2}, {1, 0, 0}, 60, hit) && hit.object &&
                 hit.object->tag() == fd::names::kObstacleTag);
}

}  // namespace
