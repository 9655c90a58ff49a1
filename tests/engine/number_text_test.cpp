// The quick number writer gives printf's characters: ties, negative zero,
// values that round to zero from below, large and small values.
#include <gtest/gtest.h>

#include <cstdio>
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
