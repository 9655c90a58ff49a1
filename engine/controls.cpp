/*
 * Turns raw input into state that components can read during a frame. Each change is first
 * reported to the observer, then applied, so the observer still sees the state from before it.
 * Controls and pointers keep both a lasting state and edges for the current frame, and endFrame
 * clears the edges, so it must run after everything has read them. Pointers stay listed for the
 * frame in which they end.
 */
#include "engine/controls.hpp"

#include <algorithm>
#include <cmath>

namespace fd {

const std::vector<std::string>& Controls::names() {
    static const std::vector<std::string> n{"throttle", "brake", "clutch", "up", "down", "nitro", "camera", "reset"};
    return n;
}

bool Controls::isControl(std::string_view name) {
    const auto& n = names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

bool ControlNames::insert(std::string_view name) {
    // The binary search needs names_ sorted; inserting at the found place keeps it so.
    auto at = std::lower_bound(names_.begin(), names_.end(), name);
    if (at != names_.end() && *at == name) return false;
    names_.insert(at, std::string(name));
    return true;
}

bool ControlNames::erase(std::string_view name) {
    auto at = std::lower_bound(names_.begin(), names_.end(), name);
    if (at == names_.end() || *at != name) return false;
    names_.erase(at);
    return true;
}

void ControlNames::assign(const std::vector<std::string>& names) {
    names_ = names;
    // unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort(names_.begin(), names_.end());
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

void Controls::press(std::string_view control) {
    // A repeated press of a held control makes neither an event nor a new edge.
    if (held_.contains(control)) return;
    notify({InputEvent::Kind::Press, std::string(control), 0, 0, 0, 0});
    held_.insert(control);
    // The edge outlives a release in the same frame: after a quick tap held is false, yet
    // pressedThisFrame and releasedThisFrame are both true.
    pressed_.insert(control);
}

void Controls::release(std::string_view control) {
    if (!held_.contains(control)) return;
    notify({InputEvent::Kind::Release, std::string(control), 0, 0, 0, 0});
    held_.erase(control);
    released_.insert(control);
}

bool Controls::held(std::string_view control) const { return held_.contains(control); }
bool Controls::pressedThisFrame(std::string_view control) const { return pressed_.contains(control); }
bool Controls::releasedThisFrame(std::string_view control) const { return released_.contains(control); }

void Controls::setTilt(float t) {
    // clamp would not stop a NaN, as comparisons with it are false.
    if (!(t == t)) return;  // NaN
    const float clamped = std::clamp(t, -1.0f, 1.0f);
    // The clamped values are compared: 1.7 followed by 1.4 is 1 both times and is reported once.
    if (clamped != tilt_) notify({InputEvent::Kind::Tilt, {}, 0, 0, 0, clamped});
    tilt_ = clamped;
}

namespace {
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

const Pointer* Controls::pointer(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

std::vector<const Pointer*> Controls::freePointers() const {
    std::vector<const Pointer*> out;
    for (const Pointer& p : pointers_)
        if (!p.overUi) out.push_back(&p);
    return out;
}

void Controls::pointerDown(int id, Vec2 at, bool overUi) {
    if (!finite(at)) return;
    notify({InputEvent::Kind::PointerDown, {}, id, at.x, at.y, 0});
    Pointer fresh;
    fresh.id = id;
    fresh.position = fresh.start = at;
    fresh.overUi = overUi;
    for (Pointer& p : pointers_) {
        if (p.id != id) continue;
        // Down again while down moves it; up and down within one frame is
        // a new press.
        if (p.phase != PointerPhase::Ended) movePointer(id, at);
        else p = fresh;
        return;
    }
    pointers_.push_back(fresh);
}

void Controls::pointerMove(int id, Vec2 at) {
    if (!finite(at)) return;
    notify({InputEvent::Kind::PointerMove, {}, id, at.x, at.y, 0});
    movePointer(id, at);
}

void Controls::movePointer(int id, Vec2 at) {
    for (Pointer& p : pointers_) {
        if (p.id != id || p.phase == PointerPhase::Ended) continue;
        if (at.x == p.position.x && at.y == p.position.y) return;
        // Several moves in a frame add up: x from 10 to 14 to 11 gives a delta of 4 - 3 = 1.
        p.delta = {p.delta.x + at.x - p.position.x, p.delta.y + at.y - p.position.y};
        p.position = at;
        // A pointer that began this frame stays Began, so its press is not lost to a move.
        if (p.phase == PointerPhase::Stationary) p.phase = PointerPhase::Moved;
        return;
    }
}

void Controls::pointerUp(int id, Vec2 at) {
    if (finite(at)) notify({InputEvent::Kind::PointerUp, {}, id, at.x, at.y, 0});
    for (Pointer& p : pointers_) {
        if (p.id != id || p.phase == PointerPhase::Ended) continue;
        // The last movement must be applied before the phase changes, because movePointer skips
        // ended pointers. An up at a place that is not finite still ends the pointer where it was.
        if (finite(at)) movePointer(id, at);
        p.phase = PointerPhase::Ended;
        return;
    }
}

void Controls::cancelPointers() {
    notify({InputEvent::Kind::CancelPointers, {}, 0, 0, 0, 0});
    for (Pointer& p : pointers_) p.phase = PointerPhase::Ended;
}

void Controls::scrollWheel(float notches) {
    if (!std::isfinite(notches)) return;
    notify({InputEvent::Kind::Wheel, {}, 0, 0, 0, notches});
    wheel_ += notches;
}

void Controls::setScreenSize(int w, int h) {
    screenW_ = std::max(1, w);
    screenH_ = std::max(1, h);
}

void Controls::endFrame() {
    pressed_.clear();
    released_.clear();
    backPresses_ = 0;
    wheel_ = 0;
    // Ended pointers go first; the loop below would otherwise make them Stationary and keep them
    // down.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [](const Pointer& p) { return p.phase == PointerPhase::Ended; }),
                    pointers_.end());
    for (Pointer& p : pointers_) {
        p.phase = PointerPhase::Stationary;
        p.delta = {};
    }
}

}  // namespace fd
