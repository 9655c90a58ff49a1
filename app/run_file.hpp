// A recorded run: what a ride started from (the build, the random
// generator's state, the clocks, the held controls, every key of the save
// store) and every frame's length with the input that came in during it, so
// that the ride replays bit for bit; and the ridden moped's path from the
// green lamp for a ghost. Written as one checked text file: a header line
// with the format, the body's length and its checksum, then the body as
// JSON. A file with a changed byte, another build's file, a truncated one,
// one over kMaxBytes or one with impossible input is refused with the reason.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/controls.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "platform/store.hpp"

namespace fd {

struct RunFrame {
    float dt = 0;
    std::vector<InputEvent> before;  // from the script, before the frame
    std::vector<InputEvent> events;  // from the window, as the frame began
    // Script commands that act on objects ("click", "send", "type"): verb,
    // object, operation or text.
    std::vector<std::vector<std::string>> commands;
};

struct RunPathPoint {
    float t = 0;  // seconds from the green lamp
    float x = 0, y = 0, z = 0;
    float qx = 0, qy = 0, qz = 0, qw = 1;
};

struct RunFile {
    static constexpr int kFormat = 1;
    static constexpr size_t kMaxBytes = 64u << 20;
    static constexpr size_t kMaxFrames = 2'000'000;
    static constexpr size_t kMaxEventsPerFrame = 4096;

    std::string build;  // the build that recorded it
    int scene = 1;
    Random::State random;
    double realTime = 0;
    long long frameCount = 0, physicsSteps = 0;
    float timeScale = 1;
    Date date;  // the device date the ride saw
    std::vector<std::string> held;
    float tilt = 0;
    int screenW = 1280, screenH = 720;
    std::vector<Store::Entry> store;
    std::vector<RunFrame> frames;
    // The ride's result, for lists and the ghost.
    int worldCode = 0;
    float finishTime = -1;
    std::vector<RunPathPoint> path;
};

// The build's own identity (the commit it was built from).
const char* buildId();

// `withPath` off leaves the ghost's path out: a run sent to be checked, and
// the kept best run (its path lies beside it, as the ghost reads it).
std::string writeRunText(const RunFile& run, bool withPath = true);
bool writeRunFile(const std::string& path, const RunFile& run, std::string& error, bool withPath = true);
// Reads and checks; false with a one-line reason.
bool readRunText(const std::string& text, RunFile& out, std::string& error);
bool readRunFile(const std::string& path, RunFile& out, std::string& error);

}  // namespace fd
