// The dyno chart of the upgrades view: one dyno run of a moped (every gear
// from idle to the top of the rev band), and the garage's frame that brings
// the chart up (two runs, the compared tune and the tune now, and the
// plot's lines) and the frame after a tune step. Headless: the cost of the
// chart's work, without drawing. See docs/performance.md.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/dyno_chart.hpp"
#include "content/game_content.hpp"
#include "content/parts_menu.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/dyno.hpp"

namespace {

void BM_DynoRun(benchmark::State& state) {
    fd::DynoMoped m;
    m.gears = {-10, 9, 6.5f, 5, 4, 3.2f, 2.6f};  // the most gears a moped has
    for (auto _ : state) benchmark::DoNotOptimize(fd::runDyno(m).mostPull);
}
BENCHMARK(BM_DynoRun)->Unit(benchmark::kMicrosecond);

struct Garage {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    Garage() {
        fd::registerGameContent(rt);
        rt.loadScene(0);
        for (int i = 0; i < 30; ++i) rt.frame(1.0f / 60);
        fd::openUpgradesView(*rt.scene());
        rt.frame(1.0f / 60);
    }
    void click(const char* name) {
        if (fd::Object* o = rt.scene()->find(name))
            if (auto* b = o->get<fd::UiButton>()) b->onClick();
    }
};

// The frame the "Dyno" button's press is answered in.
void BM_DynoChartComesUp(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Garage>();
        g->click("dynobutton");
        state.ResumeTiming();
        g->rt.frame(1.0f / 60);
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DynoChartComesUp)->Unit(benchmark::kMillisecond)->Iterations(10);

// The frame after a tune step: the tune now is run again and redrawn.
void BM_DynoChartFollowsATuneStep(benchmark::State& state) {
    Garage g;
    g.click("dynobutton");
    g.rt.frame(1.0f / 60);
    int k = 0;
    for (auto _ : state) {
        g.click(++k % 2 ? "tuneplus1" : "tuneminus1");
        g.rt.frame(1.0f / 60);
    }
}
BENCHMARK(BM_DynoChartFollowsATuneStep)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
