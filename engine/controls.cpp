#include "engine/controls.hpp"

#include <algorithm>

namespace fd {

const std::vector<std::string>& Controls::names() {
    static const std::vector<std::string> n{"throttle", "brake", "clutch", "up", "down", "nitro", "camera", "reset"};
    return n;
}

bool Controls::isControl(std::string_view name) {
    const auto& n = names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

void Controls::press(std::string_view control) {
    if (held_.count(control)) return;
    held_.emplace(control);
    pressed_.emplace(control);
}

void Controls::release(std::string_view control) {
    auto it = held_.find(control);
    if (it == held_.end()) return;
    held_.erase(it);
    released_.emplace(control);
}

bool Controls::held(std::string_view control) const { return held_.count(control) != 0; }
bool Controls::pressedThisFrame(std::string_view control) const { return pressed_.count(control) != 0; }
bool Controls::releasedThisFrame(std::string_view control) const { return released_.count(control) != 0; }

void Controls::setTilt(float t) {
    if (!(t == t)) return;  // NaN
    tilt_ = std::clamp(t, -1.0f, 1.0f);
}

void Controls::endFrame() {
    pressed_.clear();
    released_.clear();
    backPresses_ = 0;
}

}  // namespace fd
