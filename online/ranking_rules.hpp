// The ranking lists' rules, without the scene: the four statistics, what
// each uploads and when, and the texts of the list.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace fd {

class Store;
struct Leaderboard;

namespace ranking {

enum class List { Quarter, Eighth, Manual, Wins };

// The backend's statistic name: "time4", "time8", "manual",
// "howmanyonlinewins".
const char* statisticName(List list);
bool isTimeList(List list);

// The value a list uploads from the store, or nothing when it uploads
// nothing: a saved time above 1 s goes up as its negated millisecond count
// (seconds x 1000 to the nearest whole number, halves to even), so the
// shortest time ranks highest; the online wins go up when above 0.
std::optional<int32_t> uploadValue(List list, const Store& store);

// The line "mydailyscore" shows: "My time: 12.5 S." for a saved time above
// 1 s, "My wins: 3" for more than 1 win, else empty.
std::string ownLine(List list, const Store& store);

// The line over a checked list: "Checked: 7,250 S." when the
// player `playerId` is on it, else "Replayed by the server".
std::string ownCheckedLine(List list, const Leaderboard& board, const std::string& playerId);

// A value as the list shows it: a time's millisecond count without its sign
// and with a comma before the last three digits, then " S." (-12346 is
// "12,346 S."); a count of wins as it is.
std::string shownValue(List list, int64_t value);

// The log line of entry n (0-based): "0. Ada -12346S.".
std::string logLine(List list, int n, const std::string& name, int64_t value);

// The row's text: "1. Ada 12,346 S.".
std::string rowText(List list, int n, const std::string& name, int64_t value);

// A float as its default text: the shortest that reads back the same
// ("666", "9.876", "12.3456").
std::string defaultText(float v);

}  // namespace ranking

// The coin count a backup holds: a decimal whole number from 0 to the
// int range, nothing else (signs, spaces, fractions, bigger numbers).
std::optional<int32_t> restoredCoins(const std::string& text);

}  // namespace fd
