// Numbers written as text quickly, for the files a ride writes by the
// thousand lines (the ghost's path, the telemetry): the same characters
// printf's "%d" and "%.Nf" give (both round the exact binary value to
// the nearest decimal, a tie to the even digit, a minus sign on negative
// zero), without its format parsing and locale.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace fd {

inline void appendFixed(std::string& out, double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    out.append(buf, r.ptr);
}

// A single-precision number in whole-number arithmetic: a float's 24-bit
// mantissa times 10^6 fits in 64 bits, so no general-purpose conversion is
// needed (a third of the work of the one above). `decimals` from 0 to 6;
// other counts, and values of 1e9 and above, not a number or infinite, go
// the general way.
inline void appendFixed(std::string& out, float v, int decimals) {
    static constexpr uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool negative = bits >> 31;
    const int exponentBits = static_cast<int>((bits >> 23) & 0xff);
    const float magnitude = std::fabs(v);
    if (decimals < 0 || decimals > 6 || exponentBits == 0xff || !(magnitude < 1e9f)) {
        appendFixed(out, static_cast<double>(v), decimals);
        return;
    }
    // v = mantissa * 2^exponent exactly.
    uint64_t mantissa = bits & 0x7fffff;
    int exponent = -149;
    if (exponentBits != 0) {
        mantissa |= 0x800000;
        exponent = exponentBits - 150;
    }
    const uint64_t pow10 = kPowers[decimals];
    const uint64_t scaled = mantissa * pow10;  // below 2^44
    uint64_t whole;                             // v * 10^decimals, rounded
    if (exponent >= 0) {
        whole = scaled << exponent;  // below 1e9 * 10^6 < 2^60
    } else if (exponent <= -64) {
        whole = 0;  // below a half
    } else {
        const int shift = -exponent;
        whole = scaled >> shift;
        const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
        const uint64_t half = uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (whole & 1))) ++whole;
    }
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    uint64_t fraction = whole % pow10;
    uint64_t integer = whole / pow10;
    for (int i = 0; i < decimals; ++i) {
        *--p = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    if (decimals > 0) *--p = '.';
    do {
        *--p = static_cast<char>('0' + integer % 10);
        integer /= 10;
    } while (integer != 0);
    if (negative) *--p = '-';
    out.append(p, end);
}

inline void appendInt(std::string& out, long long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

}  // namespace fd
