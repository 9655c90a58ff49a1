// The ghost path's number writer gives printf's characters for every kind
// of float: ties to the even digit, negative zero and values that round to
// zero from below, the smallest and the largest it handles itself, and
// those it leaves to the general writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "modes/float_text.hpp"

namespace {

std::string printed(float v, int decimals) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

std::string quick(float v, int decimals) {
    std::string out = "x";  // appends to what is there
    fd::appendFloatFixed(out, v, decimals);
    return out.substr(1);
}

float fromBits(uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

TEST(FloatText, EveryKindOfFloatIsWrittenAsPrintfWritesIt) {
    const float values[] = {
        0.0f, -0.0f, 1.0f, -1.0f, 300.0f, 0.5f, 1.5f, 2.5f,
        // Exact ties at the fourth and sixth decimal: to the even digit.
        0.03125f, 0.09375f, -0.03125f, 0.00048828125f, 0.0000019073486328125f, 1.00048828125f,
        // Just beside a tie.
        std::nextafter(0.03125f, 1.0f), std::nextafter(0.03125f, 0.0f),
        // Rounding to zero from below keeps the sign.
        -0.00001f, -0.0000001f, 0.00004f,
        // Carries through every digit.
        0.99999994f, 9.99995f, -999.99995f, 0.9999995f,
        // The smallest floats, subnormal and normal.
        std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        // Around the largest it writes itself, and beyond.
        999999936.0f, 1e9f, -1e9f, 3.4e38f, std::numeric_limits<float>::max(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        // What a path holds: positions along the strip and a rotation.
        402.3357f, -1.7320508f, 0.70710677f, -0.70710677f, 12.875f};
    for (float v : values)
        for (int decimals = 0; decimals <= 7; ++decimals)
            EXPECT_EQ(quick(v, decimals), printed(v, decimals)) << v << " with " << decimals << " decimals";
}

TEST(FloatText, ASweepOverTheBitPatternsMatchesPrintf) {
    // Every sign, exponent and a spread of mantissas.
    int mismatches = 0;
    for (uint64_t bits = 0; bits <= 0xffffffffull && mismatches < 5; bits += 100003) {
        const float v = fromBits(static_cast<uint32_t>(bits));
        if (!(std::fabs(v) < 1e10f)) continue;
        for (int decimals : {0, 1, 4, 6}) {
            const std::string want = printed(v, decimals);
            if (quick(v, decimals) != want) {
                ++mismatches;
                ADD_FAILURE() << "bits " << bits << " (" << want << ") with " << decimals << " decimals: "
                              << quick(v, decimals);
            }
        }
    }
}

}  // namespace
