/*
 * Turns saved results into the values and texts of the ranking lists, and checks a coin text
 * before it is restored. Times travel as negated milliseconds and wins as plain counts, so a
 * larger value is better in every list; shownValue turns them back into readable text.
 */
#include "online/ranking_rules.hpp"

#include <charconv>
#include <cstdlib>

#include "platform/backend.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace fd::ranking {
namespace {

float savedTime(List list, const Store& store) {
    switch (list) {
        case List::Quarter: return keys::bestTimeQuarter.get(store);
        case List::Eighth: return keys::bestTimeEighth.get(store);
        case List::Manual: return keys::bestTimeQuarterManual.get(store);
        case List::Wins: break;
    }
    // Wins has no saved time; its callers branch on isTimeList before they get here.
    return 0;
}

}  // namespace

const char* statisticName(List list) {
    switch (list) {
        case List::Quarter: return "time4";
        case List::Eighth: return "time8";
        case List::Manual: return "manual";
        case List::Wins: break;
    }
    return "howmanyonlinewins";
}

bool isTimeList(List list) { return list != List::Wins; }

std::optional<int32_t> uploadValue(List list, const Store& store) {
    if (!isTimeList(list)) {
        const int32_t wins = keys::onlineWins.get(store);
        if (wins > 0) return wins;
        return std::nullopt;
    }
    const float t = savedTime(list, store);
    // A time of 1 second or less counts as none, and the negated test also refuses a NaN. A time
    // of 10.64 s is uploaded as -10640.
    if (!(t > 1)) return std::nullopt;
    return -R(t * 1000.0f);
}

std::string ownLine(List list, const Store& store) {
    if (!isTimeList(list)) {
        const int32_t wins = keys::onlineWins.get(store);
        return wins > 1 ? "My wins: " + std::to_string(wins) : std::string();
    }
    const float t = savedTime(list, store);
    return t > 1 ? "My time: " + defaultText(t) + " S." : std::string();
}

std::string ownCheckedLine(List list, const Leaderboard& board, const std::string& playerId) {
    // An empty player id matches no entry, so the general text is returned.
    for (const LeaderboardEntry& e : board.entries)
        if (!playerId.empty() && e.playerId == playerId) return "Checked: " + shownValue(list, e.value);
    return "Replayed by the server";
}

std::string shownValue(List list, int64_t value) {
    if (!isTimeList(list)) return std::to_string(value);
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Padding to four digits guarantees one before the comma: -10640 becomes "10,640 S." and -45
    // becomes "0,045 S.".
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    digits.insert(digits.size() - 3, ",");
    return digits + " S.";
}

std::string logLine(List list, int n, const std::string& name, int64_t value) {
    const char* suffix = list == List::Eighth || list == List::Manual ? "S." : "M.";
    return std::to_string(n) + ". " + name + " " + std::to_string(value) + suffix;
}

std::string rowText(List list, int n, const std::string& name, int64_t value) {
    // Here n counts from zero, whereas logLine prints its n as given.
    return std::to_string(n + 1) + ". " + name + " " + shownValue(list, value);
}

std::string defaultText(float v) {
    char buf[64];
    // Gives the shortest text that reads back as the same float, whatever the locale. No
    // terminator is written, so the end comes from r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace fd::ranking

namespace fd {

std::optional<int32_t> restoredCoins(const std::string& text) {
    // Ten digits are enough for the largest int32_t and keep strtoll from overflowing. 9999999999
    // passes this test and is refused by the range check below.
    if (text.empty() || text.size() > 10) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > 2147483647LL) return std::nullopt;
    return static_cast<int32_t>(v);
}

}  // namespace fd
