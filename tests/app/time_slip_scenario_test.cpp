// A scripted launch through the headless runner: the time slip agrees with
// the race's own finish time and reaction, the telemetry file has the ride,
// and neither changes what the race saves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "menus/statistics_window.hpp"
#include "modes/time_slip.hpp"
#include "ride/telemetry.hpp"
#include "tests/app/dump_documents.hpp"

namespace {

constexpr const char* kLaunchThenDump =
    "0.5 click startracebutton\n2 hold clutch\n9.5 hold throttle\n14.6 release clutch\n"
    "15.5 tap up\n17 tap up\n19 tap up\n22 tap up\n45 dump\n";

class TimeSlipScenario : public fdtest::ScriptRun {};

TEST_F(TimeSlipScenario, TheSlipAgreesWithTheRaceAndTheTelemetryHasTheRide) {
    const std::string csv = (dir / "ride.csv").string();
    const auto docs = runScript(kLaunchThenDump, {"--telemetry", csv});
    ASSERT_GE(docs.size(), 2u);
    const auto& st = docs.at(0);
    const float finish = st["besttime8"]["value"].get<float>();
    const float reaction = st["reaction"]["value"].get<float>();

    const auto slips = fd::TimeSlip::load(fd::TimeSlip::fileFor(store));
    ASSERT_EQ(slips.size(), 1u) << "one race, one slip";
    const fd::TimeSlipRecord& r = slips.front();
    EXPECT_EQ(r.distance, "1/8 MILE");
    EXPECT_FLOAT_EQ(r.finishTime, finish);
    EXPECT_FLOAT_EQ(r.player.elapsed[2], finish) << "the eighth is the race's own time";
    EXPECT_FLOAT_EQ(r.player.reaction, reaction);
    EXPECT_GT(r.player.elapsed[0], reaction);
    EXPECT_LT(r.player.elapsed[0], r.player.elapsed[1]);
    EXPECT_LT(r.player.elapsed[1], r.player.elapsed[2]);
    EXPECT_EQ(r.player.elapsed[3], -1) << "an eighth-mile race ends at the eighth";
    EXPECT_GT(r.player.speed[1], 0);
    // The opponent's column ends at its own finish time, as the card shows.
    const std::string opponentText = docs.at(1)["enemytime1"].get<std::string>();
    EXPECT_NEAR(r.opponent.elapsed[2], std::stof(opponentText), 0.01f);
    EXPECT_LT(r.opponent.elapsed[0], r.opponent.elapsed[2]);

    std::vector<fd::TelemetrySample> samples;
    ASSERT_TRUE(fd::Telemetry::readCsv(csv, samples));
    ASSERT_GT(samples.size(), 500u);
    for (size_t i = 1; i < samples.size(); ++i) {
        ASSERT_GE(samples[i].distance, samples[i - 1].distance) << i;
        ASSERT_NEAR(samples[i].time - samples[i - 1].time, 0.02f, 1e-3f) << i;
    }
    // The garage's records window lists the last slip.
    char expected[96];
    std::snprintf(expected, sizeof expected, "Last time slip: 1/8 MILE %.3f s (60 ft ", double(finish));
    EXPECT_EQ(fd::lastSlipLine(store).rfind(expected, 0), 0u) << fd::lastSlipLine(store);
    EXPECT_EQ(fd::lastSlipLine(""), "Last time slip: none yet");
    // The best run's telemetry is kept for the next race's window.
    const std::string best = fd::TimeSlip::bestTelemetryFile(store, 1);
    std::vector<fd::TelemetrySample> kept;
    ASSERT_TRUE(fd::Telemetry::readCsv(best, kept)) << best;
    EXPECT_NEAR(kept.back().distance, 201.2f, 3.0f) << "up to the finish line";
}

TEST_F(TimeSlipScenario, TheTelemetryFileChangesNothingTheRaceSaves) {
    std::string withFile, without;
    for (std::string* out : {&without, &withFile}) {
        std::filesystem::remove(store);
        std::vector<std::string> extra = {"--dump-store"};
        if (out == &withFile) extra = {"--dump-store", "--telemetry", (dir / "t.csv").string()};
        runScript(kLaunchThenDump, extra);
        *out = last.out;
    }
    EXPECT_EQ(withFile, without);
}

}  // namespace
