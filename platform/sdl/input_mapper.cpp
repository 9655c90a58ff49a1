/*
 * Turns named keys, pad buttons, a stick and a tilt sensor into the game's controls. A press is
 * looked up in the binding table and remembered with its action; the release works from that
 * memory, so an action held by two keys ends when the last of them goes up. Steering takes another
 * path: the tilt setters store the latest reading, and update then picks sensor, keys or stick, in
 * that order, and moves one shared tilt. update belongs after the frame's key and tilt events.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/controls.hpp"
#include "platform/input.hpp"

namespace fd {
namespace {

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// Moves v towards target by at most step and stops on it: 0.9 with a step of 0.25 towards 1 gives
// 1. The step must not be negative, or v would move away.
float approach(float v, float target, float step) {
    if (v < target) return std::min(v + step, target);
    return std::max(v - step, target);
}

}  // namespace

// Order counts here: the help lines list actions by first appearance, and a key bound twice takes
// its first entry. Key names follow SDL's, with "Pad " before a gamepad's.
const std::vector<InputBinding>& defaultBindings() {
    static const std::vector<InputBinding> b{
        {"Up", "throttle"},       {"W", "throttle"},          {"Pad righttrigger", "throttle"}, {"Pad a", "throttle"},
        {"Down", "brake"},        {"S", "brake"},             {"Pad lefttrigger", "brake"},     {"Pad b", "brake"},
        {"Space", "clutch"},      {"Pad x", "clutch"},
        {"E", "up"},              {"Page Up", "up"},          {"Pad rightshoulder", "up"},
        {"Q", "down"},            {"Page Down", "down"},      {"Pad leftshoulder", "down"},
        {"N", "nitro"},           {"Left Shift", "nitro"},    {"Pad y", "nitro"},
        {"C", "camera"},          {"Pad rightstick", "camera"},
        {"R", "reset"},           {"Pad leftstick", "reset"},
        {"Left", "left"},         {"A", "left"},              {"Pad dpleft", "left"},
        {"Right", "right"},       {"D", "right"},             {"Pad dpright", "right"},
        {"Escape", "back"},       {"AC Back", "back"},        {"Pad back", "back"},
    };
    return b;
}

namespace {
// A key or button as players know it: the arrow keys, the gamepad's face
// buttons, bumpers, triggers and stick presses, the phone's back key.
std::string displayName(const std::string& key) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"up", "Up arrow"},           {"down", "Down arrow"},          {"left", "Left arrow"},
        {"right", "Right arrow"},     {"ac back", "phone Back"},       {"pad a", "pad A"},
        {"pad b", "pad B"},           {"pad x", "pad X"},              {"pad y", "pad Y"},
        {"pad righttrigger", "pad RT"}, {"pad lefttrigger", "pad LT"}, {"pad rightshoulder", "pad RB"},
        {"pad leftshoulder", "pad LB"}, {"pad rightstick", "pad right stick press"},
        {"pad leftstick", "pad left stick press"}, {"pad dpleft", "pad D-pad left"},
        {"pad dpright", "pad D-pad right"}, {"pad dpup", "pad D-pad up"}, {"pad dpdown", "pad D-pad down"},
        {"pad back", "pad Back"},     {"pad start", "pad Start"},
    };
    const std::string k = lower(key);
    for (const auto& [raw, shown] : kNames)
        if (k == raw) return shown;
    // A key without an entry is shown as the binding spells it, so "W" stays "W".
    return key;
}
}  // namespace

std::vector<std::string> bindingHelpLines(const std::vector<InputBinding>& bindings) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const InputBinding& b : bindings) {
        // Keys of one action join one line even when their bindings are not neighbours; the first
        // three throttle keys give "Throttle: Up arrow, W, pad RT".
        auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == b.action; });
        if (it == lines.end()) {
            lines.push_back({b.action, displayName(b.key)});
        } else {
            it->second += ", " + displayName(b.key);
        }
    }
    std::vector<std::string> out;
    for (auto& [action, keys] : lines) {
        std::string name = action == "left" ? "steer left" : action == "right" ? "steer right" : action;
        name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
        out.push_back(name + ": " + keys);
    }
    return out;
}

InputMapper::InputMapper(std::vector<InputBinding> bindings) : bindings_(std::move(bindings)) {}

// Null for an unbound key; otherwise the pointer leads into bindings_, so copy the action to keep
// it.
const std::string* InputMapper::actionOf(std::string_view key) const {
    std::string k = lower(key);
    for (const InputBinding& b : bindings_)
        if (lower(b.key) == k) return &b.action;
    return nullptr;
}

int InputMapper::heldFor(const std::string& action) const {
    return int(std::count_if(down_.begin(), down_.end(), [&](const auto& d) { return d.second == action; }));
}

void InputMapper::keyDown(std::string_view key, Controls& c) {
    const std::string* action = actionOf(key);
    if (!action) return;
    // The action is stored with the key, so keyUp needs no second lookup.
    if (!down_.emplace(lower(key), *action).second) return;  // key repeat
    if (*action == "back") {
        c.pressBack();
    } else if (Controls::isControl(*action)) {
        c.press(*action);
    }
}

void InputMapper::keyUp(std::string_view key, Controls& c) {
    auto it = down_.find(lower(key));
    if (it == down_.end()) return;
    // Copied because the erase destroys the stored string. The key must be gone before heldFor
    // counts: with Up and W down, letting W go still counts 1 for throttle and releases nothing.
    std::string action = it->second;
    down_.erase(it);
    if (Controls::isControl(action) && heldFor(action) == 0) c.release(action);
}

// Forgetting the keys makes their later key-up events do nothing. The stick and sensor readings
// stay.
void InputMapper::releaseAll(Controls& c) {
    for (const auto& [key, action] : down_)
        if (Controls::isControl(action)) c.release(action);
    down_.clear();
}

void InputMapper::setStickTilt(float t) {
    if (!std::isfinite(t)) return;
    // Outside the dead zone the reading is clamped but not rescaled, so it starts at the zone's
    // edge rather than at 0.
    stick_ = std::fabs(t) < kStickDeadZone ? 0.0f : std::clamp(t, -1.0f, 1.0f);
}

void InputMapper::setSensorTilt(float g) {
    if (!std::isfinite(g)) return;
    sensor_ = std::clamp(g, -1.0f, 1.0f);
    // From the first reading on, update steers by the sensor and ignores steering keys and stick.
    hasSensor_ = true;
}

void InputMapper::update(float dt, Controls& c) {
    dt = std::max(dt, 0.0f);
    // With no sensor, no steering key or stick and the tilt back in the
    // middle, nothing here steers: a tilt set otherwise (a script's) stays.
    bool steering = hasSensor_ || tilt_ != 0 || stick_ != 0;
    if (hasSensor_) {
        tilt_ = sensor_;
    } else {
        // Left and right held together cancel to 0, which lets the stick steer.
        float target = float((heldFor("right") > 0) - (heldFor("left") > 0));
        steering = steering || target != 0;
        if (target == 0 && stick_ != 0) {
            tilt_ = stick_;
        } else {
            // With the tilt at 0.5 and left held, the target is -1 and the return rate applies
            // until the tilt has crossed the middle. From exactly 0 the key rate applies in both
            // directions, which is why tilt_ is tested again below.
            bool returning = target == 0 || (target > 0) != (tilt_ > 0);
            tilt_ = approach(tilt_, target, (returning && tilt_ != 0 ? kReturnRate : kKeyTiltRate) * dt);
        }
    }
    if (steering) c.setTilt(tilt_);
}

}  // namespace fd
