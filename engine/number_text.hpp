// Numbers written as text quickly, for the files a ride writes by the
// thousand lines (the ghost's path, the telemetry): the same characters
// printf's "%d" and "%.Nf" give (both round the exact binary value to
// the nearest decimal), without its format parsing and locale.
#pragma once
#include <charconv>
#include <string>

namespace fd {

inline void appendFixed(std::string& out, double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    out.append(buf, r.ptr);
}

inline void appendInt(std::string& out, long long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

}  // namespace fd
