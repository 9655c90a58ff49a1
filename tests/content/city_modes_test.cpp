// The city's modes as buildCityModes places them on the street plan: the
// goal and the checkpoints reach across their streets, the wheelie points
// are the plan's, and the daily event runs only in its own ride.
#include <gtest/gtest.h>

#include <cmath>

#include "content/city_modes.hpp"
#include "content/game_content.hpp"
#include "content/tracks/city_layout.hpp"
#include "engine/scene.hpp"
#include "modes/checkpoint.hpp"
#include "modes/daily_event.hpp"
#include "modes/time_attack.hpp"
#include "modes/wheelie_challenge.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

struct CityModesScene : fdtest::SceneFixture {
    explicit CityModesScene(int worldCode) {
        fd::keys::worldCode.set(*store, worldCode);
        // Built at the origin and moved where the track placement puts the
        // city, as the city's template is.
        load([](fd::Scene& s) {
            fd::uiCanvas(s);
            s.create(fd::names::kMainCamera);
            fd::Object& city = s.create("city");
            fd::buildCityModes(s, city);
            city.setPosition(fd::trackPosition(fd::names::kCityTrack));
        });
        frames(1);
    }
    fd::Scene& scene() const { return *rt.scene(); }
};

// The world-space extent of a box trigger along x and z.
void extent(const fd::Object& o, float& across_x, float& across_z) {
    const auto* box = o.get<fd::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const fd::Vec3 sx = o.rotation() * fd::Vec3{box->size().x, 0, 0};
    const fd::Vec3 sz = o.rotation() * fd::Vec3{0, 0, box->size().z};
    across_x = std::fabs(sx.x) + std::fabs(sz.x);
    across_z = std::fabs(sx.z) + std::fabs(sz.z);
}

TEST(CityModesPlacement, TheGoalAndCheckpointsReachAcrossTheirStreets) {
    CityModesScene c(1000);
    ASSERT_NE(c.scene().find(fd::names::kTimeAttack)->get<fd::TimeAttack>(), nullptr);
    int goals = 0, checkpoints = 0;
    for (fd::Checkpoint* cp : c.scene().findComponents<fd::Checkpoint>()) {
        const fd::Object& o = cp->object();
        ASSERT_TRUE(o.get<fd::BoxCollider>()->isTrigger());
        const fd::Vec3 p = o.position();
        EXPECT_FLOAT_EQ(p.y, city_layout::kGroundY);
        bool northSouth = false;
        for (float x : city_layout::kStreetX) northSouth = northSouth || p.x == x;
        float ax = 0, az = 0;
        extent(o, ax, az);
        const float street = city_layout::kStreetWidth + 2 * city_layout::kPavementWidth;
        // Across the street and its pavements, thin along it.
        EXPECT_GE(northSouth ? ax : az, street) << o.name();
        EXPECT_LE(northSouth ? az : ax, 4) << o.name();
        if (cp->isgoal == 1) {
            ++goals;
            EXPECT_EQ(p.x, city_layout::kCircuitGoal.x);
            EXPECT_EQ(p.z, city_layout::kCircuitGoal.z);
        } else {
            bool planned = false;
            for (const auto& k : city_layout::kCircuitCheckpoints) planned = planned || (k.x == p.x && k.z == p.z);
            EXPECT_TRUE(planned) << o.name();
            ++checkpoints;
        }
    }
    EXPECT_EQ(goals, 1);
    EXPECT_EQ(checkpoints, 3);
}

TEST(CityModesPlacement, TheWheelieChainUsesThePlansPointsAndTheCamerasFirstChild) {
    CityModesScene c(1000);
    auto* chain = c.scene().find(fd::names::kWheelieTarget)->get<fd::WheelieChallenge>();
    ASSERT_NE(chain, nullptr);
    for (size_t i = 0; i < chain->points.size(); ++i) {
        EXPECT_EQ(chain->points[i].x, city_layout::kWheeliePoints[i].x);
        EXPECT_EQ(chain->points[i].z, city_layout::kWheeliePoints[i].z);
    }
    EXPECT_EQ(chain->firstPoint, c.scene().find(fd::names::kFirstWheeliePoint)->position());
    ASSERT_NE(chain->arrow, nullptr);
    EXPECT_EQ(chain->arrow, c.scene().findIncludingInactive(fd::names::kMainCamera)->child(0));
    EXPECT_FALSE(chain->arrow->activeSelf());
}

