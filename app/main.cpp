// The game executable: the window, or the headless runner with --headless.
#include <malloc.h>

#include <ctime>
#include <iostream>
#include <memory>

#include "app/kept_best_runs.hpp"
#include "app/options.hpp"
#include "app/run_check.hpp"
#include "app/replay.hpp"
#include "app/run_file.hpp"
#include "app/run_recorder.hpp"
#include "app/rooms_setup.hpp"
#include "app/runner.hpp"
#include "app/scene_dump.hpp"
#include "app/script.hpp"
#include "content/game_content.hpp"
#include "content/game_data.hpp"
#include "content/text_file.hpp"
#include "engine/runtime.hpp"
#include "ride/telemetry.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/window_module.hpp"

namespace {

// The scene the game opens with.
constexpr const char* kStartScene = "garage";

int usageError(const std::string& what) {
    std::cerr << "moped: " << what << "\n" << fd::usageText();
    return 2;
}

bool loadStartScene(fd::Runtime& rt, const fd::Options& o, std::string& error) {
    if (!o.scene) return rt.loadScene(kStartScene);
    const std::string& k = *o.scene;
    bool numeric = !k.empty() && k.find_first_not_of("0123456789") == std::string::npos && k.size() < 9;
    if (numeric ? rt.loadScene(std::stoi(k)) : rt.loadScene(k)) return true;
    error = "--scene: no scene " + fd::quotedExcerpt(k) + " (scenes 0 garage, 1 ride, 2 online lobby, 3 online race)";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Memory the game frees stays with it for the next allocation: the large
    // blocks of a load (a data file's text, a mesh being merged, the run's
    // frames) are not handed back to the system to be faulted in afresh page
    // by page at the next one. Blocks of half a megabyte and more (the
    // physics world's pools, made once) still get pages of their own, which
    // come zeroed.
    mallopt(M_MMAP_THRESHOLD, 512 << 10);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    fd::Options opts;
    std::string error;
    if (!fd::parseOptions(argc, argv, opts, error)) return usageError(error);
    if (opts.help) {
        std::cout << fd::usageText();
        return 0;
    }
    fd::Script script;
    if (!opts.scriptPath.empty() && !fd::loadScript(opts.scriptPath, script, error)) return usageError(error);
    // Every data file is checked before anything starts, so a broken one
    // stops here rather than at the first scene that needs it.
    if (!fd::loadGameData(error)) {
        std::cerr << "moped: " << error << "\n";
        return 2;
    }

    if (!opts.checkRunPath.empty()) return fd::checkRunCommand(opts.checkRunPath);

    // A replay runs on a store of its own, filled from the run: the
    // player's save is never touched.
    fd::RunFile run;
    const bool replaying = !opts.replayPath.empty();
    if (replaying && !fd::readRunFile(opts.replayPath, run, error)) {
        std::cerr << "moped: --replay: " << error << "\n";
        return 2;
    }
    std::string path = opts.storePath.empty() ? fd::Store::defaultPath() : opts.storePath;
    std::unique_ptr<fd::Store> store = replaying ? fd::Store::memory() : fd::Store::open(path, error);
    if (!store) {
        std::cerr << "moped: " << error << "\n";
        return opts.storePath.empty() ? 1 : 2;
    }
    if (replaying) fd::restoreRunStore(*store, run);
    for (const auto& p : opts.presets) {
        if (p.type == 'i') store->setInt(p.key, p.intValue);
        if (p.type == 'f') store->setFloat(p.key, p.floatValue);
        if (p.type == 's') store->setString(p.key, p.text);
    }

    std::unique_ptr<fd::Frontend> window;
    if (!opts.headless) {
        if (!fd::openWindowModule(error)) {
            std::cerr << "moped: the window cannot be opened without its module (" << error
                      << "); run with --headless to play without one\n";
            return 1;
        }
        window = fd::createWindowFrontend();
        if (!window) {
            std::cerr << "moped: no window could be opened (is there a display?); run with --headless to play "
                         "without one\n";
            return 1;
        }
    }
    fd::initAudio(!opts.headless);
    if (!opts.seedGiven && !opts.headless) opts.seed = static_cast<unsigned long long>(std::time(nullptr));

    int failures = 0;
    {
        // The runtime (and its scene's sound sources) goes before the output.
        fd::Runtime rt(*store, opts.seed);
        if (opts.headless) rt.setBrowserEnabled(false);
        if (opts.date) rt.setDate({opts.date->year, opts.date->month, opts.date->day, 0, 0, 0, opts.date->weekday});
        rt.setPresentation(fd::presents(opts));
        if (window) rt.setFrontend(window.get());
        if (!opts.telemetryPath.empty())
            rt.setService(std::make_shared<fd::TelemetryOutput>(fd::TelemetryOutput{opts.telemetryPath, 0}));
        fd::registerGameContent(rt);
        const auto rooms = fd::attachGameRooms(rt, opts.roomsAddress);
        fd::RunRecorder recorder(rt, opts.recordPath);
        rt.setService<fd::BestRunSource>(std::make_shared<fd::KeptBestRuns>(rt));
        if (replaying) {
            const long frames = fd::replayRun(rt, run);
            std::cerr << "moped: replayed " << frames << " of " << run.frames.size() << " frames\n";
        } else {
            if (!loadStartScene(rt, opts, error)) {
                fd::shutdownAudio();
                return usageError(error);
            }
            fd::Runner runner(rt, opts, script);
            runner.setRecorder(&recorder);
            failures = runner.run();
        }
        if (opts.headless && !opts.dumpStore && !opts.dumpTexts && !opts.dumpScene && opts.scriptPath.empty())
            std::cerr << "moped: ran " << rt.time().frameCount << " frames of scene \"" << rt.scene()->name()
                      << "\" headless\n";
        if (opts.dumpStore) fd::Runner::dumpStore(rt, std::cout);
        if (opts.dumpTexts) fd::Runner::dumpTexts(rt, std::cout);
        if (opts.dumpScene) fd::dumpScene(rt, std::cout);
    }
    window.reset();
    fd::shutdownAudio();
    if (store->failedWrites() > 0) {
        std::cerr << "moped: " << store->failedWrites() << " save(s) failed; the last changes were not kept\n";
        return 3;
    }
    if (failures > 0) {
        std::cerr << "moped: " << failures << " script command(s) failed\n";
        return 1;
    }
    return 0;
}
