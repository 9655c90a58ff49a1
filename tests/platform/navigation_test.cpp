#include "platform/navigation.hpp"

#include <gtest/gtest.h>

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

using fd::Vec3;

constexpr float kDt = 0.02f;

// A 20 by 20 yard with its top at y = 0 and a wall across the middle:
// x -1..1, z -5..5, two high.
void yard(fd::Scene& s) {
    fd::Object& ground = s.create("ground");
    ground.add<fd::NavSurface>().addBox({0, -0.5f, 0}, {20, 1, 20});
    fd::Object& wall = s.create("wall");
    wall.setPosition({0, 1, 0});
    wall.add<fd::NavSurface>(false).addBox({0, 0, 0}, {2, 2, 10});
}

fd::NavAgent& car(fd::Scene& s, Vec3 at) {
    fd::Object& o = s.create("car");
    o.setPosition(at);
    auto& agent = o.add<fd::NavAgent>();
    agent.setSpeed(5);
    agent.setAcceleration(10);
    return agent;
}

// Inside the wall, or closer to it than most of the agent's radius (0.5)
// that the mesh keeps free around it.
bool insideWall(const Vec3& p, float margin = 0.3f) {
    return std::fabs(p.x) < 1 + margin && std::fabs(p.z) < 5 + margin;
}

