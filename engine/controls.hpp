// The virtual controls of the ride: throttle, brake, clutch, up, down,
// nitro, camera and reset, the tilt in -1..1 and the back key. The window's
// input and the headless script both feed them; the ride's control
// components read them.
#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fd {

class Controls {
public:
    static const std::vector<std::string>& names();
    static bool isControl(std::string_view name);

    void press(std::string_view control);
    void release(std::string_view control);
    bool held(std::string_view control) const;
    bool pressedThisFrame(std::string_view control) const;
    bool releasedThisFrame(std::string_view control) const;

    // -1 (full left) .. 1 (full right); clamped.
    void setTilt(float t);
    float tilt() const { return tilt_; }

    void pressBack() { ++backPresses_; }
    // Back presses of this frame.
    int backPresses() const { return backPresses_; }

    // Clears the per-frame edges; called by the runtime at the end of a frame.
    void endFrame();

private:
    std::set<std::string, std::less<>> held_, pressed_, released_;
    float tilt_ = 0;
    int backPresses_ = 0;
};

}  // namespace fd
