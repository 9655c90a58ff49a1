// Requests per minute for each ticket: a token bucket that holds a minute's
// worth of requests and refills evenly, so a client may burst up to the
// limit and then goes at the average pace.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

class RateLimiter {
public:
    explicit RateLimiter(int requestsPerMinute);

    // True when the request of `key` at `nowMs` is within the limit (and
    // counts it).
    bool allow(const std::string& key, int64_t nowMs);

    size_t trackedKeys() const;

private:
    struct Bucket {
        double tokens = 0;
        int64_t lastMs = 0;
    };
    void forgetIdle(int64_t nowMs);

    double capacity_;
    double perMs_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    int64_t lastSweepMs_ = 0;
};

}  // namespace backend