// The mesh lies on the ground within one cell height (0.2) above it, so
// places are compared across the ground, and heights on their own.
float across(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
constexpr float kCellHeight = 0.2f;

// One scene built by the test; its first frame builds the mesh.
class NavScene : public ::testing::Test {
protected:
    void start(std::function<void(fd::Scene&)> build) {
        fx_.load(std::move(build));
        fx_.frames(1, kDt);
    }
    fd::Runtime& rt() { return fx_.rt; }
    fd::Object& obj(const char* name) { return *fx_.rt.scene()->find(name); }
    fd::NavAgent& agent() { return *obj("car").get<fd::NavAgent>(); }
    fd::NavMeshSystem& mesh() { return fx_.rt.scene()->system<fd::NavMeshSystem>(); }
    bool logged(const std::string& a, const std::string& b) const { return log_.has(a, b); }

private:
    fdtest::LogLines log_;
    fdtest::SceneFixture fx_;
};

using NavAgentTest = NavScene;

TEST_F(NavAgentTest, ReachesTheGoalAroundTheWall) {
    start([](fd::Scene& s) {
        yard(s);
        car(s, {-6, 0, 0});
    });
    ASSERT_TRUE(mesh().hasMesh());
    const Vec3 goal{6, 0, 0};
    ASSERT_TRUE(agent().setDestination(goal));
    EXPECT_TRUE(agent().hasPath());
    EXPECT_FALSE(agent().pathPartial());
    const float planned = agent().remainingDistance();
    // The way goes round an end of the wall: longer than the 12 straight.
    EXPECT_GT(planned, 12 + 2);

    float driven = 0;
    Vec3 last = obj("car").position();
    fd::Quat lastTurn = obj("car").rotation();
    int frames = 0;
    while (agent().hasPath() && frames < 1000) {
        rt().frame(kDt);
        ++frames;
        const Vec3 p = obj("car").position();
        // It turns no faster than its turning speed (120 degrees a second).
        ASSERT_LE(fd::angleBetween(lastTurn, obj("car").rotation()), 120 * kDt + 0.01f) << "frame " << frames;
        lastTurn = obj("car").rotation();
        ASSERT_FALSE(insideWall(p)) << "frame " << frames << " at " << p.x << ", " << p.z;
        ASSERT_LE(across(p, last), 5 * kDt + 1e-4f) << "faster than its top speed";
        ASSERT_NEAR(p.y, 0, kCellHeight + 1e-3f);
        driven += across(p, last);
        last = p;
    }
    EXPECT_FALSE(agent().hasPath());
    EXPECT_NEAR(across(obj("car").position(), goal), 0, 0.05);
    EXPECT_NEAR(driven, planned, 0.05);
    EXPECT_FLOAT_EQ(agent().remainingDistance(), 0);
    // It came in from round the wall and faces the way it drove last.
    const Vec3 facing = obj("car").forward();
    EXPECT_GT(facing.x, 0.3f);
}

TEST_F(NavAgentTest, StopsShortByItsStoppingDistance) {
    start([](fd::Scene& s) {
        yard(s);
        car(s, {-6, 0, 7}).setStoppingDistance(2);
    });
    ASSERT_TRUE(agent().setDestination({6, 0, 7}));
    for (int i = 0; i < 300; ++i) rt().frame(kDt);
    EXPECT_NEAR(obj("car").position().x, 4, 0.05);
    EXPECT_NEAR(agent().remainingDistance(), 2, 0.05);
    EXPECT_NEAR(agent().velocity().length(), 0, 1e-4);
}

TEST_F(NavAgentTest, StopAndWarp) {
    start([](fd::Scene& s) {
        yard(s);
        car(s, {-6, 0, 7});
    });
    ASSERT_TRUE(agent().setDestination({6, 0, 7}));
    for (int i = 0; i < 40; ++i) rt().frame(kDt);
    const Vec3 halted = obj("car").position();
    EXPECT_GT(halted.x, -6 + 1);
    agent().stop();
    EXPECT_FALSE(agent().hasPath());
    for (int i = 0; i < 20; ++i) rt().frame(kDt);
    EXPECT_EQ(obj("car").position(), halted);

    // A warp puts it on the mesh at once, without a way to drive.
    ASSERT_TRUE(agent().warp({5, 0.7f, -7}));
    const Vec3 warped = obj("car").position();
    EXPECT_NEAR(across(warped, Vec3{5, 0, -7}), 0, 1e-3);
    EXPECT_NEAR(warped.y, 0, kCellHeight + 1e-3f);  // down on the mesh
    EXPECT_FALSE(agent().hasPath());
    rt().frame(kDt);
    EXPECT_EQ(obj("car").position(), warped);
    // From there it drives to a new goal.
    ASSERT_TRUE(agent().setDestination({-5, 0, -7}));
    for (int i = 0; i < 300; ++i) rt().frame(kDt);
    EXPECT_NEAR(across(obj("car").position(), Vec3{-5, 0, -7}), 0, 0.05);

    // Off the mesh or not a number: refused, logged, left where it was.
    const Vec3 before = obj("car").position();
    EXPECT_FALSE(agent().warp({50, 0, 50}));
    EXPECT_FALSE(agent().warp({NAN, 0, 0}));
    EXPECT_FALSE(agent().setDestination({0, NAN, 0}));
    EXPECT_EQ(obj("car").position(), before);
    EXPECT_TRUE(logged("\"car\"", "off the navigation mesh"));
    EXPECT_TRUE(logged("\"car\"", "warp to a place that is not a number"));
    EXPECT_TRUE(logged("\"car\"", "destination that is not a number"));
}

TEST_F(NavAgentTest, DisabledAgentHoldsStillAndPausedTimeHoldsIt) {
    start([](fd::Scene& s) {
        yard(s);
        car(s, {-6, 0, 7});
    });
    ASSERT_TRUE(agent().setDestination({6, 0, 7}));
    for (int i = 0; i < 10; ++i) rt().frame(kDt);
    Vec3 p = obj("car").position();
    rt().time().timeScale = 0;
    for (int i = 0; i < 10; ++i) rt().frame(kDt);
    EXPECT_EQ(obj("car").position(), p);
    EXPECT_TRUE(agent().hasPath());
    rt().time().timeScale = 1;
    agent().setEnabled(false);
    EXPECT_FALSE(agent().hasPath());
    EXPECT_FALSE(agent().setDestination({6, 0, 7}));
    for (int i = 0; i < 10; ++i) rt().frame(kDt);
    EXPECT_EQ(obj("car").position(), p);
    agent().setEnabled(true);
    ASSERT_TRUE(agent().setDestination({6, 0, 7}));
    rt().frame(kDt);
    EXPECT_GT(obj("car").position().x, p.x);
}

TEST_F(NavAgentTest, ChasesAMovingTarget) {
    // A destination set every frame toward something that moves, as a
    // chasing car does: the agent keeps closing in.
    start([](fd::Scene& s) {
        yard(s);
        car(s, {-8, 0, -8});
        s.create("moped").setPosition({8, 0, 8});
    });
    float closest = 1e9f;
    for (int i = 0; i < 400; ++i) {
        fd::Object& m = obj("moped");
        m.setPosition({8 - 0.02f * static_cast<float>(i), 0, 8});
        ASSERT_TRUE(agent().setDestination(m.position()));
        rt().frame(kDt);
        closest = std::min(closest, across(obj("car").position(), m.position()));
        ASSERT_FALSE(insideWall(obj("car").position()));
    }
    EXPECT_LT(closest, 0.1f);
}

// --- the mesh and its input ------------------------------------------------

using NavMeshTest = NavScene;

TEST_F(NavMeshTest, BadGroundIsLeftOutWithALogLine) {
    struct Row {
        const char* name;
        std::function<void(fd::NavSurface&)> fill;
        const char* says;
    };
    const std::vector<Row> rows = {
        {"flatbox", [](fd::NavSurface& n) { n.addBox({0, 0, 0}, {4, 0, 4}); }, "box without size"},
        {"nanbox", [](fd::NavSurface& n) { n.addBox({NAN, 0, 0}, {4, 1, 4}); }, "box without size or not a number"},
        {"line", [](fd::NavSurface& n) { n.addTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}); }, "triangle without area"},
        {"nantri", [](fd::NavSurface& n) { n.addTriangle({0, 0, 0}, {1, 0, NAN}, {2, 0, 1}); }, "triangle"},
    };
    start([&](fd::Scene& s) {
        yard(s);
        for (const Row& r : rows) r.fill(s.create(r.name).add<fd::NavSurface>());
        car(s, {-6, 0, 0});
    });
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(logged(std::string("\"") + r.name + "\"", r.says));
    }
    // The good ground was built all the same.
    EXPECT_TRUE(mesh().hasMesh());
    EXPECT_TRUE(agent().setDestination({6, 0, 0}));
}

