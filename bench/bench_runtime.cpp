// One physics step and one frame of a scene of 2,000 objects, each with one
// trivial component.
//   build-bench/bench_runtime
#include <benchmark/benchmark.h>

#include "engine/runtime.hpp"
#include "platform/store.hpp"

namespace {
// Each callback does one small write to the object's own fields, so the timings are mostly the
// cost of reaching 2,000 components.
class Spinner : public fd::Component {
public:
    void onUpdate(float dt) override { angle += dt; }
    void onPhysicsStep() override { ++steps; }
    float angle = 0;
    int steps = 0;
};

struct World {
    // Declared before rt, which is built from a reference to it: the store is constructed first
    // and destroyed last.
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    World() {
        rt.registerScene(0, "bench", [](fd::Scene& s) {
            // 40 groups, each with itself and 49 children, give 40 * 50 = 2,000 objects, every one
            // with a Spinner.
            for (int i = 0; i < 40; ++i) {
                fd::Object& group = s.create("group" + std::to_string(i));
                group.add<Spinner>();
                for (int j = 0; j < 49; ++j) s.create("o", &group).add<Spinner>();
            }
        });
        rt.loadScene(0);
        rt.frame(0.0f);
    }
};
}  // namespace

static void FrameWithOnePhysicsStep2000Objects(benchmark::State& state) {
    World w;
    for (auto _ : state) w.rt.frame(0.02f);
    state.counters["objects"] = static_cast<double>(w.rt.scene()->objectCount());
}
BENCHMARK(FrameWithOnePhysicsStep2000Objects)->Unit(benchmark::kMicrosecond);

static void PhysicsStepOnly2000Objects(benchmark::State& state) {
    World w;
    // Calls the scene directly, so the work of rt.frame stays out of the figure.
    for (auto _ : state) w.rt.scene()->physicsStep(0.02f);
}
BENCHMARK(PhysicsStepOnly2000Objects)->Unit(benchmark::kMicrosecond);

static void FrameWithoutPhysics2000Objects(benchmark::State& state) {
    World w;
    // With scaled time standing still no physics step comes due, though each frame is still given
    // 1/60 s.
    w.rt.time().timeScale = 0;
    for (auto _ : state) w.rt.frame(1.0f / 60.0f);
}
BENCHMARK(FrameWithoutPhysics2000Objects)->Unit(benchmark::kMicrosecond);

static void FindByNameLastOf2000(benchmark::State& state) {
    World w;
    // Every other object is called "o" or "group" plus a number, so only this one matches.
    w.rt.scene()->roots().back()->children().back()->setName("needle");
    for (auto _ : state) benchmark::DoNotOptimize(w.rt.scene()->find("needle"));
}
BENCHMARK(FindByNameLastOf2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
