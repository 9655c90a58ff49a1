/*
 * Turns saved statistics into the look of an achievement entry and pays out its prize. An entry
 * number picks a row of a constant table, and the row names the statistic to read, the value it
 * must exceed and how progress is written. The view checks the claim mark before it looks at the
 * statistic, and a claim runs that same view again before paying, so the list and the payout
 * follow one rule. Nothing is cached between calls: each answer comes from the Store as it is at
 * that moment.
 */
#include "progress/achievement_table.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/store.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

using S = Statistic;
using F = ProgressFormat;

// One line per achievement, in the list's order. The float goals 1, 2 and
// 5..12 are passed at the goal or just below it; 3 and 4 need more than
// the goal itself.
constexpr std::array<AchievementGoal, kAchievementCount> kGoals{{
    {S::LongestWheelie, 999, 1000, F::Whole},
    {S::LongestWheelie, 4999, 5000, F::Whole},
    {S::LongestWheelie, 10000, 10000, F::Whole},
    {S::LongestWheelie, 50000, 50000, F::Whole},
    {S::RideWheelieRecord, 99, 100, F::Whole},
    {S::RideWheelieRecord, 199, 200, F::Whole},
    {S::RideWheelieRecord, 499, 500, F::Whole},
    {S::RideWheelieRecord, 999, 1000, F::Whole},
    {S::TotalWheelies, 0.99, 1, F::OneDecimal},
    {S::TotalWheelies, 9.99, 10, F::OneDecimal},
    {S::TotalWheelies, 99.99, 100, F::OneDecimal},
    {S::TotalWheelies, 999.99, 1000, F::OneDecimal},
    {S::Stunts, 49, 50, F::Integer},
    {S::Stunts, 199, 200, F::Integer},
    {S::Stunts, 999, 1000, F::Integer},
    {S::Stunts, 4999, 5000, F::Integer},
    {S::Flips, 4, 5, F::Integer},
    {S::Flips, 19, 20, F::Integer},
    {S::Flips, 99, 100, F::Integer},
    {S::Flips, 499, 500, F::Integer},
    {S::Donuts, 4, 5, F::Integer},
    {S::Donuts, 19, 20, F::Integer},
    {S::Donuts, 99, 100, F::Integer},
    {S::Donuts, 499, 500, F::Integer},
    {S::Loops, 4, 5, F::Integer},
    {S::Loops, 19, 20, F::Integer},
    {S::Loops, 99, 100, F::Integer},
    {S::Loops, 499, 500, F::Integer},
    {S::ChallengesOpened, 9, 10, F::Integer},
    {S::ChallengesOpened, 49, 50, F::Integer},
    {S::ChallengesOpened, 99, 100, F::Integer},
    {S::ChallengesOpened, 199, 200, F::Integer},
    {S::UpgradesBought, 9, 10, F::Integer},
    {S::UpgradesBought, 49, 50, F::Integer},
    {S::UpgradesBought, 99, 100, F::Integer},
    {S::UpgradesBought, 199, 200, F::Integer},
    {S::MopedsBought, 9, 10, F::Integer},
    {S::MopedsBought, 19, 20, F::Integer},
    {S::Videos, 9, 10, F::Integer},
    {S::Videos, 19, 20, F::Integer},
    {S::Videos, 49, 50, F::Integer},
    {S::Videos, 99, 100, F::Integer},
    {S::Laps, 4, 5, F::LapCount},
    {S::Laps, 19, 20, F::LapCount},
    {S::Laps, 49, 50, F::LapCount},
    {S::Laps, 99, 100, F::LapCount},
    {S::FastestWheelie, 99, 100, F::Integer},
    {S::FastestWheelie, 199, 200, F::Integer},
    {S::FastestWheelie, 299, 300, F::Integer},
    {S::FastestWheelie, 399, 400, F::Integer},
    {S::Bowlings, 9, 10, F::Integer},
    {S::Bowlings, 19, 20, F::Integer},
    {S::Bowlings, 49, 50, F::Integer},
    {S::Bowlings, 99, 100, F::Integer},
}};

