// Cost of making the game's clips (done once, on first use of each) and of
// advancing the sources every frame.
#include <benchmark/benchmark.h>

#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/audio/clips.hpp"
#include "platform/store.hpp"

namespace {

void makeFamily(benchmark::State& state, const std::vector<fd::audio::Recipe>& family) {
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const auto& r : family) {
            fd::audio::Samples s = r.make();
            samples += s.size();
            benchmark::DoNotOptimize(s.data());
        }
    }
    state.counters["seconds_of_audio"] = static_cast<double>(samples) / fd::audio::kRate;
}

void BM_MakeEngineClips(benchmark::State& s) { makeFamily(s, fd::audio::engineRecipes()); }
void BM_MakeEffectClips(benchmark::State& s) { makeFamily(s, fd::audio::effectRecipes()); }
void BM_MakeMusicClips(benchmark::State& s) { makeFamily(s, fd::audio::musicRecipes()); }
BENCHMARK(BM_MakeEngineClips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeEffectClips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeMusicClips)->Unit(benchmark::kMillisecond);

// A ride's worth of sources: three engine loops, turbo, sound bank with
// one-shots, music; one frame of updates.
void BM_FrameWithRideSources(benchmark::State& state) {
    fd::initAudio(false);
    auto store = fd::Store::memory();
    fd::Runtime rt(*store, 1);
    rt.registerScene(0, "ride", [](fd::Scene& s) {
        for (const char* clip : {"engine_idle", "engine_low", "engine_high", "turbo", "musa1", "suttaa"}) {
            auto& src = s.create(clip).add<fd::AudioSource>(clip, true);
            src.playOnStart = true;
        }
        s.create("sound1").add<fd::AudioSource>("idlesound");
    });
    rt.loadScene(0);
    rt.frame(1 / 60.f);
    auto* bank = rt.scene()->find("sound1")->get<fd::AudioSource>();
    int n = 0;
    for (auto _ : state) {
        if (++n % 30 == 0) bank->playOneShot("buttonpush");
        rt.frame(1 / 60.f);
    }
}
BENCHMARK(BM_FrameWithRideSources);

}  // namespace

BENCHMARK_MAIN();
