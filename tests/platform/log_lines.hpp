// Collects the game's log lines while it lives.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.hpp"

namespace fdtest {

struct LogLines {
    std::vector<std::string> lines;
    std::function<void(std::string_view)> old;
    LogLines() : old(fd::setLogSink([this](std::string_view l) { lines.emplace_back(l); })) {}
    ~LogLines() { fd::setLogSink(old); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    // A line holding both parts.
    bool has(std::string_view a, std::string_view b = {}) const {
        for (const auto& l : lines)
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    }
};

}  // namespace fdtest
