// One minute of free riding (3000 physics steps) of a moped on a straight
// road, throttle held and shifting up, with nothing else in the scene: the
// cost of BikeControl and its two wheel contacts per ride.
#include <benchmark/benchmark.h>

#include "tests/ride/bike_fixture.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace {

void BM_BikeControlMinuteRide(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fdtest::BikeScene s;
        fd::keys::worldCode.set(*s.store, fd::worlds::kHighway);
        s.shape.mass = 1500;
        fd::BikeControl& b = s.start();
        state.ResumeTiming();
        for (int i = 0; i < 3000; ++i) {
            b.setThrottle(1);
            if (b.state().speed > b.setting().LimitForwardSpeed - 6 && b.state().currentGear < 5) b.ShiftUp();
            s.steps(1);
        }
        benchmark::DoNotOptimize(b.state().speed);
    }
}
BENCHMARK(BM_BikeControlMinuteRide)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
