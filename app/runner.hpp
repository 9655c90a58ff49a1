// Drives the main loop for the game and the headless runner: applies the
// script's commands on the runner's clock (1/60 s per frame whatever the
// time scale) and writes the dumps. Frames take the real time only in a
// window without a script.
#pragma once
#include <iosfwd>
#include <string>

#include "app/options.hpp"
#include "app/script.hpp"

namespace fd {

class Runtime;
class RunRecorder;

class Runner {
public:
    Runner(Runtime& rt, const Options& opts, Script script);
    // Runs until the end (--seconds, the end of the script, quitting, or for
    // a headless run without either, no frame at all). Returns the number of
    // script commands that failed.
    int run();

    // JSON of the whole store: key -> {"type": ..., "value": ...}.
    static void dumpStore(const Runtime& rt, std::ostream& out);
    // JSON of every UI text by object name (the first object of a name in
    // hierarchy order wins, as lookups by name do).
    static void dumpTexts(const Runtime& rt, std::ostream& out);

    static constexpr double kFrameTime = 1.0 / 60.0;

    // Records the rides of the run (optional).
    void setRecorder(RunRecorder* r) { recorder_ = r; }
    // A script command on an object: "click", "send" or "type"; false with
    // the reason when nothing took it.
    static bool applyToObject(Runtime& rt, const std::string& verb, const std::string& object, const std::string& arg,
                              std::string& why);

private:
    bool apply(const ScriptCommand& c);
    void warn(const ScriptCommand& c, const std::string& what);
    std::string shotPath(const std::string& file) const;

    Runtime& rt_;
    Options opts_;
    Script script_;
    int failures_ = 0;
    RunRecorder* recorder_ = nullptr;
};

}  // namespace fd
