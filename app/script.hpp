// Runner scripts: plain text, one command per line, "<seconds> <verb> <args>".
// Lines end in "\r\n", "\n" or "\r". Blank lines and lines starting with
// '#' are skipped. Object names with
// spaces are written in double quotes.
//   hold|release|tap <control>     throttle brake clutch up down nitro camera reset
//   tilt <-1..1>
//   click <object name>
//   send <object name> <operation>
//   type <object name> <text...>
//   key back
//   dump [scene]                   the store and the texts (and the scene)
//   shot <file.png>                (window mode)
//   drag <x0> <y0> <x1> <y1> <seconds>   a finger from one point to another
//   pinch <scale> [<seconds>]      two fingers about the middle, spread by scale
//   wheel <notches>                the mouse wheel (positive: away from the player)
// Points are screen pixels of a 1280 x 720 screen, origin top-left; a
// window of another size gets them scaled.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fd {

struct ScriptCommand {
    double time = 0;
    std::string verb;
    std::string arg1;  // control, object name, file, tilt value text
    std::string arg2;  // operation or typed text
    float value = 0;   // tilt, wheel notches
    int line = 0;
    // The steps of drag and pinch: one command a frame, arg1 "down", "move"
    // or "up" for finger `pointer` at (x, y) on the 1280 x 720 screen.
    int pointer = 0;
    float x = 0, y = 0;
};

// The screen size script points are given for.
constexpr float kScriptScreenWidth = 1280, kScriptScreenHeight = 720;
// The fingers scripts use: a drag's, and the pinch's two.
constexpr int kDragFinger = 1, kPinchFingers[2] = {2, 3};
// The pinch's fingers start this far apart (screen pixels, across).
constexpr float kPinchSpan = 200;
constexpr double kPinchSeconds = 0.25;

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;  // in time order (stable for equal times)
};

// The longest script file the game reads.
constexpr size_t kScriptMax = 1024 * 1024;

// A drag or a pinch becomes one command per frame of the runner (the
// fingers down at the command's time, a move each frame, up the frame after
// the last move), so a script's end covers the gesture.
// Returns false with `error` = "FILE:LINE: what was expected" on a bad line;
// the bad text is quoted as a short excerpt.
bool parseScript(std::string_view text, const std::string& file, Script& out, std::string& error);
// Reads the script file (a folder, an unreadable file or one over kScriptMax
// is refused with a message naming the path) and parses it.
bool loadScript(const std::string& path, Script& out, std::string& error);

}  // namespace fd