TEST_F(NavMeshTest, NoWalkableGroundMeansNoMeshAndAgentsStayPut) {
    start([](fd::Scene& s) {
        s.create("rock").add<fd::NavSurface>(false).addBox({0, 0, 0}, {3, 3, 3});
        car(s, {0, 5, 0});
    });
    EXPECT_FALSE(mesh().hasMesh());
    EXPECT_TRUE(logged("navigation", "no walkable ground"));
    EXPECT_FALSE(agent().setDestination({1, 0, 1}));
    for (int i = 0; i < 10; ++i) rt().frame(kDt);
    EXPECT_EQ(obj("car").position(), (Vec3{0, 5, 0}));
}

TEST_F(NavMeshTest, TrianglesMakeGroundAndARampIsClimbed) {
    // Two triangles of a 10 by 10 floor, wound opposite ways, a ramp up to
    // a deck one high, and an island nobody can drive to.
    start([](fd::Scene& s) {
        auto& floor = s.create("floor").add<fd::NavSurface>();
        floor.addTriangle({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5});
        floor.addTriangle({-5, 0, -5}, {5, 0, -5}, {5, 0, 5});
        auto& deck = s.create("deck").add<fd::NavSurface>();
        deck.addTriangle({5, 0, -2}, {10, 1, -2}, {10, 1, 2});
        deck.addTriangle({5, 0, -2}, {10, 1, 2}, {5, 0, 2});
        deck.addBox({12.5f, 0.5f, 0}, {5, 1, 4});
        s.create("island").add<fd::NavSurface>().addBox({30, -0.5f, 0}, {4, 1, 4});
    });
    std::vector<Vec3> way;
    bool partial = true;
    ASSERT_TRUE(mesh().findPath({-4, 0, 0}, {13, 1, 0}, way, &partial));
    EXPECT_FALSE(partial);
    ASSERT_GE(way.size(), 2u);
    EXPECT_NEAR(way.back().y, 1, kCellHeight + 0.1f);
    EXPECT_NEAR(way.back().x, 13, 0.1);
    // The island cannot be reached: the way ends at the deck's far edge.
    ASSERT_TRUE(mesh().findPath({-4, 0, 0}, {30, 0, 0}, way, &partial));
    EXPECT_TRUE(partial);
    EXPECT_NEAR(way.back().x, 14.5f, 0.35);
}

TEST_F(NavMeshTest, ASurfaceAddedLaterIsInTheNextMesh) {
    start([](fd::Scene& s) {
        s.create("left").add<fd::NavSurface>().addBox({-5, -0.5f, 0}, {6, 1, 6});
        car(s, {-5, 0, 0});
    });
    EXPECT_FALSE(agent().setDestination({5, 0, 0}) && !agent().pathPartial());
    const int before = mesh().generation();
    rt().scene()->create("right").add<fd::NavSurface>().addBox({3, -0.5f, 0}, {10, 1, 6});
    ASSERT_TRUE(agent().setDestination({5, 0, 0}));
    EXPECT_FALSE(agent().pathPartial());
    EXPECT_GT(mesh().generation(), before);
}

TEST(NavRepeat, TwoRunsAreIdentical) {
    auto runOnce = [] {
        fdtest::SceneFixture fx;
        fd::Runtime& rt = fx.rt;
        fx.load([](fd::Scene& s) {
            yard(s);
            car(s, {-6, 0, 1});
        });
        rt.frame(kDt);
        rt.scene()->find("car")->get<fd::NavAgent>()->setDestination({6, 0, -2});
        std::vector<float> trace;
        for (int i = 0; i < 300; ++i) {
            rt.frame(kDt);
            const fd::Object& o = *rt.scene()->find("car");
            for (float v : {o.position().x, o.position().y, o.position().z, o.rotation().y, o.rotation().w})
                trace.push_back(v);
        }
        return trace;
    };
    fdtest::expectRepeatable(runOnce);
}

}  // namespace
