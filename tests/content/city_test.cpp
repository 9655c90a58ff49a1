// The city of world code 1000: the ride through the headless runner, and
// the template on its own for the police car's navigation mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/city_figures.hpp"
#include "content/city_world.hpp"
#include "engine/runtime.hpp"
#include "modes/town_ragdoll.hpp"
#include "platform/navigation.hpp"
#include "ride/bike_control.hpp"
#include "tests/app/dump_documents.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

using fd::Vec3;
using nlohmann::json;

class CityRide : public fdtest::ScriptRun {
protected:
    std::vector<std::string> ride(int worldCode) {
        return {"--scene", "1", "--set", "maa=i:" + std::to_string(worldCode), "--set", "mopoinuse=i:1",
                "--set", "arvospeed=i:60", "--set", "arvoacc=i:50", "--set", "arvowheelie=i:50",
                "--set", "arvogrip=i:100", "--set", "arvodura=i:100"};
    }
    static Vec3 at(const json& o) { return {o["position"][0], o["position"][1], o["position"][2]}; }
};

// The ride starts at the spawn on the x = 331 street and rides east across
// the square on the road, neither sinking into it nor falling.
TEST_F(CityRide, StartsAtTheSpawnAndRidesTheStreet) {
    const auto docs = runScript("0.3 dump scene\n0.5 tap up\n0.6 hold throttle\n8 dump scene\n", ride(1000));
    ASSERT_EQ(docs.size(), 6u);
    const json& start = fdtest::objectAt(docs[2], "mopo");
    EXPECT_NEAR(at(start).x, 331, 0.1f);
    EXPECT_NEAR(at(start).z, 87, 0.1f);
    EXPECT_NEAR(at(start).y, -5.39f, 0.1f);
    EXPECT_EQ(fdtest::objectAt(docs[2], "track")["position"], json({331.0, -5.39, 87.0}));

    const json& later = fdtest::objectAt(docs[5], "mopo");
    EXPECT_GT(at(later).x, 331 + 60) << "rode east";
    EXPECT_NEAR(at(later).y, -5.39f, 0.15f) << "on the road";
    EXPECT_NEAR(at(later).z, 87, 3);
    EXPECT_GT(docs[5]["moped"]["speed"].get<float>(), 20) << "still riding, not fallen";
}

// Turned south down the x = 331 street at full throttle, the moped comes
// within 150 of the waiting police car at far more than 70: the car sets off
// after it over the streets with its siren on. Until then it waits, silent.
TEST_F(CityRide, APassingSpeederIsChasedWithTheSiren) {
    std::vector<std::string> args = ride(1000);
    for (const char* figure : {"arvospeed=i:130", "arvoacc=i:86", "arvowheelie=i:62", "arvogrip=i:88", "arvodura=i:94"})
        args.insert(args.end(), {"--set", figure});
    const auto docs = runScript(
        "0.5 tap up\n0.6 hold throttle\n1.0 tilt 1\n2.65 tilt 0\n3 tap up\n6 tap up\n9.5 dump scene\n12.5 dump scene\n",
        args);
    ASSERT_EQ(docs.size(), 6u);
    const json& waiting = fdtest::objectAt(docs[2], "track/streetplan/policecar");
    EXPECT_NEAR(at(waiting).x, 316, 0.5f);
    EXPECT_FALSE(waiting["audio"][0]["playing"].get<bool>());
    const Vec3 moped = at(fdtest::objectAt(docs[2], "mopo"));
    EXPECT_GT(std::hypot(moped.x - 316, moped.z + 226), 100) << "still far off at 9.5 s";

    const json& chasing = fdtest::objectAt(docs[5], "track/streetplan/policecar");
    const Vec3 now = at(chasing);
    EXPECT_GT(std::hypot(now.x - 316, now.z + 226), 5) << "left its waiting point";
    EXPECT_LT(now.z, -226) << "after the moped, south";
    EXPECT_TRUE(chasing["audio"][0]["playing"].get<bool>());
    EXPECT_EQ(chasing["audio"][0]["clip"], "siren");
}

