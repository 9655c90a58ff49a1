// The scene dump of a full drag race ride: the HUD, the track, the player's
// moped and the opponent's, a few seconds after the start with the engine
// revving (every object, its UI pieces and sound sources, and the moped's
// figures, written as text).
//   build-bench/bench_scene_dump
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "app/scene_dump.hpp"
#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "race_player.hpp"
#include "state/save_keys.hpp"

namespace {

struct RaceScene {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    RaceScene() {
        fdbench::setUpRacePlayer(*store, rt);
        fd::keys::partInUse(3).set(*store, 2);  // nitro, for its gauge and sound
        // The ride figures come from the garage's computation.
        rt.loadScene(0);
        rt.frame(1.0f / 60);
        rt.loadScene(1);
        fd::Controls& c = rt.controls();
        c.press("clutch");
        c.press("throttle");
        for (int f = 0; f < 60 * 10; ++f) rt.frame(1.0f / 60);
    }
};

}  // namespace

static void DumpDragRaceRideScene(benchmark::State& state) {
    RaceScene race;
    std::ostringstream out;
    size_t bytes = 0;
    for (auto _ : state) {
        out.str(std::string());
        fd::dumpScene(race.rt, out);
        bytes = out.tellp();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["objects"] = static_cast<double>(race.rt.scene()->objectCount());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(DumpDragRaceRideScene)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
