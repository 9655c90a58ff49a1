#include "services/backend/rate_limiter.hpp"

#include <algorithm>

namespace backend {

namespace {
constexpr int64_t kMinuteMs = 60'000;
}

RateLimiter::RateLimiter(int requestsPerMinute)
    : capacity_(std::max(1, requestsPerMinute)), perMs_(capacity_ / static_cast<double>(kMinuteMs)) {}

bool RateLimiter::allow(const std::string& key, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    forgetIdle(nowMs);
    auto [it, fresh] = buckets_.try_emplace(key);
    Bucket& bucket = it->second;
    if (fresh) {
        bucket.tokens = capacity_;
    } else if (nowMs > bucket.lastMs) {
        bucket.tokens = std::min(capacity_, bucket.tokens + (nowMs - bucket.lastMs) * perMs_);
    }
    bucket.lastMs = std::max(bucket.lastMs, nowMs);
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

// A bucket idle for a minute is full again: dropping it changes nothing,
// and keeps the map from growing with every ticket ever seen.
void RateLimiter::forgetIdle(int64_t nowMs) {
    if (nowMs - lastSweepMs_ < kMinuteMs) return;
    lastSweepMs_ = nowMs;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (nowMs - it->second.lastMs >= kMinuteMs) {
            it = buckets_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t RateLimiter::trackedKeys() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

}  // namespace backend
