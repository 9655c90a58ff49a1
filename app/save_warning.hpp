// A failed save is never silent: when the store reports a write it could
// not keep, a one-line warning goes over the scene (on its canvas, above
// everything else) and stays for the rest of the run, and the run ends with
// its own exit code (see main.cpp).
#pragma once

namespace fd {

class Runtime;

class SaveWarning {
public:
    explicit SaveWarning(Runtime& rt);
    // After each frame: shows the warning once a save has failed, again on
    // each new scene.
    void afterFrame();

    static constexpr const char* kObjectName = "savewarning";
    static constexpr const char* kText = "Your progress could not be saved: is the disk full?";

private:
    Runtime& rt_;
};

}  // namespace fd
