// The bot's three laps run again by the game binary from the script the
// bot wrote: the headless runner rides the flat city scene to the same
// records and the same saved ghost path, sample for sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "modes/ghost_path.hpp"
#include "state/save_keys.hpp"
#include "tests/app/dump_documents.hpp"
#include "tests/modes/circuit_bot.hpp"

namespace {

class CircuitScript : public fdtest::ScriptRun {};

// A stored value of the store dump; `fallback` when the key is missing.
template <class T>
T storedValue(const nlohmann::json& store, const std::string& key, T fallback) {
    return store.contains(key) ? store[key]["value"].get<T>() : fallback;
}

TEST_F(CircuitScript, TheRunnerRidesTheBotsLapsToTheSameSavedPath) {
    fdtest::CircuitBot bot;
    bot.rideUntilLaps(3, 300);
    ASSERT_EQ(bot.laps().validLaps, 3);
    bot.command("dump");
    const auto docs = runScript(bot.script, fdtest::CircuitBot::runnerArguments());
    ASSERT_GE(docs.size(), 1u);
    const nlohmann::json& saved = docs[0];

    const fd::Path path = fd::loadGhostPath(*bot.store, bot.laps().track);
    ASSERT_GT(path.size(), 300u);
    EXPECT_EQ(storedValue(saved, std::string(fd::keys::timeAttackBest.name), -1), fd::keys::timeAttackBest.get(*bot.store));
    EXPECT_EQ(storedValue(saved, fd::keys::ghostSampleCount(bot.laps().track).name, -1), static_cast<int>(path.size()));
    for (size_t k : {size_t{0}, path.size() / 2, path.size() - 1}) {
        const int i = static_cast<int>(k), t = bot.laps().track;
        EXPECT_FLOAT_EQ(storedValue(saved, fd::keys::ghostPosition(t, 0, i).name, 0.0f), path[k].position.x) << k;
        EXPECT_FLOAT_EQ(storedValue(saved, fd::keys::ghostPosition(t, 2, i).name, 0.0f), path[k].position.z) << k;
    }
}

}  // namespace

namespace {

// Two visits on one store. In the first the bot rides its first lap slowly,
// then two full laps: the third, at full speed from the goal, is the record
// that is saved. In the second the ghost of that lap starts at the goal
// line when the bot first crosses it, and pulls ahead of a bot that now
// rides slower. With FD_CITY_TOUR_DIR set, the first visit is written there
// as the runner script that prepares the store of
// docs/screenshots/city_modes_tour.txt.
TEST(CircuitVisits, TheNextVisitRacesTheSavedLapFromTheGoal) {
    std::string firstScript;
    std::unique_ptr<fd::Store> store;
    {
        fdtest::CircuitBot first;
        first.topSpeed = 9;
        first.rideUntilLaps(1, 200);
        first.topSpeed = 1000;
        first.rideUntilLaps(3, 240);
        ASSERT_EQ(first.laps().validLaps, 3);
        ASSERT_EQ(first.laps().record, first.laps().lastValidLap) << "the lap at full speed from the goal is the record";
        first.command("dump");
        firstScript = first.script;
        store = std::move(first.store);
    }
    const fd::Path saved = fd::loadGhostPath(*store, 6);
    ASSERT_FALSE(saved.empty());
    const city_layout::Point goal = city_layout::kCircuitGoal;
    EXPECT_LT(std::hypot(saved.front().position.x - goal.x, saved.front().position.z - goal.z), 25)
        << "the saved lap starts at the goal line";

    fdtest::CircuitBot second(std::move(store));
    ASSERT_EQ(second.laps().ghostPath.size(), saved.size());
    second.rideUntilLaps(1, 120);
    ASSERT_EQ(second.laps().validLaps, 1);
    second.topSpeed = 12;
    fd::Object* ghost = second.laps().ghost();
    ASSERT_NE(ghost, nullptr);
    second.frame();
    EXPECT_EQ(ghost->position(), saved.front().position);
    for (int i = 0; i < 12 * 60; ++i) second.frame();
    fd::Object* moped = second.scene().find(fd::names::kPlayerMoped);
    ASSERT_NE(moped, nullptr);
    const float lead = fd::distance(ghost->position(), moped->position());
    EXPECT_GT(lead, 5) << "the ghost of the faster lap leads";
    EXPECT_LT(lead, 80) << "and is still in sight";

    if (const char* dir = std::getenv("FD_CITY_TOUR_DIR")) {
        std::string args;
        for (const std::string& a : fdtest::CircuitBot::runnerArguments()) args += " " + a;
        std::ofstream(std::string(dir) + "/city_modes_laps.txt")
            << "# The first visit of the city modes' tour (see city_modes_tour.txt), headless:\n"
               "#   build/moped --headless --store /tmp/citymodes.db"
            << args << " --script docs/screenshots/city_modes_laps.txt\n"
               "# A slow first lap, then two at full speed; the third is the saved record.\n"
               "# Written by the bot of tests/modes/city_laps_scenario_test.cpp (FD_CITY_TOUR_DIR=DIR).\n"
            << firstScript;
    }
}

}  // namespace
