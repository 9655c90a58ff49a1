/*
 * Produces a repeatable sequence of 32-bit numbers and shapes them into bounded integers and
 * floats. The draws share one state, so their order decides what each one gets.
 */
#include "engine/random.hpp"

namespace fd {

// PCG32: small, fast and the same on every platform and build.
void Random::reseed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to run through its full period.
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::rangeExclusive(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // For a span of 3 the limit is 4294967295, so that single raw value is drawn again.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = (0x100000000ULL / span) * span;
    uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

int Random::rangeInclusive(int min, int max) {
    if (max < min) return min;
    // Here max + 1 would overflow an int.
    if (max == 0x7fffffff) return min + static_cast<int>(next() % (static_cast<uint64_t>(max) - min + 1));
    return rangeExclusive(min, max + 1);
}

// 24 bits fit a float exactly; 0 and 0xFFFFFF give exactly 0 and 1.
float Random::value() { return static_cast<float>(next() >> 8) / static_cast<float>(0xFFFFFF); }

float Random::rangeFloat(float min, float max) { return min + (max - min) * value(); }

}  // namespace fd
