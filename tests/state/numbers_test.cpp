/*
 * Pins down how numbers become whole values and text: rounding a float to an int, grouping coins
 * with spaces, and formatting with patterns of #. Halves go to the even neighbour in the rounding
 * and in the formatted text alike. Each test is a table of inputs and exact results, so a new edge
 * case is one more row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "state/numbers.hpp"

// Rounding halves up would turn 2.5 into 3 and fail. Values beyond the int range stop at its ends
// instead of wrapping, and NaN gives 0.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0},   {1.5f, 2},    {2.5f, 2},     {3.5f, 4},      {-0.5f, 0},        {-1.5f, -2},
                 {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3},  {1234.5f, 1234}, {1235.5f, 1236}, {0.0f, 0},
                 {1e10f, std::numeric_limits<int32_t>::max()}, {-1e10f, std::numeric_limits<int32_t>::min()},
                 {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(fd::R(c.in), c.out) << c.in;
}

TEST(Rounding, WorksInSinglePrecision) {
    // 0.1f * 3 rounds in float to just above 0.3; halves come from float sums.
    float prize = 1500.0f + 0.5f;
    // 1500.5 is exact in a float, so this is a true half and goes down to the even 1500.
    EXPECT_EQ(fd::R(prize), 1500);
    float third = 16777217.0f;  // not representable: float gives 16777216
    EXPECT_EQ(fd::R(third), 16777216);
}

// Grouping ends after eight digits: 99999999 gets its spaces, 100000000 gets none. Negative
// amounts stay ungrouped too.
TEST(CoinText, GroupsOfThreeFromTheRight) {
    struct Case {
        long long in;
        const char* out;
    } cases[] = {{0, "0"},           {999, "999"},           {1000, "1 000"},      {1234, "1 234"},
                 {12345, "12 345"},  {123456, "123 456"},    {1234567, "1 234 567"}, {99999999, "99 999 999"},
                 {100000000, "100000000"}, {-1234, "-1234"}, {15000, "15 000"}};
    for (const auto& c : cases) EXPECT_EQ(fd::coinText(c.in), c.out) << c.in;
}

// A # shows no needless zero: 0.5 loses the one before the point, 12.04 rounded to one place
// becomes 12, and zero itself becomes empty text. Exact halves such as 1.25 and 0.125 go to the
// even digit, 1.2 and .12. Infinity and NaN come out as words whatever the format.
TEST(NumberFormat, Table) {
    struct Case {
        float v;
        const char* fmt;
        const char* out;
    } cases[] = {
        {0.0f, "#", ""},          {0.4f, "#", ""},          {7.0f, "#", "7"},        {2.5f, "#", "2"},
        {3.5f, "#", "4"},         {-3.2f, "#", "-3"},       {123.0f, "#", "123"},    {0.5f, "#.#", ".5"},
        {1.0f, "#.#", "1"},       {1.25f, "#.#", "1.2"},    {1.35f, "#.#", "1.4"},   {12.04f, "#.#", "12"},
        {0.0f, "#.#", ""},        {0.04f, "#.#", ""},       {-0.5f, "#.#", "-.5"},   {0.125f, "#.##", ".12"},
        {5.678f, "#.##", "5.68"}, {5.6f, "#.##", "5.6"},    {10.0f, "#.###", "10"},  {7.0625f, "#.###", "7.062"},
        {0.001f, "#.###", ".001"}, {12.3456f, "#.###", "12.346"}, {0.0004f, "#.###", ""},
        // Digits of the exact float value, either side of 10^18 units.
        {1e17f, "#", "99999998430674944"}, {1e20f, "#", "100000002004087734272"},
        {1e15f, "#.###", "999999986991104"}, {-1e16f, "#.##", "-10000000272564224"},
        // Zeros between the point and the first digit, and a fraction whose
        // last digits are zeros.
        {0.05f, "#.##", ".05"},   {-0.002f, "#.###", "-.002"}, {0.01f, "#.###", ".01"},  {3.1f, "#.###", "3.1"},
        {100.0f, "#.##", "100"},  {102.5f, "#.#", "102.5"},     {1000.25f, "#.##", "1000.25"},
        // Rounds to nothing from below zero too.
        {-0.04f, "#.#", ""},      {-0.4f, "#", ""},
        // Unknown formats are "#".
        {2.75f, "", "3"},          {2.75f, "##", "3"},         {2.75f, "#.####", "3"},  {2.75f, "#,#", "3"},
        {INFINITY, "#", "Infinity"}, {-INFINITY, "#.#", "-Infinity"}, {NAN, "#.##", "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(fd::formatNumber(c.v, c.fmt), c.out) << c.v << " " << c.fmt;
}
