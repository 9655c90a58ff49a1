// Device input for the ride: keys, gamepad buttons, the gamepad's stick and
// the device's accelerometer turned into the virtual controls (throttle,
// brake, clutch, up, down, nitro, camera, reset), the tilt and the back key.
//
// Keys are named as the window library names them ("Up", "W", "Space",
// "Escape"); gamepad buttons as "Pad " + the button's name ("Pad a",
// "Pad back", "Pad righttrigger"). Names compare without regard to case.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fd {

class Controls;
class Scene;

// An action is a control name, "left" / "right" (steering by keys, which
// becomes the tilt) or "back".
struct InputBinding {
    std::string key;
    std::string action;
};
const std::vector<InputBinding>& defaultBindings();

// One line per action, "Throttle: Up arrow, W, pad RT", in the order the
// bindings first name them, each key named as players know it; for the
// help panel.
std::vector<std::string> bindingHelpLines(const std::vector<InputBinding>& bindings = defaultBindings());

class InputMapper {
public:
    explicit InputMapper(std::vector<InputBinding> bindings = defaultBindings());

    // A control stays held while any key bound to it is down. Repeated
    // downs of a held key are ignored.
    void keyDown(std::string_view key, Controls& c);
    void keyUp(std::string_view key, Controls& c);
    // Lets go of everything (the window lost focus).
    void releaseAll(Controls& c);

    // The gamepad's stick, -1..1; a small dead zone reads as 0.
    void setStickTilt(float t);
    // The accelerometer's sideways reading in g (1 = lying on its side).
    // Once a reading has come, it steers instead of keys and stick.
    void setSensorTilt(float g);

    // Once a frame: steering keys move the tilt towards full lock at
    // kKeyTiltRate per second and back to the middle at kReturnRate, and
    // the result goes to the controls.
    void update(float dt, Controls& c);
    float tilt() const { return tilt_; }

    static constexpr float kKeyTiltRate = 4.0f;
    static constexpr float kReturnRate = 6.0f;
    static constexpr float kStickDeadZone = 0.12f;

private:
    const std::string* actionOf(std::string_view key) const;
    int heldFor(const std::string& action) const;

    std::vector<InputBinding> bindings_;
    std::map<std::string, std::string> down_;  // lower-case key -> action
    float tilt_ = 0;
    float stick_ = 0;
    float sensor_ = 0;
    bool hasSensor_ = false;
};

// A pointer event (window pixels, origin top-left; `pointer` 0 for the
// mouse, 1 and up for fingers) goes to the scene's UI first, exactly as a
// click or a slider drag always has, then to the controls' pointers, which
// remember whether the UI took the press. The window and the runner's
// scripts both send their pointers through these.
void routePointerDown(Scene* scene, Controls& c, int pointer, float x, float y);
void routePointerMove(Scene* scene, Controls& c, int pointer, float x, float y);
void routePointerUp(Scene* scene, Controls& c, int pointer, float x, float y);

}  // namespace fd
