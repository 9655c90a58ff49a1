/*
 * Drives the game frame by frame and owns the current scene together with the registered scene and
 * template builders. frame() takes input and posted work first, then advances the scene's clock,
 * physics and updates, and renders last. A scene load asked for meanwhile is only noted in
 * pendingLoad_ and carried out by doLoad() once the frame is over. The local date and starting
 * outside programs are handled here as well.
 */
#include "engine/runtime.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/log.hpp"

extern char** environ;

namespace fd {

namespace {
// A scene change keeps some freed heap for the next scene and hands the
// rest back to the system, so that memory freed by a big scene does not
// stay with the process for good.
void releaseFreeMemory() {
#if defined(__GLIBC__)
    constexpr size_t kKeep = size_t(4) << 20;
    // Up to 4 MiB of free heap stays with the process: with 3 MiB free nothing is trimmed, with 5
    // MiB it is.
    if (mallinfo2().fordblks > kKeep) malloc_trim(0);
#endif
}
}  // namespace

Runtime::Runtime(Store& store, uint64_t seed) : store_(&store), random_(seed) {}

// The scene goes first, while the runtime's other members still exist for callbacks that reach
// them through runtime().
Runtime::~Runtime() { scene_.reset(); }

void Runtime::registerScene(int index, std::string name, SceneBuilder build) {
    // Registering a known index again replaces its name and builder in place.
    for (auto& e : scenes_) {
        if (e.index == index) {
            e.name = std::move(name);
            e.build = std::move(build);
            return;
        }
    }
    scenes_.push_back({index, std::move(name), std::move(build)});
}

const Runtime::SceneEntry* Runtime::entry(int index) const {
    for (const auto& e : scenes_)
        if (e.index == index) return &e;
    return nullptr;
}

// Names are not checked for duplicates at registration; the earliest entry with the name wins.
const Runtime::SceneEntry* Runtime::entry(std::string_view name) const {
    for (const auto& e : scenes_)
        if (e.name == name) return &e;
    return nullptr;
}

bool Runtime::hasScene(int index) const { return entry(index) != nullptr; }
bool Runtime::hasScene(std::string_view name) const { return entry(name) != nullptr; }

bool Runtime::loadScene(int index) {
    const SceneEntry* e = entry(index);
    if (!e) return false;
    // frame() still holds a reference to the current scene, so replacing it now would leave that
    // dangling. Of several requests in one frame the last wins, and true means accepted, not yet
    // loaded.
    if (inFrame_ || inputPhase_)
        pendingLoad_ = e;
    else
        doLoad(*e);
    return true;
}

bool Runtime::loadScene(std::string_view name) {
    const SceneEntry* e = entry(name);
    if (!e) return false;
    if (inFrame_ || inputPhase_)
        pendingLoad_ = e;
    else
        doLoad(*e);
    return true;
}

void Runtime::doLoad(const SceneEntry& e) {
    // The old scene's objects go first, with their callbacks, then the new
    // scene is built from its builder.
    scene_.reset();
    assets_.beginLoad();
    // Time left over from the old scene must not count towards the new scene's first physics step.
    time_.physicsAccumulator = 0;
    // The observer runs between the scenes: the old one is gone and the new one does not exist
    // yet.
    if (loadObserver_) loadObserver_(e.index);
    scene_ = std::make_unique<Scene>(*this, e.index, e.name);
    ++sceneLoads_;
    SceneBuilder build = e.build;  // the builder may register scenes
    scene_->build(build);
    releaseFreeMemory();
}

void Runtime::registerTemplate(std::string name, TemplateBuilder build) { templates_[std::move(name)] = std::move(build); }

bool Runtime::hasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

const Runtime::TemplateBuilder* Runtime::findTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

std::vector<std::string> Runtime::templateNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : templates_) out.push_back(k);
    return out;
}

void Runtime::frame(float dt) {
    inFrame_ = true;
    time_.deltaTime = dt;
    time_.realTime += dt;
    ++time_.frameCount;
    if (frontend_) frontend_->pollInput(*this);
    mainQueue_.deliver();
    // What the game does with the controls from here on is not input.
    ++controls_.quiet;
    if (scene_) {
        Scene& s = *scene_;
        const float scaled = time_.scaledDelta();
        // The clock and the physics run on scaled time, while frameUpdate() below gets the
        // unscaled dt.
        s.advanceClock(scaled);
        s.awakeAll();
        s.startPending();
        time_.physicsAccumulator += scaled;
        // Runs as many fixed steps as the time covers and carries the rest over: if a step were
        // 0.02 s, 0.05 s would give two steps and leave 0.01. The small tolerance lets a sum that
        // rounding left just short of a step still count.
        while (time_.physicsAccumulator + 1e-9 >= Time::kPhysicsStep) {
            time_.physicsAccumulator -= Time::kPhysicsStep;
            ++time_.physicsSteps;
            s.physicsStep(Time::kPhysicsStep);
        }
        s.frameUpdate(dt);
        s.runDueSequences();
        s.flushRemovals();
        if (frontend_) frontend_->render(s);
    }
    --controls_.quiet;
    controls_.endFrame();
    inFrame_ = false;
    // The load comes after the render, so the old scene finishes its frame and the new one is
    // first updated in the next.
    if (pendingLoad_) {
        const SceneEntry* e = pendingLoad_;
        pendingLoad_ = nullptr;
        doLoad(*e);
    }
}

Date Runtime::date() const {
    if (hasFixedDate_) return fixedDate_;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    Date d;
    // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024; the weekday
    // stays as it is, with 0 for Sunday.
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    return d;
}

// Returns true once the second fork has succeeded. A program that cannot be executed ends the
// grandchild with 127, which is not seen here.
bool spawnDetached(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow from program and args, which outlive the calls; execvp needs the closing
    // null.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Double fork so that the child is never left as a zombie.
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            // A session of its own detaches the program from the game's terminal.
            setsid();
            int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, STDIN_FILENO);
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
            }
            execvp(program.c_str(), argv.data());
            // _exit skips the exit handlers and the stdio buffers copied from the parent, which
            // exit() would run and flush a second time.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // Waits only for the middle process, which exits right after forking, so the game does not
    // wait for the program itself.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Runtime::openUrl(const std::string& url) {
    // Recorded even when the browser is switched off.
    openedUrls_.push_back(url);
    if (!browserEnabled_) {
        logLine("browser: would open " + url);
        return;
    }
    // The address is passed as one argument without a shell, so characters such as & in it are not
    // interpreted by one.
    if (!spawnDetached("xdg-open", {url})) logLine("browser: could not start xdg-open for " + url);
}

}  // namespace fd
