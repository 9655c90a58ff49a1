/*
 * Plays a RunFile back through the ordinary frame loop by standing in for the runtime's frontend.
 * The recorded state goes in first, then the scene is loaded, and each frame gets its early input
 * and commands before rt.frame polls for the rest. The real window, if there is one, still draws
 * and sets the pace.
 */
#include "app/replay.hpp"

#include <chrono>
#include <thread>

#include "app/run_file.hpp"
#include "app/runner.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "platform/input.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"

namespace fd {
namespace {

void apply(Runtime& rt, const InputEvent& e) {
    Controls& c = rt.controls();
    Scene* s = rt.scene();
    switch (e.kind) {
        case InputEvent::Kind::Press: c.press(e.control); break;
        case InputEvent::Kind::Release: c.release(e.control); break;
        case InputEvent::Kind::Tilt: c.setTilt(e.value); break;
        case InputEvent::Kind::Back: c.pressBack(); break;
        case InputEvent::Kind::PointerDown: routePointerDown(s, c, e.pointer, e.x, e.y); break;
        case InputEvent::Kind::PointerMove: routePointerMove(s, c, e.pointer, e.x, e.y); break;
        case InputEvent::Kind::PointerUp: routePointerUp(s, c, e.pointer, e.x, e.y); break;
        case InputEvent::Kind::CancelPointers: c.cancelPointers(); break;
        case InputEvent::Kind::Wheel: c.scrollWheel(e.value); break;
        case InputEvent::Kind::Focus: c.setWindowFocused(e.value != 0); break;
    }
}

// The frontend of a replay: the recorded window input as the frame polls,
// the real window (if any) for drawing.
class ReplayFrontend : public Frontend {
public:
    // `window` may be null, for a replay without a window, and is not owned.
    explicit ReplayFrontend(Frontend* window) : window_(window) {}
    const RunFrame* frame = nullptr;
    // Does not pass the poll on to the window, which keeps live input out. `frame` is set just
    // around rt.frame, so a poll at another time applies nothing.
    void pollInput(Runtime& rt) override {
        if (frame)
            for (const InputEvent& e : frame->events) apply(rt, e);
    }
    void render(Scene& s) override {
        if (window_) window_->render(s);
    }
    bool screenshot(const std::string& path, std::string& error) override {
        if (window_) return window_->screenshot(path, error);
        return Frontend::screenshot(path, error);
    }
    bool windowed() const override { return window_ && window_->windowed(); }

private:
    Frontend* window_;
};

}  // namespace

// Clears nothing, so a key the store already held would survive beside the run's own; hence the
// empty store.
void restoreRunStore(Store& store, const RunFile& run) {
    Store::Batch batch(store);
    for (const Store::Entry& e : run.store) {
        switch (e.type) {
            case Store::Type::Int: store.setInt(e.key, e.i); break;
            case Store::Type::Float: store.setFloat(e.key, e.f); break;
            case Store::Type::String: store.setString(e.key, e.s); break;
        }
    }
}

// The generator, clocks, date and controls are set before loadScene, so that building the scene
// already sees the recorded values.
long replayRun(Runtime& rt, const RunFile& run) {
    Frontend* window = rt.frontend();
    ReplayFrontend frontend(window);
    rt.setFrontend(&frontend);
    rt.random().restoreState(run.random);
    Time& t = rt.time();
    t.realTime = run.realTime;
    t.frameCount = run.frameCount;
    t.physicsSteps = run.physicsSteps;
    t.timeScale = run.timeScale;
    rt.setDate(run.date);
    Controls& c = rt.controls();
    c.restoreHeld(run.held);
    c.setTilt(run.tilt);
    c.setScreenSize(run.screenW, run.screenH);
    if (!rt.loadScene(run.scene)) {
        logLine("replay: the run's scene " + std::to_string(run.scene) + " is not in this build");
        // ReplayFrontend is a local, so both ways out must put the old frontend back or the
        // runtime would keep a dangling pointer.
        rt.setFrontend(window);
        return 0;
    }
    long frames = 0;
    auto due = std::chrono::steady_clock::now();
    for (const RunFrame& f : run.frames) {
        if (rt.quitting()) break;
        // Asks for the scene anew each frame, so one that replaced the last gets the recorded size
        // too.
        if (Scene* s = rt.scene()) uiSetWindowSize(*s, run.screenW, run.screenH);
        rt.setInputPhase(true);
        for (const InputEvent& e : f.before) apply(rt, e);
        for (const auto& cmd : f.commands) {
            std::string why;
            // Missing words are passed as empty strings, but cmd[0] must exist. A command that
            // fails is logged and the replay goes on.
            if (!Runner::applyToObject(rt, cmd[0], cmd.size() > 1 ? cmd[1] : "", cmd.size() > 2 ? cmd[2] : "", why))
                logLine("replay: frame " + std::to_string(frames) + ": " + why);
        }
        rt.setInputPhase(false);
        frontend.frame = &f;
        rt.frame(f.dt);
        frontend.frame = nullptr;
        ++frames;
        if (window) {
            // Adds to the last deadline, not to the present time, so delays do not pile up: with
            // frames of 0.02 s, a first one that takes 0.025 s still leaves the second due at 0.04
            // s.
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(f.dt));
            std::this_thread::sleep_until(due);
        }
    }
    rt.setFrontend(window);
    return frames;
}

}  // namespace fd
