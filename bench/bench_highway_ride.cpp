// The highway free ride, headless: one minute of game time (3600 frames of
// 1/60 s, 3000 physics steps) with a scripted rider who holds the throttle,
// changes up every few seconds and steers a little; and the ride scene's
// build with the moped's spawn.
//   build-bench/bench_highway_ride
#include <benchmark/benchmark.h>

#include "content/game_content.hpp"
#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace {

struct Ride {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    explicit Ride(int mopo) {
        fd::keys::worldCode.set(*store, fd::worlds::kHighway);
        fd::keys::mopedInUse.set(*store, mopo);
        fd::keys::speedFigure.set(*store, 60);
        fd::keys::accelerationFigure.set(*store, 50);
        fd::keys::wheelieFigure.set(*store, 50);
        fd::keys::gripFigure.set(*store, 100);
        fd::keys::durabilityFigure.set(*store, 100);
        fd::registerGameContent(rt);
        rt.loadScene(1);
        rt.frame(1.0f / 60);
    }
    void minute() {
        fd::Controls& c = rt.controls();
        c.press("throttle");
        for (int f = 0; f < 3600; ++f) {
            if (f % 300 == 150) c.press("up");
            if (f % 300 == 151) c.release("up");
            c.setTilt(f % 600 < 300 ? 0.05f : -0.05f);
            rt.frame(1.0f / 60);
        }
        c.release("throttle");
    }
};

}  // namespace

static void HighwayRideOneMinute(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Ride ride(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        ride.minute();
    }
}
BENCHMARK(HighwayRideOneMinute)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

static void RideSceneBuildAndSpawn(benchmark::State& state) {
    for (auto _ : state) Ride ride(20);
}
BENCHMARK(RideSceneBuildAndSpawn)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
