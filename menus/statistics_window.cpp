/*
 * Turns the saved records and the newest stored time slip into lines of text and puts them into
 * the scene's UiText components by object name. fillStatisticsWindow drives it: statisticsLines
 * pairs each record's text with its target, then lastSlipLine finds the slip file from the store's
 * path. Nothing here writes to the store, and the texts are a snapshot, so later records need
 * another call.
 */
#include "menus/statistics_window.hpp"

#include <cstdio>

#include "modes/time_slip.hpp"

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

constexpr float kNoTime = 666;

std::string bestTime(const char* title, const char* none, float seconds) {
    // The exact comparison works because 666 has an exact float value and is a stored marker, not
    // a computed time.
    if (seconds == kNoTime) return none;
    return std::string(title) + formatNumber(seconds, "#.##") + " S.";
}

// "#" and "#.###" write a value that rounds to 0 as nothing and drop the
// zero before the point; the window writes "0" for nothing and puts the
// zero back before a fraction, so 6 s reads "6" and not "06".
std::string wholeOrZero(float v) {
    const std::string t = formatNumber(v, "#");
    return t.empty() ? "0" : t;
}
std::string reactionText(float v) {
    const std::string t = formatNumber(v, "#.###");
    if (t.empty()) return "0";
    // 0.25 comes out of the format as ".25" and is shown as "0.25".
    return t[0] == '.' ? "0" + t : t;
}

}  // namespace

std::vector<StatisticsLine> statisticsLines(const Store& st) {
    return {
        {"wheelie record", "Wheelie record: " + wholeOrZero(keys::longestWheelie.get(st)) + " M."},
        {"max wheeliespeed", "Max wheelie speed: " + std::to_string(keys::fastestWheelie.get(st)) + " Km/h"},
        {"speed record", "Max speed: " + std::to_string(keys::topSpeed.get(st)) + " Km/h"},
        {"reaction record", "Reaction record: " + reactionText(keys::bestReaction.get(st)) + " s."},
        {"time record3", bestTime("Best mile: ", "Best  mile: -", keys::bestTimeMile.get(st))},
        {"time record", bestTime("Best 1/4 mile: ", "Best 1/4 mile: -", keys::bestTimeQuarter.get(st))},
        {"time record2", bestTime("Best 1/8 mile: ", "Best 1/8 mile: -", keys::bestTimeEighth.get(st))},
    };
}

std::string lastSlipLine(const std::string& storePath) {
    const auto slips = TimeSlip::load(TimeSlip::fileFor(storePath));
    // back() on an empty list is undefined, so this check must stay ahead of it.
    if (slips.empty()) return "Last time slip: none yet";
    const TimeSlipRecord& r = slips.back();
    char buf[160];
    // snprintf writes at most 159 characters and a terminator, so a long distance name is cut
    // short instead of overrunning buf.
    std::snprintf(buf, sizeof buf, "Last time slip: %s %.3f s (60 ft %.3f, 330 ft %.3f)", r.distance.c_str(),
                  double(r.finishTime), double(r.player.elapsed[0]), double(r.player.elapsed[1]));
    return buf;
}

void fillStatisticsWindow(Scene& s) {
    for (const StatisticsLine& line : statisticsLines(s.runtime().store()))
        if (auto* t = findOn<UiText>(s, line.textName)) t->text = line.text;
    if (auto* t = findOn<UiText>(s, kLastSlipText)) t->text = lastSlipLine(s.runtime().store().path());
}

}  // namespace fd
