// What the window benchmarks report for a run of frames: the median and
// 99th percentile frame time and the CPU time per frame of the whole
// process (the software renderer's threads too).
#pragma once
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace fdbench {

struct Figures {
    double medianMs = 0, p99Ms = 0;
    double cpuMsPerFrame = 0;
};

inline double cpuMs() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

// Figures of the frame times `ms` (sorted here) and the CPU used over them.
inline Figures figuresOf(std::vector<double> ms, double cpuMsUsed) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], cpuMsUsed / double(ms.size())};
}

// Prints the process's peak resident memory, the last line of the window
// benchmarks.
inline void printPeakResidentMemory() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak resident memory: %.1f MB\n", double(ru.ru_maxrss) / 1024.0);
}

}  // namespace fdbench