TEST(CityModesPlacement, TheDailyEventRunsOnlyInItsOwnRide) {
    struct Case {
        int worldCode;
        bool runs;
    } cases[] = {{0, true}, {1000, false}};
    for (const Case& k : cases) {
        CityModesScene c(k.worldCode);
        fd::Object* event = c.scene().findIncludingInactive(fd::names::kDailyEvent);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->activeSelf(), k.runs) << k.worldCode;
        c.frames(60);
        EXPECT_EQ(event->get<fd::DailyEvent>()->timeLeft < 30, k.runs) << k.worldCode;
    }
}

}  // namespace

namespace {

// The city's builder calls buildCityModes from the city's template: a
// stand-in "pelicity" of flat ground and a spawn place does the same here,
// and the ride scene of the city world places it as it places the city. The
// drag race's own texts are on their way out then; the modes write to
// theirs.
TEST(CityModesInTheCityRide, TheModesRunInTheRideSceneOfTheCityWorld) {
    fdtest::SceneFixture f;
    fd::registerGameContent(f.rt);
    f.rt.registerTemplate(fd::names::kCityTrack, [](fd::Scene& s) -> fd::Object& {
        fd::Object& city = s.create(fd::names::kCityTrack);
        // The city's own objects on the plan's coordinates, as they will be
        // once the placement has moved the city to its place.
        fd::Object& plan = s.create("plan", &city);
        plan.setLocalPosition(-fd::trackPosition(fd::names::kCityTrack));
        fd::Object& ground = s.create("ground", &plan);
        ground.setTag(fd::names::kGroundTag);
        ground.setLocalPosition({331, city_layout::kGroundY - 0.5f, -76});
        ground.add<fd::BoxCollider>(fd::Vec3{900, 1, 900});
        s.create(fd::names::kSpawnPlace, &plan).setLocalPosition({city_layout::kSpawnX, city_layout::kSpawnY, city_layout::kSpawnZ});
        fd::buildCityModes(s, city);
        return city;
    });
    fd::Store& st = *f.store;
    fd::keys::worldCode.set(st, 1000);
    fd::keys::mopedInUse.set(st, 4);
    fd::keys::speedFigure.set(st, 56);
    f.rt.loadScene(1);
    f.frames(90);
    fd::Scene& s = *f.rt.scene();
    ASSERT_NE(s.find(fd::names::kPlayerMoped), nullptr);
    auto* laps = s.find(fd::names::kTimeAttack)->get<fd::TimeAttack>();
    ASSERT_NE(laps, nullptr);
    EXPECT_EQ(laps->running, 1);
    EXPECT_GT(laps->lap.size(), 0u) << "the moped is being sampled";

    s.find(fd::names::kWheelieTarget)->sendMessage("hitnow");
    f.frames(2);
    fd::Object* text = s.find(fd::names::kLapTime);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get<fd::UiText>()->text, "Wheelie to the next point.");
    EXPECT_TRUE(s.findIncludingInactive(fd::names::kMainCamera)->child(0)->activeSelf()) << "the arrow";
    EXPECT_FALSE(s.findIncludingInactive(fd::names::kDailyEvent)->activeSelf());

    // On the plan's coordinates in the world.
    const fd::Vec3 goal = s.find("timeattackgoal")->position();
    EXPECT_NEAR(goal.x, city_layout::kCircuitGoal.x, 1e-3f);
    EXPECT_NEAR(goal.y, city_layout::kGroundY, 1e-3f);
    EXPECT_NEAR(goal.z, city_layout::kCircuitGoal.z, 1e-3f);
    const fd::Vec3 first = s.find(fd::names::kFirstWheeliePoint)->position();
    EXPECT_EQ(s.find(fd::names::kWheelieTarget)->position(), first) << "the chain's first target";
    EXPECT_NEAR(first.x, fd::city_modes::kFirstPointX, 1e-3f);
    EXPECT_NEAR(first.z, fd::city_modes::kFirstPointZ, 1e-3f);
}

}  // namespace
