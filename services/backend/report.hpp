// The analytics report: how often each event was sent, and a day-by-day
// funnel of players through a list of events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/backend/store.hpp"

namespace backend {

// The steps a new player goes through: plays a day, picks a track, opens the
// parts menu, buys a part.
const std::vector<std::string>& defaultFunnelSteps();

struct FunnelDay {
    int64_t day = 0;                // days since 1970-01-01 (UTC)
    std::vector<int64_t> players;   // per step: players who sent it and every step before it that day
};

// Days in order, from the players' distinct (day, event) rows.
std::vector<FunnelDay> buildFunnel(const std::vector<PlayerDayEvent>& rows, const std::vector<std::string>& steps);

// "YYYY-MM-DD" of a day number.
std::string dayText(int64_t day);

std::string analyticsReport(Store& store, const std::vector<std::string>& steps);

}  // namespace backend
