/*
 * Turns what the store holds into a plain text report. analyticsReport asks the store for the
 * event totals, then for the rows of the given steps, which buildFunnel groups by day and player
 * and dayText labels. Nothing is kept between calls but the constant list of default steps.
 */
#include "services/backend/report.hpp"

#include <cstdio>
#include <map>
#include <set>

namespace backend {

const std::vector<std::string>& defaultFunnelSteps() {
    static const std::vector<std::string> steps = {"playday", "tracks", "avaapartsmenun", "ostaapartsin"};
    return steps;
}

std::vector<FunnelDay> buildFunnel(const std::vector<PlayerDayEvent>& rows, const std::vector<std::string>& steps) {
    // day -> player -> the steps that player sent that day
    std::map<int64_t, std::map<std::string, std::set<std::string>>> days;
    // The set drops repeated rows and the outer map sorts the days; a day without rows gets no
    // entry.
    for (const auto& row : rows) days[row.day][row.playerId].insert(row.name);
    std::vector<FunnelDay> out;
    for (const auto& [day, players] : days) {
        FunnelDay funnel{day, std::vector<int64_t>(steps.size(), 0)};
        for (const auto& [player, sent] : players) {
            // Stops at the first step a player did not send: with steps 1, 2 and 4 sent, only the
            // first two counts rise.
            for (size_t i = 0; i < steps.size() && sent.count(steps[i]); ++i) ++funnel.players[i];
        }
        out.push_back(std::move(funnel));
    }
    return out;
}

// Day 0 gives era 4, yoe 369, doy 306 and mp 10, so January 1. Years are counted from March here,
// which is why January and February add one: 1969 becomes 1970.
std::string dayText(int64_t day) {
    // Civil date from a day count (proleptic Gregorian calendar).
    int64_t z = day + 719468;
    // Division rounds toward zero, so a negative z is shifted first: -1 must land in era -1, not
    // 0.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y), static_cast<long long>(m),
                  static_cast<long long>(d));
    return text;
}

std::string analyticsReport(Store& store, const std::vector<std::string>& steps) {
    std::string out = "Events\n";
    char line[256];
    for (const auto& count : store.eventCounts()) {
        std::snprintf(line, sizeof line, "  %-24s %10lld\n", count.name.c_str(), static_cast<long long>(count.count));
        out += line;
    }
    // The day column is 10 wide, as dayText's usual output, and each step takes 16, as its numbers
    // below.
    out += "\nFunnel by day (players)\n  day       ";
    for (const auto& step : steps) {
        std::snprintf(line, sizeof line, " %15s", step.c_str());
        out += line;
    }
    out += "\n";
    for (const auto& day : buildFunnel(store.playerDayEvents(steps), steps)) {
        out += "  " + dayText(day.day);
        for (int64_t players : day.players) {
            std::snprintf(line, sizeof line, " %15lld", static_cast<long long>(players));
            out += line;
        }
        out += "\n";
    }
    return out;
}

}  // namespace backend
