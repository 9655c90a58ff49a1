// The quick number writers give printf's characters: ties, negative zero,
// values that round to zero from below, large and small values; the float
// writer for every kind of float, the smallest and the largest it handles
// itself, and those it leaves to the general writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/number_text.hpp"

TEST(NumberText, FixedAndWholeNumbersAreWhatPrintfWrites) {
    const double values[] = {0.0, -0.0, 0.125, 0.375, -0.125, 2.5e-5, -2.5e-5, 1.0 / 3, -1234.56789,
                             6999.95, 1e9 + 0.5, 1e-300, 3.4e38, 45.000049999};
    for (double v : values)
        for (int decimals : {1, 2, 3, 4, 6}) {
            std::string quick;
            fd::appendFixed(quick, v, decimals);
            char slow[512];
            std::snprintf(slow, sizeof slow, "%.*f", decimals, v);
            EXPECT_EQ(quick, slow) << v << " with " << decimals << " decimals";
        }
    for (long long v : {0LL, -1LL, 42LL, -2147483648LL, 9223372036854775807LL}) {
        std::string quick;
        fd::appendInt(quick, v);
        EXPECT_EQ(quick, std::to_string(v));
    }
}

namespace {

std::string printed(float v, int decimals) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

std::string quick(float v, int decimals) {
    std::string out = "x";  // appends to what is there
    fd::appendFixed(out, v, decimals);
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
