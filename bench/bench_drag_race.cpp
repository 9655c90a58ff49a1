// Complete drag races, headless: a quarter-mile challenge from the scene
// load through the countdown, the launch, both finishes and the result to
// the restart that loads the next race; and 110 races back to back in one
// process, reporting the resident memory at the start and after 10, 60 and
// 110 races (growth over the last 50 would be a leak).
//   build-bench/bench_drag_race
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "race_player.hpp"

namespace {

long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct Race {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    Race() { fdbench::setUpRacePlayer(*store, rt); }
    // One race of world code w with a clean launch, then the restart; the
    // next scene load ends it. Returns the frames it took.
    int run(int w) {
        store->setInt("maa", w);
        for (int n = 0; n < 7; ++n) store->setInt("partcondition" + std::to_string(n), 100);
        rt.loadScene(1);
        fd::Controls& c = rt.controls();
        const int loads = rt.sceneLoads();
        int f = 0;
        for (; f < 60 * 90 && rt.sceneLoads() == loads; ++f) {
            if (f == 60) c.press("clutch");
            if (f == 540) c.press("throttle");
            if (f == 845) c.release("clutch");
            for (int up : {900, 990, 1110, 1290})
                if (f == up) c.press("up");
            for (int up : {901, 991, 1111, 1291})
                if (f == up) c.release("up");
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
};

}  // namespace

static void QuarterMileRaceToTheNextScene(benchmark::State& state) {
    Race race;
    // The ride figures come from the garage stand-in's computation.
    race.rt.loadScene(0);
    race.rt.frame(1.0f / 60);
    int frames = 0;
    for (auto _ : state) frames = race.run(60);
    state.counters["frames"] = frames;
}
BENCHMARK(QuarterMileRaceToTheNextScene)->Unit(benchmark::kMillisecond)->Iterations(5);

static void HundredRacesResidentMemory(benchmark::State& state) {
    for (auto _ : state) {
        Race race;
        race.rt.loadScene(0);
        race.rt.frame(1.0f / 60);
        // The first races draw tracks not seen yet and make music clips on
        // first play, which stay cached by design; a leak keeps growing over
        // the last fifty races too.
        const long start = residentKb();
        for (int i = 0; i < 10; ++i) race.run(60);
        const long before = residentKb();
        for (int i = 0; i < 50; ++i) race.run(60);
        const long middle = residentKb();
        for (int i = 0; i < 50; ++i) race.run(60);
        const long after = residentKb();
        state.counters["rss_start_kb"] = static_cast<double>(start);
        state.counters["rss_before_kb"] = static_cast<double>(before);
        state.counters["rss_middle_kb"] = static_cast<double>(middle);
        state.counters["rss_after_kb"] = static_cast<double>(after);
        state.counters["growth_kb"] = static_cast<double>(after - middle);  // over the last fifty
    }
}
BENCHMARK(HundredRacesResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
