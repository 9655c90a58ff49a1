// The virtual controls of the ride: throttle, brake, clutch, up, down,
// nitro, camera and reset, the tilt in -1..1 and the back key; and the
// pointers (the held mouse button and each finger on the screen) with the
// mouse wheel, for components that turn or zoom a view. The window's input
// and the headless script both feed them; components read them each frame.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace fd {

enum class PointerPhase { Began, Moved, Stationary, Ended };

// A pointer that is down: the mouse while its left button is held (id 0)
// or a finger (ids 1 and up). Positions are window pixels, origin top-left.
struct Pointer {
    int id = 0;
    Vec2 position;
    Vec2 start;  // where it went down
    Vec2 delta;  // its movement during this frame
    // Began: went down this frame (and may have moved since); Moved: moved
    // this frame; Stationary: down and still; Ended: came up this frame (it
    // is gone the next frame).
    PointerPhase phase = PointerPhase::Began;
    // It went down on a UI element that took it (a button, a slider, a
    // panel): the UI owns it, so it does not turn or zoom views.
    bool overUi = false;
};

// One change of the controls as it came in, for a recorder: a control
// pressed or let go, the tilt, the back key, a pointer, the wheel, the focus.
struct InputEvent {
    enum class Kind : unsigned char {
        Press, Release, Tilt, Back, PointerDown, PointerMove, PointerUp, CancelPointers, Wheel, Focus
    };
    Kind kind = Kind::Press;
    std::string control;  // Press, Release
    int pointer = 0;
    float x = 0, y = 0;   // pointers: window pixels
    float value = 0;      // Tilt, Wheel; Focus: 1 focused
};

// A few control names in name order (a ride holds two or three at once):
// quicker to ask than a tree of them.
class ControlNames {
public:
    bool contains(std::string_view name) const {
        for (const std::string& n : names_)
            if (n.size() == name.size() && n == name) return true;
        return false;
    }
    // False when it was there already.
    bool insert(std::string_view name);
    // False when it was not there.
    bool erase(std::string_view name);
    void clear() { names_.clear(); }
    void assign(const std::vector<std::string>& names);
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
};

class Controls {
public:
    // Hears every change that comes in from outside (the window, a script),
    // none that the UI makes in answer to a pointer it has already heard.
    void setObserver(std::function<void(const InputEvent&)> f) { observer_ = std::move(f); }
    // While above 0 the observer hears nothing (the pointer routing holds it
    // up while the UI answers a pointer).
    int quiet = 0;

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

    void pressBack() {
        notify({InputEvent::Kind::Back, {}, 0, 0, 0, 0});
        ++backPresses_;
    }
    // Back presses of this frame.
    int backPresses() const { return backPresses_; }

    // Pointer events, in window pixels. A move or an up of a pointer that
    // is not down is ignored; a second down of one that is down moves it.
    void pointerDown(int id, Vec2 at, bool overUi);
    void pointerMove(int id, Vec2 at);
    void pointerUp(int id, Vec2 at);
    // Lets go of every pointer (the window lost focus).
    void cancelPointers();
    // The pointers down during this frame, in the order they went down.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* pointer(int id) const;
    // The pointers that went down off the UI (those a view may use).
    std::vector<const Pointer*> freePointers() const;

    // Wheel notches turned this frame: positive away from the player.
    void scrollWheel(float notches);
    float wheel() const { return wheel_; }

    // The window size pointer positions refer to (1280 x 720 headless).
    void setScreenSize(int w, int h);
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }

    // Whether the game is in the foreground: the window has the focus (the
    // headless runner's script may send it to the background and back).
    void setWindowFocused(bool on) {
        if (on != focused_) notify({InputEvent::Kind::Focus, {}, 0, 0, 0, on ? 1.0f : 0.0f});
        focused_ = on;
    }
    bool windowFocused() const { return focused_; }

    // Clears the per-frame edges; called by the runtime at the end of a frame.
    void endFrame();

    // The controls held now, and held again without a press edge (a replay
    // starts from where the recording did).
    std::vector<std::string> heldControls() const { return held_.names(); }
    void restoreHeld(const std::vector<std::string>& held) { held_.assign(held); }

private:
    void notify(const InputEvent& e) const {
        if (observer_ && quiet == 0) observer_(e);
    }
    void movePointer(int id, Vec2 at);
    std::function<void(const InputEvent&)> observer_;
    ControlNames held_, pressed_, released_;
    float tilt_ = 0;
    int backPresses_ = 0;
    bool focused_ = true;
    std::vector<Pointer> pointers_;
    float wheel_ = 0;
    int screenW_ = 1280, screenH_ = 720;
};

}  // namespace fd
