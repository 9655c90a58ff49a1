#include "services/backend/leaderboard_cache.hpp"

namespace backend {

std::shared_ptr<const std::string> LeaderboardCache::find(const std::string& statistic, int start, int max,
                                                          int64_t version) const {
    std::lock_guard lock(mutex_);
    auto it = answers_.find(Key{statistic, start, max});
    if (it == answers_.end() || it->second.version != version) return nullptr;
    return it->second.body;
}

void LeaderboardCache::put(const std::string& statistic, int start, int max, int64_t version,
                           std::shared_ptr<const std::string> body) {
    std::lock_guard lock(mutex_);
    // Pages far down the list are read rarely: past the limit, start over
    // rather than keep every page ever asked for.
    if (answers_.size() >= kMaxAnswers && !answers_.count(Key{statistic, start, max})) answers_.clear();
    Answer& answer = answers_[Key{statistic, start, max}];
    if (answer.body && answer.version > version) return;  // a newer read got here first
    answer = Answer{version, std::move(body)};
}

}  // namespace backend
