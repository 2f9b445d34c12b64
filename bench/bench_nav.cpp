// Navigation on a city block grid: building the mesh, and a hundred agents walking.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/log.h"
#include "platform/nav/navmesh.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/scene.h"

using namespace platform;

namespace {

// 400 x 400 m of ground with 20 x 20 = 400 buildings on 8 m streets.
struct City {
    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;

    City() {
        Log::setEcho(false);
        catalog.add("City", 0, [](Scene& scene) {
            auto& ground = scene.createObject("Ground");
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<BoxCollider>().size = {400, 1, 400};
            Random r(3);
            for (int i = 0; i < 20; ++i) {
                for (int j = 0; j < 20; ++j) {
                    auto& b = scene.createObject("Building");
                    const float h = r.range(6.0f, 30.0f);
                    b.transform().setPosition({-190.0f + 20.0f * i, h * 0.5f, -190.0f + 20.0f * j});
                    b.addComponent<BoxCollider>().size = {12, h, 12};
                }
            }
        });
        engine = std::make_unique<Engine>(catalog);
        engine->loadScene("City");
    }
    Scene& scene() { return *engine->activeScene(); }
    NavMesh& nav() { return NavMesh::of(*engine); }
};

// A street corner: the middle of a crossing of the grid.
glm::vec3 crossing(Random& r) {
    return {-200.0f + 20.0f * static_cast<float>(r.range(1, 20)), 0.0f, -200.0f + 20.0f * static_cast<float>(r.range(1, 20))};
}

void BM_NavMeshBuildCity(benchmark::State& state) {
    City city;
    for (auto _ : state) benchmark::DoNotOptimize(city.nav().build(city.scene()));
    state.counters["polygons"] = city.nav().polygonCount();
    state.counters["tiles"] = city.nav().tileCount();
}
BENCHMARK(BM_NavMeshBuildCity)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HundredAgentsStep(benchmark::State& state) {
    City city;
    city.nav().build(city.scene());
    Random r(9);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        auto& o = city.scene().createObject("Walker");
        o.transform().setPosition(crossing(r));
        auto& a = o.addComponent<NavMeshAgent>();
        a.speed = 5.0f;
        a.setDestination(crossing(r));
        agents.push_back(&a);
    }
    Frame step;
    step.dt = Time::kFixedStep;
    for (int i = 0; i < 50; ++i) city.nav().physicsStep(city.scene(), step);  // paths settle
    for (auto _ : state) {
        city.nav().physicsStep(city.scene(), step);
        state.PauseTiming();
        for (auto* a : agents) {
            if (!a->hasPath) a->setDestination(crossing(r));
        }
        state.ResumeTiming();
    }
    int walking = 0;
    for (auto* a : agents) walking += glm::length(a->velocity) > 0.5f ? 1 : 0;
    state.counters["walking"] = walking;
}
BENCHMARK(BM_HundredAgentsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
