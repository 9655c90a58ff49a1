// The command line of the game and its headless runner.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fd {

struct PresetValue {
    std::string key;
    char type;  // 'i', 'f' or 's'
    int intValue = 0;
    float floatValue = 0;
    std::string text;
};

struct Options {
    bool headless = false;
    bool help = false;
    std::string storePath;  // empty: the default path
    unsigned long long seed = 1;
    bool seedGiven = false;
    std::optional<std::string> scene;  // index or name
    std::vector<PresetValue> presets;
    std::string scriptPath;
    std::optional<double> seconds;  // whole frames: see wholeFrameSeconds
    bool dumpStore = false;
    bool dumpTexts = false;
    bool dumpScene = false;
    std::string screenshotDir;
    // --presentation: a headless run does the work of the window and the
    // sound anyway (meshes, particles, the clips' samples), which changes
    // no rule, text, save or dump; for checking just that.
    bool presentation = false;
    // --rooms HOST:PORT: the rooms server of the online race; empty: the
    // game starts one of its own on the loopback when the race is entered.
    std::string roomsAddress;
    // --pace F: F game seconds to a second of the wall clock (0: as fast as
    // the frames go), so that copies of the game meeting in a room keep time.
    double pace = 0;
};

// Whether the run does the presentation work (Runtime::setPresentation): in
// a window, or headless with --presentation.
bool presents(const Options& o);

// Parses argv. Returns false with a one-line `error` on a bad command line.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
// Parses one --set value "KEY=i:5", "KEY=f:1.5" or "KEY=s:text".
bool parsePreset(const std::string& text, PresetValue& out, std::string& error);

const char* usageText();

// A run of --seconds S lasts whole frames of 1/60 s: S rounded up to the
// next whole frame (0.1 is 6 frames, 0.11 is 7, 0 is none). Returns that
// frame count's time.
double wholeFrameSeconds(double seconds);

}  // namespace fd
