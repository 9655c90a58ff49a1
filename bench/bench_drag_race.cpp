// Complete drag races, headless: a quarter-mile challenge from the scene
// load through the countdown, the launch, both finishes and the result to
// the restart that loads the next race. The first race of the process (cold:
// clips made and meshes built on first use) and a warm race are reported
// apart; then 2,000 races back to back in one process report the heap in
// use after each load (growth between early and late races would be a leak)
// and the resident peak of the process. The races run without presentation,
// as the headless runner runs them (/presentation:0), and the warm race also
// with it (/presentation:1) for the ratio in one run.
//   build-bench/bench_drag_race
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "race_player.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"

namespace {

// The resident peak of the process so far.
long residentPeakKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Heap in use: allocated blocks, small and mapped ones alike.
double heapInUseKb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1024.0;
}

struct Race {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    // Headless, as the runner runs it: without the presentation work unless
    // `presenting` (meshes, particles, the clips' samples).
    explicit Race(bool presenting = false) {
        rt.setPresentation(presenting);
        fdbench::setUpRacePlayer(*store, rt);
    }
    // One race of world code w with a clean launch, then the restart; the
    // next scene load ends it. Returns the frames it took; `loaded` is
    // called right after the race's scene load.
    template <class AfterLoad>
    int run(int w, AfterLoad&& loaded) {
        fd::keys::worldCode.set(*store, w);
        for (int n = 0; n < fd::kPartSlots; ++n) fd::keys::partCondition(n).set(*store, 100);
        rt.loadScene(1);
        loaded();
        fd::Controls& c = rt.controls();
        const int loads = rt.sceneLoads();
        int f = 0;
        for (; f < 60 * 90 && rt.sceneLoads() == loads; ++f) {
            fdbench::rideRaceFrame(c, f);
            if (f == 60 * 45) {
                // Pressed like a button: the load it asks for waits for the frame.
                rt.setInputPhase(true);
                if (fd::Object* r = rt.scene()->find("restartmenu")) r->sendMessage("restartnew");
                rt.setInputPhase(false);
            }
            rt.frame(1.0f / 60);
        }
        c.release("throttle");
        return f;
    }
    int run(int w) {
        return run(w, [] {});
    }
    // The ride figures come from the garage's computation.
    void garage() {
        rt.loadScene(0);
        rt.frame(1.0f / 60);
    }
};

bool raced = false;  // a race has run in this process

}  // namespace

// The first race of the process: every clip is made and every mesh built on
// first use. Only a figure when it runs first.
static void FirstQuarterMileRaceOfTheProcess(benchmark::State& state) {
    if (raced) {
        state.SkipWithError("not the first race of the process (run this benchmark first and once)");
        for (auto _ : state) {
        }
        return;
    }
    Race race(state.range(0) != 0);
    int frames = 0;
    for (auto _ : state) {
        race.garage();
        frames = race.run(60);
    }
    raced = true;
    state.counters["frames"] = frames;
}
BENCHMARK(FirstQuarterMileRaceOfTheProcess)->Arg(0)->ArgName("presentation")->Unit(benchmark::kMillisecond)->Iterations(1);

// A warm race: eight races (every track the challenge draws, every clip)
// have run before the timing starts.
static void warmRaces(benchmark::State& state, bool presenting) {
    Race race(presenting);
    race.garage();
    for (int i = 0; i < 8; ++i) race.run(60);
    raced = true;
    int frames = 0;
    for (auto _ : state) frames = race.run(60);
    state.counters["frames"] = frames;
}
static void WarmQuarterMileRace(benchmark::State& state) { warmRaces(state, state.range(0) != 0); }
BENCHMARK(WarmQuarterMileRace)->Arg(0)->Arg(1)->ArgName("presentation")->Unit(benchmark::kMillisecond)->MinTime(2);

// The same warm race a fixed number of times, without presentation: the
// same twenty races in every run, so that instruction counts of two builds
// (valgrind --tool=callgrind, `Runtime::frame` over the races) compare
// exactly.
static void TwelveWarmQuarterMileRaces(benchmark::State& state) { warmRaces(state, false); }
BENCHMARK(TwelveWarmQuarterMileRaces)->Unit(benchmark::kMillisecond)->Iterations(12);

// Heap in use right after each race's load. The early races make clips and
// build meshes that stay cached by design, and the figure moves with the
// track drawn (about 6.3 to 9.4 MB), so the lowest and highest readings
// over races 11 to 510 are set against those over the last 500: a leak
// shows as growth between them.
static void ManyRacesHeapInUse(benchmark::State& state) {
    const int races = static_cast<int>(state.range(0));
    constexpr int kWindow = 500;
    for (auto _ : state) {
        Race race(true);  // with the meshes and clips that loads keep cached
        race.garage();
        double first = 0;
        double earlyLow = 1e18, earlyHigh = 0, lateLow = 1e18, lateHigh = 0;
        for (int i = 0; i < races; ++i) {
            race.run(60, [&] {
                const double kb = heapInUseKb();
                if (i == 0) first = kb;
                if (i >= 10 && i < 10 + kWindow) {
                    earlyLow = std::min(earlyLow, kb);
                    earlyHigh = std::max(earlyHigh, kb);
                }
                if (i >= races - kWindow) {
                    lateLow = std::min(lateLow, kb);
                    lateHigh = std::max(lateHigh, kb);
                }
            });
        }
        raced = true;
        state.counters["heap_first_load_kb"] = first;
        state.counters["heap_early_low_kb"] = earlyLow;
        state.counters["heap_early_high_kb"] = earlyHigh;
        state.counters["heap_late_low_kb"] = lateLow;
        state.counters["heap_late_high_kb"] = lateHigh;
        state.counters["heap_growth_low_kb"] = lateLow - earlyLow;
        state.counters["heap_growth_high_kb"] = lateHigh - earlyHigh;
        state.counters["rss_peak_kb"] = static_cast<double>(residentPeakKb());
    }
}
BENCHMARK(ManyRacesHeapInUse)->Arg(2000)->ArgName("races")->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
