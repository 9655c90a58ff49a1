/*
 * Passes each log line to one shared sink, or to stderr while none is set; setLogSink returns the
 * old sink so that a caller can restore it.
 */
#include "engine/log.hpp"

#include <cstdio>

namespace fd {

namespace {
std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> s;
    return s;
}
}  // namespace

void logLine(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    // A string_view need not end in a null character, so the length is given.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::function<void(std::string_view)> setLogSink(std::function<void(std::string_view)> s) {
    auto old = sink();
    sink() = std::move(s);
    return old;
}

}  // namespace fd
