// The time slip's marks from a rider's positions, and its file of the last
// races.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "modes/time_slip.hpp"

namespace {

using fd::TimeSlip;

// A rider at a steady 10 m/s from x = 100, sampled every 0.02 s, caught by
// the finish line when its middle is `caughtAt` metres out.
std::vector<TimeSlip::Sample> steadyRun(float caughtAt) {
    std::vector<TimeSlip::Sample> s;
    for (int k = 0;; ++k) {
        const float t = 0.02f * static_cast<float>(k);
        const float d = 10 * t;
        s.push_back({t, 100 + d, 36});
        if (d >= caughtAt) break;
    }
    return s;
}

TEST(TimeSlipMarks, BeamsSitWhereTheFinishLineCaughtTheRider) {
    struct Case {
        const char* name;
        float caughtAt;  // metres of the rider's middle at the finish
        size_t raceMark;
    } cases[] = {
        {"caught right on the eighth", 201.2f, 2},
        {"nose 1.3 m ahead of the middle", 199.9f, 2},
        {"quarter mile", 401.0f, 4},
    };
    for (const Case& c : cases) {
        const auto run = steadyRun(c.caughtAt);
        fd::SlipColumn col;
        TimeSlip::marksFrom(run, 100, c.raceMark, col);
        const float short_ = fd::kSlipMarks[c.raceMark].metres - (run.back().x - 100);
        for (size_t i = 0; i <= c.raceMark; ++i) {
            const float expected = (fd::kSlipMarks[i].metres - short_) / 10;
            EXPECT_NEAR(col.elapsed[i], expected, 1e-3f) << c.name << ", " << fd::kSlipMarks[i].label;
            EXPECT_NEAR(col.speed[i], 36, 1e-3f) << c.name;
        }
        // The race's own mark is the last sample: the finish line's time.
        EXPECT_NEAR(col.elapsed[c.raceMark], run.back().t, 1e-4f) << c.name;
        for (size_t i = c.raceMark + 1; i < fd::kSlipMarks.size(); ++i)
            EXPECT_EQ(col.elapsed[i], -1) << c.name << ": past the race's distance";
    }
}

TEST(TimeSlipFile, KeepsTheLastTwentyRacesAndSurvivesADamagedFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("fd_slips_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "s.db.timeslips.json").string();
    {
        std::ofstream(file) << "{ not a list";
    }
    EXPECT_TRUE(TimeSlip::load(file).empty()) << "a damaged file reads as no races";
    std::string error;
    for (int i = 1; i <= 23; ++i) {
        fd::TimeSlipRecord r;
        r.worldCode = i;
        r.finishTime = 10 + static_cast<float>(i);
        r.player.elapsed[0] = 2;
        ASSERT_TRUE(TimeSlip::append(file, r, error)) << error;
    }
    const auto all = TimeSlip::load(file);
    ASSERT_EQ(all.size(), TimeSlip::kKept);
    EXPECT_EQ(all.front().worldCode, 4);
    EXPECT_EQ(all.back().worldCode, 23);
    EXPECT_FLOAT_EQ(all.back().finishTime, 33);
    EXPECT_FLOAT_EQ(all.back().player.elapsed[0], 2);
    EXPECT_EQ(all.back().player.elapsed[1], -1);
    std::filesystem::remove_all(dir);
}

}  // namespace
