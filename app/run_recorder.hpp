// Records every ride of a run of the game as a RunFile: the start is taken
// when the ride scene is about to be built, then every frame's length and
// input, and the moped's path from the green lamp. At the ride's end the run
// goes to --record FILE, and a drag race that set a new best time of its
// distance is kept beside the save store as that distance's best run (the
// ghost of a later race rides it).
#pragma once
#include <string>

#include "app/run_file.hpp"

namespace fd {

class Runtime;
struct ScriptCommand;

class RunRecorder {
public:
    RunRecorder(Runtime& rt, std::string recordPath);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // A frame begins (before the script's input for it).
    void beforeFrame();
    // A script command that acts on an object, as the runner applies it.
    void command(const ScriptCommand& c);
    void afterFrame(float dt);
    // The run is over: a ride still going ends here.
    void finish();

    // The best run of the world code's distance, beside the save store.
    static std::string bestRunFile(const std::string& storePath, int worldCode);

private:
    void begin(int sceneIndex);
    void end();

    Runtime& rt_;
    std::string recordPath_;
    bool recording_ = false;
    bool frameOpen_ = false;  // this frame began with the ride already built
    RunFrame pending_;
    RunFile run_;
    float recordAtStart_ = 0;  // the distance's best time when the ride began
    int finished_ = 0;
};

}  // namespace fd
