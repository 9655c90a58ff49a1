// The one seeded random generator of the game. Integer draws name their
// bounds: rangeExclusive(0, 8) gives 0..7, rangeInclusive(0, 7) the same.
#pragma once
#include <cstdint>

namespace fd {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t next();
    // Uniform in [min, maxExclusive); returns min when the range is empty.
    int rangeExclusive(int min, int maxExclusive);
    // Uniform in [min, max]; returns min when max < min.
    int rangeInclusive(int min, int max);
    // Uniform float in [min, max].
    float rangeFloat(float min, float max);
    // Uniform float in [0, 1].
    float value();

    // The generator's whole state, to go on later exactly where it was (a
    // recorded run starts its replay from it).
    struct State {
        uint64_t state = 0, inc = 0;
    };
    State saveState() const { return {state_, inc_}; }
    void restoreState(const State& s) {
        state_ = s.state;
        inc_ = s.inc;
    }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace fd
