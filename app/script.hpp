// Runner scripts: plain text, one command per line, "<seconds> <verb> <args>".
// Blank lines and lines starting with '#' are skipped. Object names with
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
#include <istream>
#include <string>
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

// Returns false with `error` = "FILE:LINE: what was expected" on a bad line.
bool parseScript(std::istream& in, const std::string& file, Script& out, std::string& error);
bool loadScript(const std::string& path, Script& out, std::string& error);

}  // namespace fd
