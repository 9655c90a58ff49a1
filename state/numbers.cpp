#include "state/numbers.hpp"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace fd {

int32_t R(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    // nearbyint follows the current rounding mode; the game never changes it
    // from round-to-nearest-even, but say so explicitly.
    int old = std::fegetround();
    if (old != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    float r = std::nearbyint(v);
    if (old != FE_TONEAREST) std::fesetround(old);
    return static_cast<int32_t>(r);
}

std::string coinText(long long amount) {
    std::string digits = std::to_string(amount);
    if (amount < 1000 || amount > 99999999) return digits;
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(' ');
        out.push_back(digits[i]);
    }
    return out;
}

namespace {
int decimalsOf(std::string_view format) {
    if (format == "#.#") return 1;
    if (format == "#.##") return 2;
    if (format == "#.###") return 3;
    return 0;
}
}  // namespace

std::string formatNumber(float v, std::string_view format) {
    const int decimals = decimalsOf(format);
    if (!std::isfinite(v)) return v > 0 ? "Infinity" : v < 0 ? "-Infinity" : "NaN";
    // Work on the exact value of the float, scaled to whole units of the
    // last decimal, then round halves to even.
    static constexpr double kScale[] = {1, 10, 100, 1000};
    const double units = std::nearbyint(static_cast<double>(v) * kScale[decimals]);
    if (units == 0) return "";
    const bool negative = units < 0;
    const double mag = std::fabs(units);
    char digits[64];
    size_t count = 0;
    if (mag < 1e18) {
        // A whole number below 10^18 has the same digits as an integer.
        count = static_cast<size_t>(
            std::to_chars(digits, digits + sizeof digits, static_cast<unsigned long long>(mag)).ptr - digits);
    } else {
        std::snprintf(digits, sizeof digits, "%.0f", mag);
        count = std::strlen(digits);
    }
    // The last `decimals` digits are the fraction (zeros in front when there
    // are fewer digits), without its trailing zeros.
    const size_t places = static_cast<size_t>(decimals);
    const size_t whole = count > places ? count - places : 0;
    size_t end = count;
    while (end > whole && digits[end - 1] == '0') --end;
    std::string out;
    out.reserve(count + places + 2);
    if (negative) out.push_back('-');
    out.append(digits, whole);
    if (end > whole) {
        out.push_back('.');
        if (places > count) out.append(places - count, '0');
        out.append(digits + whole, end - whole);
    }
    return out;
}

}  // namespace fd
