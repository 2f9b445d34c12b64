// Navigation on a city block grid: building the mesh, a hundred agents
// walking, and crowds of our agents against a bare Detour crowd.

#include <benchmark/benchmark.h>

#include <DetourCrowd.h>

#include <memory>
#include <vector>

#include "platform/log.h"
#include "platform/nav/navmesh.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/scene.h"

#include "bench/floor_ratio.h"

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

// The floor: a Detour crowd of its own on the game's mesh, set up as ours
// is (size, avoidance, every agent's parameters), holding the same agents
// at the same places with the same targets, stepped with nothing around it.
class BareCrowd {
public:
    explicit BareCrowd(NavMesh& nav) : m_crowd(dtAllocCrowd()) {
        dtCrowd& ours = *nav.detourCrowd();
        // Detour places agents within twice the largest radius it was given.
        m_crowd->init(nav.settings().maxAgents, ours.getQueryHalfExtents()[0] * 0.5f, nav.detourMesh());
        for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i) {
            m_crowd->setObstacleAvoidanceParams(i, ours.getObstacleAvoidanceParams(i));
        }
    }
    ~BareCrowd() { dtFreeCrowd(m_crowd); }
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;

    // A copy of our crowd's agent at `index`, under the same index.
    bool copyAgent(dtCrowd& ours, int index) {
        const dtCrowdAgent* a = ours.getAgent(index);
        dtCrowdAgentParams p = a->params;
        p.userData = nullptr;
        if (m_crowd->addAgent(a->npos, &p) != index) return false;
        copyTarget(ours, index);
        return true;
    }
    void copyTarget(dtCrowd& ours, int index) {
        const dtCrowdAgent* a = ours.getAgent(index);
        if (a->targetRef) m_crowd->requestMoveTarget(index, a->targetRef, a->targetPos);
    }
    void step(float dt) { m_crowd->update(dt, nullptr); }
    dtCrowd& crowd() { return *m_crowd; }

private:
    dtCrowd* m_crowd;
};

// A step of n NavMeshAgents (our system: fields in, Detour's update, poses
// and path state out) against the bare crowd's update, in turns. New targets
// are handed out between turns, untimed, to both crowds alike.
void BM_CrowdStepOverFloor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    City city;
    NavMesh& nav = city.nav();
    nav.build(city.scene());
    Random r(9);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        auto& o = city.scene().createObject("Walker");
        o.transform().setPosition(crossing(r));
        auto& a = o.addComponent<NavMeshAgent>();
        a.speed = 5.0f;
        a.setDestination(crossing(r));
        agents.push_back(&a);
    }
    dtCrowd& ours = *nav.detourCrowd();
    std::vector<int> index(agents.size(), -1);
    for (int i = 0; i < ours.getAgentCount(); ++i) {
        const dtCrowdAgent* a = ours.getAgent(i);
        if (!a->active) continue;
        for (size_t k = 0; k < agents.size(); ++k) {
            if (a->params.userData == agents[k]) index[k] = i;
        }
    }
    BareCrowd bare(nav);
    for (size_t k = 0; k < agents.size(); ++k) {
        if (index[k] < 0 || !bare.copyAgent(ours, index[k])) {
            state.SkipWithError("an agent did not get into both crowds");
            return;
        }
    }

    Frame step;
    step.dt = Time::kFixedStep;
    auto retarget = [&] {
        for (size_t k = 0; k < agents.size(); ++k) {
            if (agents[k]->hasPath) continue;
            agents[k]->setDestination(crossing(r));
            bare.copyTarget(ours, index[k]);
        }
    };
    auto ourStep = [&] { nav.physicsStep(city.scene(), step); };
    auto bareStep = [&] { bare.step(step.dt); };
    for (int i = 0; i < 50; ++i) {  // paths settle
        ourStep();
        bareStep();
        retarget();
    }
    bench::FloorRatio ratio("crowd." + std::to_string(n));
    for (auto _ : state) {
        ratio.turn(ourStep, bareStep);
        retarget();
    }
    int walking = 0, bareWalking = 0;
    for (size_t k = 0; k < agents.size(); ++k) {
        walking += glm::length(agents[k]->velocity) > 0.5f ? 1 : 0;
        const float* v = bare.crowd().getAgent(index[k])->vel;
        bareWalking += v[0] * v[0] + v[2] * v[2] > 0.25f ? 1 : 0;
    }
    state.counters["walking"] = walking;
    state.counters["bare_walking"] = bareWalking;
    ratio.report(state);
}
BENCHMARK(BM_CrowdStepOverFloor)->Arg(100)->Arg(250)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) { return bench::runWithRatios(argc, argv); }
