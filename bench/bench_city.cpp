// The city ride, headless: one minute of game time with a rider holding
// the throttle and changing up, the police car, the traffic and the town's
// figures alive; the city's navigation mesh build on its own; and the town
// crowded: 50 traffic cars and 30 knocked pedestrians' rag-dolls at once.
//   build-bench/bench_city
#include <benchmark/benchmark.h>

#include "content/city_figures.hpp"
#include "content/city_vehicles.hpp"
#include "content/city_world.hpp"
#include "content/game_content.hpp"
#include "engine/runtime.hpp"
#include "modes/traffic_cars.hpp"
#include "platform/navigation.hpp"
#include "platform/store.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace {

struct CityRide {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    CityRide() {
        fd::keys::worldCode.set(*store, fd::worlds::kCity);
        fd::keys::mopedInUse.set(*store, 1);
        fd::keys::speedFigure.set(*store, 60);
        fd::keys::accelerationFigure.set(*store, 50);
        fd::keys::wheelieFigure.set(*store, 50);
        fd::keys::gripFigure.set(*store, 100);
        fd::keys::durabilityFigure.set(*store, 100);
        fd::registerGameContent(rt);
        rt.loadScene(1);
        rt.frame(1.0f / 60);
    }
    void frames(int n) {
        fd::Controls& c = rt.controls();
        c.press("throttle");
        for (int f = 0; f < n; ++f) {
            if (f % 300 == 150) c.press("up");
            if (f % 300 == 151) c.release("up");
            rt.frame(1.0f / 60);
        }
        c.release("throttle");
    }
};

}  // namespace

// One minute: 3600 frames of 1/60 s. Real-time factor = 60 s / the time.
static void CityRideOneMinute(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CityRide ride;
        state.ResumeTiming();
        ride.frames(3600);
    }
}
BENCHMARK(CityRideOneMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

static void CityNavMeshBuild(benchmark::State& state) {
    CityRide ride;
    auto& nav = ride.rt.scene()->system<fd::NavMeshSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.build());
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(CityNavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// The ride with 50 more traffic cars on the through streets and 30
// pedestrians knocked into rag-dolls at once, for the 200 steps they live.
static void CityCrowdedTenSeconds(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CityRide ride;
        fd::Scene& s = *ride.rt.scene();
        fd::Object* plan = s.find("streetplan");
        for (int i = 0; i < 50; ++i) {
            const float z = fd::city::kThroughZ[static_cast<size_t>(i % 2)] + (i % 4 < 2 ? -4.0f : 4.0f);
            fd::Object& car = fd::city::carModel(s, *plan, "car", {300.0f + 25.0f * static_cast<float>(i / 4), 0, z}, 0,
                                                 fd::city::Paint::Car0, true);
            if (i % 4 < 2) car.add<fd::AheadCar>();
            else car.add<fd::BehindCar>();
        }
        for (int i = 0; i < 30; ++i)
            s.instantiate(fd::city::kPedestrianRagdoll, {340.0f + 3.0f * static_cast<float>(i), -4.5f, 100.0f});
        ride.rt.frame(1.0f / 60);
        state.ResumeTiming();
        ride.frames(600);
    }
}
BENCHMARK(CityCrowdedTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
