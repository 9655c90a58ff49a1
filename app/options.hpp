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

// A calendar day given on the command line (--date YYYY-MM-DD).
struct DayOption {
    int year = 2000, month = 1, day = 1;
    int weekday = 6;  // 0 = Sunday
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
    std::string telemetryPath;  // the rides' telemetry as CSV, written as each ride ends
    std::string recordPath;     // each ride's run file, written as the ride ends
    std::string replayPath;     // a run file to replay instead of playing
    std::string checkRunPath;   // a run file to check and print the verdict of
    // --presentation: a headless run does the work of the window and the
    // sound anyway (meshes, particles, the clips' samples), which changes
    // no rule, text, save or dump; for checking just that.
    bool presentation = false;
    // --date: the device date the game sees (midnight of that day); without
    // it the clock of the machine decides.
    std::optional<DayOption> date;
    // --backend http://HOST:PORT: the online backend to use; empty: the game
    // starts its own in the same process when the online parts first need it.
    std::string backendAddress;
    // --rooms HOST:PORT: the rooms server of the online race; empty: the
    // game starts one of its own on the loopback when the race is entered.
    std::string roomsAddress;
    // --pace F: F game seconds to a second of the wall clock (0: as fast as
    // the frames go), so that copies of the game meeting in a room keep time.
    double pace = 0;
};

// Parses "YYYY-MM-DD" (a real calendar day of the years 1970..9999).
bool parseDay(const std::string& text, DayOption& out);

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
