// What the drag racer's tools cost: a warm quarter-mile race with and
// without the telemetry and time slip that ride along (their share of the
// race's CPU), and the replay of one recorded quarter-mile run from its file
// on a fresh runtime, which is the work of verifying a run.
//   build-bench/bench_run_files
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/replay.hpp"
#include "app/run_file.hpp"
#include "app/run_recorder.hpp"
#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "race_player.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"

namespace {

constexpr int kQuarterMile = 60;  // a challenge that races the quarter mile

struct Race {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    Race() {
        rt.setPresentation(false);
        fdbench::setUpRacePlayer(*store, rt);
        // The ride figures come from the garage's computation.
        rt.loadScene(0);
        rt.frame(1.0f / 60);
    }
    // One race from the load to the frame before its restart; `withTools`
    // off takes the telemetry and the time slip out right after the load.
    void run(bool withTools, fd::RunRecorder* recorder = nullptr) {
        fd::keys::worldCode.set(*store, kQuarterMile);
        for (int n = 0; n < fd::kPartSlots; ++n) fd::keys::partCondition(n).set(*store, 100);
        rt.loadScene(1);
        if (!withTools)
            for (const char* name : {"telemetry", "timeslip"})
                if (fd::Object* o = rt.scene()->find(name)) rt.scene()->remove(o);
        fd::Controls& c = rt.controls();
        for (int f = 0; f < 60 * 45; ++f) {
            if (recorder) recorder->beforeFrame();
            rt.setInputPhase(true);
            fdbench::rideRaceFrame(c, f);
            rt.setInputPhase(false);
            rt.frame(1.0f / 60);
            if (recorder) recorder->afterFrame(1.0f / 60);
        }
        c.release("throttle");
        c.release("clutch");
    }
};

}  // namespace

static void WarmQuarterMileRace(benchmark::State& state) {
    Race race;
    for (int i = 0; i < 8; ++i) race.run(true);  // every track the challenge draws
    for (auto _ : state) race.run(state.range(0) == 1);
}
BENCHMARK(WarmQuarterMileRace)->Arg(1)->Arg(0)->ArgName("telemetry")->Unit(benchmark::kMillisecond)->MinTime(2);

static void VerifyOneQuarterMileRun(benchmark::State& state) {
    // Record one run the way the game does, then replay it from its file.
    Race recorded;
    fd::RunRecorder recorder(recorded.rt, "/tmp/fd_bench_quarter.run");
    recorded.run(true, &recorder);
    recorded.rt.loadScene(0);
    fd::RunFile run;
    std::string error;
    if (!fd::readRunFile("/tmp/fd_bench_quarter.run", run, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        auto store = fd::Store::memory();
        fd::restoreRunStore(*store, run);
        fd::Runtime rt(*store, 1);
        rt.setPresentation(false);
        fd::registerGameContent(rt);
        benchmark::DoNotOptimize(fd::replayRun(rt, run));
    }
    state.counters["frames"] = static_cast<double>(run.frames.size());
}
BENCHMARK(VerifyOneQuarterMileRun)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
