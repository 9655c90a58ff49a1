// "Race my best" through the headless runner: a mile free race that sets
// the best time keeps its path beside the save store, and the next "race my
// best" brings its ghost into the other lane, where it rides exactly the
// path of that run while the opponent races out of sight.
#include <gtest/gtest.h>

#include <filesystem>

#include "modes/run_ghost.hpp"
#include "state/ghost_race.hpp"
#include "tests/app/dump_documents.hpp"

namespace {

// From the garage to the mile with the same launch each time.
constexpr const char* kMile =
    "0.5 send startpanel racemybest\n2.5 hold clutch\n10 hold throttle\n15.1 release clutch\n"
    "16 tap up\n17.5 tap up\n19.5 tap up\n22.5 tap up\n";

class RaceMyBest : public fdtest::ScriptRun {};

TEST_F(RaceMyBest, TheBestMilesGhostRidesItsPathInTheOtherLane) {
    runScript(std::string(kMile) + "150 dump\n");
    const std::string pathFile = fd::bestPathFile(store, "mile");
    std::vector<fd::GhostPoint> path;
    ASSERT_TRUE(fd::RunGhost::readPath(pathFile, path)) << "the first mile is the best: " << last.err;
    EXPECT_NEAR(path.front().t, 0, 0.05f);

    const auto docs = runScript(std::string(kMile) + "20 dump scene\n40 dump scene\n");
    std::vector<nlohmann::json> scenes;
    for (const auto& d : docs)
        if (d.contains("objects")) scenes.push_back(d);
    ASSERT_EQ(scenes.size(), 2u);
    float lastX = -1e9f;
    for (const auto& sc : scenes) {
        const auto& ghost = fdtest::objectAt(sc, "runghost moped");
        const auto& moped = fdtest::objectAt(sc, "mopo");
        ASSERT_TRUE(ghost.contains("position"));
        const float gx = ghost["position"][0], gz = ghost["position"][2];
        const float mx = moped["position"][0], mz = moped["position"][2];
        // The same launch rides the same run: the ghost is level with the
        // moped, one lane over.
        EXPECT_NEAR(gx, mx, 0.05f);
        EXPECT_NEAR(gz - mz, fd::RunGhost::kLaneShift, 0.05f);
        EXPECT_GT(gx, lastX) << "the ghost rides on";
        lastX = gx;
    }
}

TEST(RunGhostPath, BetweenSamplesAndPastTheEnds) {
    const std::vector<fd::GhostPoint> path = {{0, 0, 0, 0, 0, 0, 0, 1}, {1, 10, 0, 0, 0, 0, 0, 1}, {2, 30, 0, 0, 0, 0, 0, 1}};
    struct Case {
        float t, x;
    } cases[] = {{-3, 0}, {0, 0}, {0.5f, 5}, {1.5f, 20}, {2, 30}, {9, 30}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(fd::RunGhost::at(path, c.t).x, c.x) << c.t;
}

}  // namespace
