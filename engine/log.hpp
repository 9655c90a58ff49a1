// One place where the game writes log lines (stderr by default). Tests can
// capture them.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace fd {

void logLine(std::string_view line);
// Replaces the sink; an empty function restores stderr. Returns the old one.
std::function<void(std::string_view)> setLogSink(std::function<void(std::string_view)> sink);

}  // namespace fd
