#include "state/numbers.hpp"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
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

std::string formatNumber(float v, const std::string& format) {
    int decimals = 0;
    if (format == "#.#")
        decimals = 1;
    else if (format == "#.##")
        decimals = 2;
    else if (format == "#.###")
        decimals = 3;
    if (!std::isfinite(v)) return v > 0 ? "Infinity" : v < 0 ? "-Infinity" : "NaN";
    // Work on the exact value of the float, scaled to whole units of the
    // last decimal, then round halves to even.
    double scale = std::pow(10.0, decimals);
    double scaled = static_cast<double>(v) * scale;
    double units = std::nearbyint(scaled);
    if (units == 0) return "";
    bool negative = units < 0;
    double mag = std::fabs(units);
    char buf[64];
    std::string d;
    if (mag < 1e18) {
        // A whole number below 10^18 has the same digits as an integer.
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned long long>(mag)).ptr;
        d.assign(buf, end);
    } else {
        std::snprintf(buf, sizeof buf, "%.0f", mag);
        d = buf;
    }
    std::string whole, frac;
    if (static_cast<int>(d.size()) > decimals) {
        whole = d.substr(0, d.size() - decimals);
        frac = d.substr(d.size() - decimals);
    } else {
        frac = std::string(decimals - d.size(), '0') + d;
    }
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string out = negative ? "-" : "";
    out += whole;
    if (!frac.empty()) out += "." + frac;
    return out;
}

}  // namespace fd
