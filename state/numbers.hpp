// Rounding and the number texts shown on screen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace fd {

// R: rounds a single-precision value to the nearest whole number, halves to
// the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Out-of-range values
// saturate at the int32 limits; NaN gives 0.
int32_t R(float v);

// The coin text: amounts from 1000 to 99999999 get one space before each
// group of three digits counted from the right (1 234, 12 345, 1 234 567);
// smaller and larger amounts are plain digits.
std::string coinText(long long amount);

// The on-screen formats "#", "#.#", "#.##" and "#.###": at most that many
// decimals, rounded halves to even, no trailing zeros, no leading zero
// before the point (0.5 is ".5", -0.25 is "-.25"), and a value that rounds
// to zero is written as nothing. An unknown format falls back to "#".
std::string formatNumber(float v, std::string_view format);

}  // namespace fd
