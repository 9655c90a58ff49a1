// The day check of the garage start: a start on another day of the month
// than the last one counts a played day and clears the day's counters.
// Only the day number is compared, so a start on the 5th of March after
// one on the 5th of February is the same day. A rule core: values in,
// outcome out.
#pragma once

namespace fd {

class Store;

struct DayCheckOutcome {
    bool newDay = false;     // a day was counted and the day's counters cleared
    bool showPromo = false;  // the promotional panel's first and only showing
    int daysPlayed = 0;      // "howmanyday" after the check
};

// Checks `dayOfMonth` (1..31) against "lastday". The very first start only
// writes "lastday"; a new day writes its keys in one batch.
DayCheckOutcome checkDay(Store& store, int dayOfMonth);

}  // namespace fd
