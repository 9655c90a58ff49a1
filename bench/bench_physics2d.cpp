// Cost of the 2D world's physics step (with the transform sync on both
// sides and contact delivery), and of the navigation mesh: building it from
// a town-sized ground and driving agents over it each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "platform/navigation.hpp"
#include "platform/physics2d.hpp"
#include "platform/store.hpp"

namespace {

// A pile of boxes and balls dropped on a floor: once they have landed,
// every step carries many resting contacts.
void BM_Physics2DStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto store = fd::Store::memory();
    fd::Runtime rt(*store, 1);
    rt.registerScene(0, "t", [n](fd::Scene& s) {
        fd::Object& floor = s.create("floor");
        floor.setPosition({0, -0.5f, 0});
        floor.add<fd::BoxCollider2D>(fd::Vec2{200, 1});
        for (int i = 0; i < n; ++i) {
            fd::Object& o = s.create("p" + std::to_string(i));
            o.setPosition({static_cast<float>(i % 40) * 1.1f - 22, 0.6f + static_cast<float>(i / 40) * 1.1f, 0});
            o.add<fd::RigidBody2D>();
            if (i % 2)
                o.add<fd::BoxCollider2D>(fd::Vec2{1, 1});
            else
                o.add<fd::CircleCollider2D>(0.5f);
        }
    });
    rt.loadScene(0);
    for (int i = 0; i < 200; ++i) rt.frame(0.02f);  // let them land
    for (auto _ : state) rt.frame(0.02f);
    state.counters["bodies"] = n;
}
BENCHMARK(BM_Physics2DStep)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// A 400 by 400 town: a ground plate, a grid of 100 houses to drive round.
void town(fd::Scene& s) {
    s.create("ground").add<fd::NavSurface>().addBox({0, -0.5f, 0}, {400, 1, 400});
    for (int i = 0; i < 100; ++i) {
        fd::Object& h = s.create("house" + std::to_string(i));
        h.setPosition({static_cast<float>(i % 10) * 36 - 162, 2, static_cast<float>(i / 10) * 36 - 162});
        h.setEuler({0, static_cast<float>(i * 17 % 90), 0});
        h.add<fd::NavSurface>(false).addBox({0, 0, 0}, {14, 4, 10});
    }
}

void BM_NavMeshBuildTown(benchmark::State& state) {
    auto store = fd::Store::memory();
    fd::Runtime rt(*store, 1);
    rt.registerScene(0, "t", town);
    rt.loadScene(0);
    auto& nav = rt.scene()->system<fd::NavMeshSystem>();
    fd::NavMeshSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 10.0f;
    nav.setSettings(settings);
    for (auto _ : state) benchmark::DoNotOptimize(nav.build());
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavMeshBuildTown)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

// One way planned from corner to corner of the town, round the houses.
void BM_NavPathAcrossTown(benchmark::State& state) {
    auto store = fd::Store::memory();
    fd::Runtime rt(*store, 1);
    rt.registerScene(0, "t", town);
    rt.loadScene(0);
    rt.frame(0.02f);
    auto& nav = rt.scene()->system<fd::NavMeshSystem>();
    std::vector<fd::Vec3> corners;
    for (auto _ : state) benchmark::DoNotOptimize(nav.findPath({-180, 0, -150}, {180, 0, 150}, corners));
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_NavPathAcrossTown)->Unit(benchmark::kMicrosecond);

// Agents chasing targets across the town, a new destination every frame as
// the police car sets it.
void BM_NavAgentsChasing(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto store = fd::Store::memory();
    fd::Runtime rt(*store, 1);
    rt.registerScene(0, "t", [n](fd::Scene& s) {
        town(s);
        for (int i = 0; i < n; ++i) {
            fd::Object& o = s.create("car" + std::to_string(i));
            o.setPosition({-180, 0, static_cast<float>(i) * 3 - 150});
            o.add<fd::NavAgent>().setSpeed(20);
        }
    });
    rt.loadScene(0);
    rt.frame(0.02f);
    auto agents = rt.scene()->findComponents<fd::NavAgent>();
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        // The chased target circles the town.
        const fd::Vec3 target{150 * std::cos(0.05f * t), 0, 150 * std::sin(0.05f * t)};
        for (fd::NavAgent* a : agents) a->setDestination(target);
        rt.frame(0.02f);
    }
    int driving = 0;
    for (fd::NavAgent* a : agents) driving += a->hasPath() ? 1 : 0;
    state.counters["agents"] = n;
    state.counters["driving"] = driving;
    state.counters["way_left"] = agents.front()->remainingDistance();
}
BENCHMARK(BM_NavAgentsChasing)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
