// The runtime: one main loop, the registered scenes and templates, time,
// random numbers, the device date, the virtual controls and the save store.
//
// Loop order of one frame (Runtime::frame), which the game's rules rely on:
//   1. input events (the frontend's poll and the script's due commands),
//      then the answers of outside services (MainQueue)
//   2. created callbacks of objects built since the last frame, then the
//      start callbacks of components that have not started yet
//   3. every due physics step (0.02 s of scaled time each; none when the
//      time scale is 0): the components' physics-step callbacks, then the
//      simulation of each scene system, then the contact and trigger
//      callbacks, then removals
//   4. frame updates of every live component, then the systems' frame work
//   5. due timed sequences (scaled time), then removals
//   6. rendering
//   7. a scene load requested during the frame: the old scene's objects are
//      removed and the new scene is built
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/asset_cache.hpp"
#include "engine/controls.hpp"
#include "engine/main_queue.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"

namespace fd {

class Store;

struct Time {
    static constexpr float kPhysicsStep = 0.02f;
    float deltaTime = 1.0f / 60.0f;  // unscaled frame time of the current frame
    float timeScale = 1.0f;
    double realTime = 0;              // unscaled seconds since the program started
    double physicsAccumulator = 0;
    long long frameCount = 0;
    long long physicsSteps = 0;
    float scaledDelta() const { return deltaTime * timeScale; }
};

struct Date {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 6;  // 0 = Sunday
};

// What draws frames and gathers device input: the window, or nothing at all
// in the headless runner.
class Frontend {
public:
    virtual ~Frontend() = default;
    virtual void pollInput(Runtime&) {}
    virtual void render(Scene&) {}
    virtual bool screenshot(const std::string& /*path*/, std::string& error) {
        error = "screenshots need a window";
        return false;
    }
    virtual bool windowed() const { return false; }
    // The whole screen as it is now: RGB pixels, rows from the top. Without
    // a window there is no screen, and it says so in `error`.
    virtual bool readScreen(Scene& /*scene*/, int& /*width*/, int& /*height*/, std::vector<uint8_t>& /*rgb*/,
                            std::string& error) {
        error = "no window, so there is no screen to capture";
        return false;
    }
};

class Runtime {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using TemplateBuilder = std::function<Object&(Scene&)>;

    Runtime(Store& store, uint64_t seed);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Store& store() const { return *store_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Controls& controls() { return controls_; }
    // Meshes and other read-only things shared between scene loads.
    AssetCache& assets() { return assets_; }
    // Answers of outside services, run on the main loop (main_queue.hpp).
    MainQueue& mainQueue() { return mainQueue_; }

    // Services that outlive the scenes (the online backend, the analytics
    // queue, the ads), one per type. A component asks with
    // `runtime().service<Backend>()`; nullptr when the run has none. A
    // plain pointer stays its owner's (the app, a test; nullptr takes it
    // away); a shared one the runtime keeps as long as it lives.
    template <class T>
    void setService(T* service) {
        if (service) services_[std::type_index(typeid(T))] = std::shared_ptr<void>(service, [](void*) {});
        else services_.erase(std::type_index(typeid(T)));
    }
    template <class T>
    T& setService(std::shared_ptr<T> s) {
        T& kept = *s;
        services_[std::type_index(typeid(T))] = std::move(s);
        return kept;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Presentation: the work done only for what a player sees and hears
    // (render meshes, particles, skid marks, the samples of the sound clips).
    // The headless runner switches it off: every rule, text, store write and
    // dumped state (objects, transforms, UI, which clip each sound plays, for
    // how long) stays the same, and the window and sound output get nothing
    // to show. Switch it before the first load; what a scene built with it
    // on keeps is not taken back.
    void setPresentation(bool on) {
        presenting_ = on;
        assets_.setPresenting(on);
    }
    bool presenting() const { return presenting_; }

    // Scenes by build index and by name.
    void registerScene(int index, std::string name, SceneBuilder build);
    bool hasScene(int index) const;
    bool hasScene(std::string_view name) const;
    // Requests a load at the end of the current frame (returns false for an
    // unknown scene). Outside a frame it loads at once.
    bool loadScene(int index);
    bool loadScene(std::string_view name);
    Scene* scene() const { return scene_.get(); }
    int sceneLoads() const { return sceneLoads_; }
    // Called with the scene's index when a load has taken the old scene
    // away and is about to build the new one (a run recorder snapshots
    // what the new scene will start from).
    void setLoadObserver(std::function<void(int index)> f) { loadObserver_ = std::move(f); }
    // Input handled between frames (the runner's script) counts as part of
    // the next frame: a load it asks for waits for that frame's end, so the
    // scene of the control that asked stays alive meanwhile.
    void setInputPhase(bool on) { inputPhase_ = on; }
    bool inputPhase() const { return inputPhase_; }

    // Templates (prefabs) by name.
    void registerTemplate(std::string name, TemplateBuilder build);
    bool hasTemplate(std::string_view name) const;
    const TemplateBuilder* findTemplate(std::string_view name) const;
    std::vector<std::string> templateNames() const;

    // One iteration of the main loop with the given unscaled frame time.
    void frame(float dt);

    void setFrontend(Frontend* f) { frontend_ = f; }
    Frontend* frontend() const { return frontend_; }

    // The device date; tests and the runner may pin it.
    Date date() const;
    void setDate(const Date& d) { fixedDate_ = d; hasFixedDate_ = true; }

    void quit() { quitting_ = true; }
    bool quitting() const { return quitting_; }

    // Opens an address in the user's browser: xdg-open with the address as
    // its one argument, never through a shell. Disabled in the headless
    // runner, which only logs the address.
    void openUrl(const std::string& url);
    void setBrowserEnabled(bool on) { browserEnabled_ = on; }

    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

private:
    struct SceneEntry {
        int index;
        std::string name;
        SceneBuilder build;
    };
    const SceneEntry* entry(int index) const;
    const SceneEntry* entry(std::string_view name) const;
    void doLoad(const SceneEntry& e);

    Store* store_;
    Time time_;
    Random random_;
    Controls controls_;
    AssetCache assets_;
    MainQueue mainQueue_;
    std::vector<SceneEntry> scenes_;
    // Before the scene, so that the scene's components still find them
    // while the scene goes.
    std::map<std::type_index, std::shared_ptr<void>> services_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::unique_ptr<Scene> scene_;
    const SceneEntry* pendingLoad_ = nullptr;
    bool inFrame_ = false;
    bool inputPhase_ = false;
    int sceneLoads_ = 0;
    Frontend* frontend_ = nullptr;
    Date fixedDate_{};
    bool hasFixedDate_ = false;
    bool quitting_ = false;
    bool browserEnabled_ = true;
    bool presenting_ = true;
    std::vector<std::string> openedUrls_;
    std::function<void(int)> loadObserver_;
};

// Launches `program` with `args` as its argument vector (no shell) and does
// not wait for it. Returns false when it could not be started.
bool spawnDetached(const std::string& program, const std::vector<std::string>& args);

}  // namespace fd