// The statistic's saved value: floats as stored, counters widened.
double statisticValue(const Store& st, Statistic s) {
    // Laps is tested on lapsRecord here, while valueText writes those rows from lapRecord. A
    // change to one key therefore has to keep the other in step, as countLap does by raising both
    // in one batch.
    switch (s) {
        case S::LongestWheelie: return keys::longestWheelie.get(st);
        case S::RideWheelieRecord: return keys::secondWheelieRecord.get(st);
        case S::TotalWheelies: return keys::totalWheelies.get(st);
        case S::Stunts: return keys::stuntsRecord.get(st);
        case S::Flips: return keys::flipRecord.get(st);
        case S::Donuts: return keys::donutsRecord.get(st);
        case S::Loops: return keys::loopRecord.get(st);
        case S::ChallengesOpened: return keys::challengesOpened.get(st);
        case S::UpgradesBought: return keys::upgradesBought.get(st);
        case S::MopedsBought: return keys::mopedsBought.get(st);
        case S::Videos: return keys::videoRecord.get(st);
        case S::Laps: return keys::lapsRecord.get(st);
        case S::FastestWheelie: return keys::fastestWheelie.get(st);
        case S::Bowlings: return keys::bowlings.get(st);
    }
    // Reached only by a value that is no enumerator, since each enumerator returns inside the
    // switch. A new statistic without a case would read as 0 and stay in progress.
    return 0;
}

// The three wheelie statistics are saved as floats and compared as the
// floats they are (0.99 as a float is not above the goal 0.99).
bool passes(Statistic s, double value, double above) {
    // Widened to double, a saved 0.99f is about 0.9900000095 and would beat the threshold 0.99.
    // Rounding both sides to float makes them equal, so the test fails as the table intends.
    // Another statistic saved as a float with a fractional threshold belongs in this condition
    // too.
    if (s == S::LongestWheelie || s == S::RideWheelieRecord || s == S::TotalWheelies)
        return static_cast<float>(value) > static_cast<float>(above);
    // Strictly above: with the threshold 49 for the goal 50, a count of 49 fails and 50 passes.
    return value > above;
}

// Writes the part before the slash for an entry still in progress. The LapCount format ignores
// `value` and reads its own key, which is why the store is passed in.
std::string valueText(const Store& st, const AchievementGoal& g, double value) {
    switch (g.format) {
        case F::Whole: return formatNumber(static_cast<float>(value), "#");
        case F::OneDecimal: return formatNumber(static_cast<float>(value), "#.#");
        case F::Integer: return std::to_string(static_cast<long long>(value));
        case F::LapCount: return std::to_string(keys::lapRecord.get(st));
    }
    return {};
}

}  // namespace

const AchievementGoal& achievementGoal(int n) {
    // Keeps the index below inside the table: 0 or 55 would otherwise read out of bounds.
    if (n < 1 || n > kAchievementCount) n = 1;
    // Entries are numbered from 1 and the array from 0, so entry 54 is row 53.
    return kGoals[static_cast<size_t>(n - 1)];
}

AchievementView viewAchievement(const Store& store, int n) {
    AchievementView v;
    // The mark is checked before the statistic, because a paid entry's statistic normally still
    // passes its goal and would look claimable again. The text stays empty.
    if (keys::achievementClaimed(n).get(store) == 1) {
        v.state = AchievementState::Claimed;
        return v;
    }
    const AchievementGoal& g = achievementGoal(n);
    const double value = statisticValue(store, g.statistic);
    const std::string goal = std::to_string(g.goal);
    // A passed goal shows the goal on both sides whatever the real value is: 730 stunts against
    // the goal 50 read "50/50". It also hides the small gap under a goal, as 999.5 metres already
    // pass entry 1 and read "1000/1000".
    if (passes(g.statistic, value, g.above)) {
        v.state = AchievementState::Claimable;
        v.text = goal + "/" + goal;
    } else {
        // The state keeps its default, InProgress. With 30 stunts and the goal 50 the text is
        // "30/50".
        v.text = valueText(store, g, value) + "/" + goal;
    }
    return v;
}

int claimAchievement(Store& store, int n) {
    // Needed although achievementGoal accepts any number: an entry outside the list would be
    // judged by entry 1's goal and could be paid.
    if (n < 1 || n > kAchievementCount) return -1;
    // Also stops a second payout, since after the first claim the view answers Claimed.
    if (viewAchievement(store, n).state != AchievementState::Claimable) return -1;
    // Added in 64 bits, because a balance close to the int limit plus the prize would overflow an
    // int. A balance of 2147480000 gives 2147530000, which the next line caps at 2147483647.
    const long long total = static_cast<long long>(keys::coins.get(store)) + kAchievementPrize;
    const int coins = static_cast<int>(std::min<long long>(total, std::numeric_limits<int32_t>::max()));
    {
        // The mark and the coins share a batch, so neither is kept without the other. The inner
        // braces end the batch before the mark is read back to learn whether it was kept.
        Store::Batch batch(store);
        keys::achievementClaimed(n).set(store, 1);
        keys::coins.set(store, coins);
    }
    // A batch the store could not keep is undone whole: then nothing was claimed.
    return keys::achievementClaimed(n).get(store) == 1 ? coins : -1;
}

}  // namespace fd