// The daily event's dressing of "townmaster" shows in world code 0 only.
TEST_F(CityRide, TownMasterShowsItsFirstChildInWorldCodeZero) {
    for (int w : {0, 1000}) {
        SCOPED_TRACE(w);
        const auto docs = runScript("0.2 dump scene\n", ride(w));
        ASSERT_EQ(docs.size(), 3u);
        EXPECT_EQ(fdtest::objectAt(docs[2], "townmaster/dailyeventdressing")["active"], w == 0);
    }
}

// The template alone, at the spawn as the ride places it: the navigation
// mesh builds from its streets when the scene starts and leads from the
// police car's waiting point to the spawn.
TEST(CityTemplate, StreetsGiveThePoliceCarAWayToTheSpawn) {
    fdtest::SceneFixture f;
    fd::city::registerCityTemplate(f.rt);
    f.load([](fd::Scene& s) {
        fd::Object* city = s.instantiate("pelicity");
        ASSERT_NE(city, nullptr);
        city->setPosition(fd::city::kOrigin);
    });
    f.frames(1, 0.02f);
    auto& nav = f.rt.scene()->system<fd::NavMeshSystem>();
    ASSERT_TRUE(nav.hasMesh());
    std::vector<Vec3> way;
    bool partial = true;
    ASSERT_TRUE(nav.findPath({316, -4.83f, -226}, {331, -5.39f, 87}, way, &partial));
    EXPECT_FALSE(partial);
    ASSERT_GE(way.size(), 2u);
    for (const Vec3& p : way) EXPECT_NEAR(p.y, -5.4f, 0.3f) << "on the road";
    // A way round the block, never through it: no corner inside a block.
    for (const Vec3& p : way) {
        bool onStreet = false;
        for (float x : city_layout::kStreetX) onStreet |= std::fabs(p.x - x) <= 8.5f;
        for (float z : city_layout::kStreetZ) onStreet |= std::fabs(p.z - z) <= 8.5f;
        onStreet |= p.x > fd::city::kSquareX0 - 1 && p.x < fd::city::kSquareX1 + 1 && p.z > fd::city::kSquareZ0 - 1 &&
                    p.z < fd::city::kSquareZ1 + 1;
        EXPECT_TRUE(onStreet) << p.x << ", " << p.z;
    }
}

// A pedestrian of the town is knocked over when the moped reaches it: its
// rag-doll stands in its place and the walking figure is gone.
TEST(CityTemplate, TheMopedKnocksAPedestrianIntoItsRagdoll) {
    fdtest::SceneFixture f;
    fd::city::registerCityTemplate(f.rt);
    fd::Object* moped = nullptr;
    f.load([&](fd::Scene& s) {
        s.instantiate("pelicity")->setPosition(fd::city::kOrigin);
        moped = &s.create("mopo");
        moped->setPosition({0, -1000, 0});
        moped->add<fd::BikeControl>().setEnabled(false);
    });
    f.frames(2, 0.02f);
    fd::Scene& s = *f.rt.scene();
    auto count = [&](const char* name) {
        int n = 0;
        s.forEachObject([&](fd::Object& o) { n += o.name() == name && !o.pendingRemoval() ? 1 : 0; });
        return n;
    };
    const int before = count("pedestrian");
    ASSERT_GT(before, 20);
    fd::Object* figure = s.find("pedestrian");
    ASSERT_NE(figure, nullptr);
    const Vec3 at = figure->position();
    moped->setPosition(at + Vec3{0.3f, 0.2f, 0});
    moped->setRotation(fd::Quat::euler(0, 90, 0));
    f.frames(2, 0.02f);
    EXPECT_EQ(count("pedestrian"), before - 1);
    fd::Object* doll = s.find(fd::city::kPedestrianRagdoll);
    ASSERT_NE(doll, nullptr);
    EXPECT_LT(fd::distance(doll->position(), at), 2.0f);
    EXPECT_NE(doll->get<fd::Ragdoll>(), nullptr);
}

}  // namespace
