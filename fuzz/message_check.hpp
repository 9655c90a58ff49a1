// What every refusal of outside input must be: one short line of printable
// text. A fuzz target stops (and keeps its input) when a message is not.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fdfuzz {

constexpr size_t kMessageMax = 300;

inline void checkMessage(const std::string& message) {
    bool printable = !message.empty() && message.size() <= kMessageMax;
    for (char c : message) printable = printable && c >= 0x20 && c < 0x7f;
    if (printable) return;
    std::fprintf(stderr, "not one short printable line (%zu bytes): %.300s\n", message.size(), message.c_str());
    std::abort();
}

inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "does not hold: %s\n", what);
    std::abort();
}

}  // namespace fdfuzz
