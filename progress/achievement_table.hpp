// The 54 achievements of the garage's list: which saved statistic each one
// watches, the value it must pass, and the progress text the list shows.
// A rule core with no scene access: values in, the entry's look out.
#pragma once
#include <string>

namespace fd {

class Store;

// The statistics the achievements watch, in the order of the list.
enum class Statistic {
    LongestWheelie,       // "myrecord", metres of one wheelie
    RideWheelieRecord,    // "myrecord2", wheelie metres of one ride
    TotalWheelies,        // "totalwheelies", wheelie metres of every ride
    Stunts,               // "stuntsrecord"
    Flips,                // "fliprecord"
    Donuts,               // "donutsrecord"
    Loops,                // "looprecord"
    ChallengesOpened,     // "challengeopened"
    UpgradesBought,       // "paidpart"
    MopedsBought,         // "paidmoped"
    Videos,               // "videorecord"
    Laps,                 // "lapsrecord" (the text shows "laprecord")
    FastestWheelie,       // "fastest", km/h
    Bowlings,             // "bowlings"
};

// How the value before the slash is written.
enum class ProgressFormat { Whole, OneDecimal, Integer, LapCount };

struct AchievementGoal {
    Statistic statistic;
    double above;  // the statistic must be strictly above this
    int goal;      // the number after the slash
    ProgressFormat format;
};

inline constexpr int kAchievementCount = 54;
inline constexpr int kAchievementPrize = 50000;

// The goal of achievement n (1..54); n outside that range reads entry 1.
const AchievementGoal& achievementGoal(int n);

enum class AchievementState { InProgress, Claimable, Claimed };

struct AchievementView {
    AchievementState state = AchievementState::InProgress;
    std::string text;  // the progress text: "value/goal", the goal twice, or empty once claimed
};

// What the entry of achievement n shows for the saved statistics.
AchievementView viewAchievement(const Store& store, int n);

// Claims achievement n: marks it done and pays the prize in one batch.
// Returns the new balance, or -1 (and writes nothing) when the entry is not
// claimable: already claimed or its goal not reached.
int claimAchievement(Store& store, int n);

}  // namespace fd
