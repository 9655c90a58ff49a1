// The time slip of a drag race, as drag racers read one: the reaction, the
// elapsed times at 60 ft, 330 ft, the eighth mile, 1000 ft, the quarter mile
// and the mile with the speed through each (km/h, as the HUD shows it), for
// the player and the opponent, up to the race's own distance. Each rider's
// position is taken every physics step from where the track put it at the
// start; the beams sit where the finish line caught the rider, counted back
// (a moped's nose is ahead of its middle), so the slip's time at the race's
// distance is the race's own finish time. Times count from the green lamp,
// as the race clock does. It reads the race and changes nothing of it.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

class BikeControl;
class DragRace;
class Opponent;

struct SlipMark {
    const char* label;  // "60 ft", "330 ft", "1/8 mile", ...
    float metres;
};
inline constexpr std::array<SlipMark, 6> kSlipMarks = {{{"60 ft", 18.288f},
                                                       {"330 ft", 100.584f},
                                                       {"1/8 mile", 201.168f},
                                                       {"1000 ft", 304.8f},
                                                       {"1/4 mile", 402.336f},
                                                       {"1 mile", 1609.344f}}};

struct SlipColumn {
    float reaction = -1;  // seconds; -1 until taken
    std::array<float, kSlipMarks.size()> elapsed{};  // seconds from green; -1: not reached
    std::array<float, kSlipMarks.size()> speed{};    // km/h through the mark
    SlipColumn() {
        elapsed.fill(-1);
        speed.fill(0);
    }
};

struct TimeSlipRecord {
    std::string date;       // "2026-12-25 12:40"
    int worldCode = 0;
    std::string distance;   // "1/8 MILE", ...
    float finishTime = -1;  // the race's own time
    int won = 0;
    SlipColumn player, opponent;
};

class TimeSlip : public Component {
public:
    static constexpr size_t kKept = 20;  // races kept in the slips file

    SlipColumn player, opponent;
    int finished = 0;  // 1 once the player's finish was written down
    long finishSample = -1;  // how many telemetry samples the ride had at the player's finish

    void onStart() override;
    void onPhysicsStep() override;

    // The slips file beside the save store ("" for a store in memory).
    static std::string fileFor(const std::string& storePath);
    // The telemetry of the best run of the world code's distance, kept
    // beside the save store ("" for a store in memory).
    static std::string bestTelemetryFile(const std::string& storePath, int worldCode);
    static std::vector<TimeSlipRecord> load(const std::string& file);
    // Appends one race and keeps the last kKept.
    static bool append(const std::string& file, const TimeSlipRecord& r, std::string& error);
    // The slip as text lines for the window and the garage.
    static std::vector<std::string> lines(const TimeSlipRecord& r);
    TimeSlipRecord record() const;

    struct Sample {
        float t, x, speed;
    };
    // The marks a rider passed, from its samples: `startX` its place at the
    // start, `raceMark` the index of the race's distance, the last sample
    // the one where the finish line caught it.
    static void marksFrom(const std::vector<Sample>& samples, float startX, size_t raceMark, SlipColumn& col);

private:
    struct Track {
        float startX = 0;
        bool started = false, done = false;
        std::vector<Sample> samples;
    };
    DragRace* race() const;
    void writeDown();
    void keepBestTelemetry(const DragRace& r);
    size_t raceMark() const;
    Track playerTrack_, opponentTrack_;
    float spawnX_ = 0;
    // Found once, not by name every step.
    Handle<DragRace> race_;
    Handle<BikeControl> bike_;
    Handle<Opponent> opponent_;
};

}  // namespace fd
