// The answers of recent leaderboard reads, each kept with the board's
// version it was read at. A board's version moves on with every change to
// it (a new best, a player's new name), in the same transaction as the
// change, so an answer whose version is still the board's is still right,
// in this process or any other on the same database.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace backend {

class LeaderboardCache {
public:
    // The answer for (statistic, start, max) at `version`, or null.
    std::shared_ptr<const std::string> find(const std::string& statistic, int start, int max, int64_t version) const;
    void put(const std::string& statistic, int start, int max, int64_t version, std::shared_ptr<const std::string> body);

    static constexpr size_t kMaxAnswers = 512;

private:
    using Key = std::tuple<std::string, int, int>;
    struct Answer {
        int64_t version = 0;
        std::shared_ptr<const std::string> body;
    };
    mutable std::mutex mutex_;
    std::map<Key, Answer> answers_;
};

}  // namespace backend
