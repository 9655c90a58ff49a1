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
    float value = 0;   // tilt
    int line = 0;
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;  // in time order (stable for equal times)
};

// The longest script file the game reads.
constexpr size_t kScriptMax = 1024 * 1024;

// Returns false with `error` = "FILE:LINE: what was expected" on a bad line;
// the bad text is quoted as a short excerpt.
bool parseScript(std::string_view text, const std::string& file, Script& out, std::string& error);
// Reads the script file (a folder, an unreadable file or one over kScriptMax
// is refused with a message naming the path) and parses it.
bool loadScript(const std::string& path, Script& out, std::string& error);

}  // namespace fd
