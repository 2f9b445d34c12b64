// A career level in a fight: the gameplay scene on the real city and level
// data, the mission dialog closed, enemies of every kind (robots,
// crocodiles, tanks, helicopters, enemy cars) standing round the player
// within shooting range, all of them alive and firing, with the director
// ticking at its cap. Headless (culling and UI layout, no GL), logic and
// physics together, on one core: the thread is pinned to the CPU it starts
// on. The player is kept alive so the fight never ends.
//
// Reports the process's CPU time a frame at the level's own cap, and at 10,
// 25, 50 and 100 enemies, each over the same frames of the level with no
// enemy at all, and what one enemy costs (the hundred over none, a hundredth). The bar is 2 ms a frame at the cap. After the table each figure
// prints as `enemies.NAME VALUE`, and each fight over the empty level as
// `ratio enemies.NAME VALUE`.

#include <benchmark/benchmark.h>

#include <sched.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bench/career_level.h"
#include "combat/director/ai_controll.h"
#include "combat/director/placed_enemy.h"
#include "kits/ai_shooter/ai_shooter.h"
#include "combat/enemies/enemy_fire_grounded.h"
#include "combat/enemies/enemy_fire_grounded_croco.h"
#include "level/game_manager.h"
#include "platform/nav/navmesh.h"
#include "platform/platform.h"
#include "platform/prefs_store.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"

namespace {

using namespace platform;

using bench::kFrame;
constexpr int kWarmFrames = 120;
constexpr int kFrames = 1200;  // 20 simulated seconds

std::map<std::string, double> g_ms;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void pinToOneCore() {
    const int cpu = sched_getcpu();
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu < 0 ? 0 : cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

using bench::aliveIn;
using bench::startLevel;
using bench::surround;

// CPU milliseconds a frame over kFrames, with `enemies` placed (0: none).
std::optional<double> fight(int enemies, int& alive, int& shots, int& replacedOut) {
    PrefsStore store;
    Engine engine;
    engine.usePrefs(store);
    Prefs::deleteAll();
    Prefs::setInt("mode_is", progress::kCareer);
    Prefs::setInt("CurrentLevel", 9);
    Renderer culling;
    UiSystem ui(engine);
    ui.setScreenSize(1920, 1080);
    engine.addSystem(culling);
    engine.addSystem(ui);
    std::optional<double> out;
    if (engine.loadScene("GamePlay") && startLevel(engine)) {
        Scene& scene = *engine.activeScene();
        if (AIControll::manager) AIControll::manager->maxEnimes = 0;  // no placements of its own while it warms up
        for (int i = 0; i < kWarmFrames; ++i) engine.step(kFrame);
        const int placed = surround(scene, enemies);
        GameManager* gm = GameManager::instance.get();
        AIControll* c = AIControll::manager.get();
        if (placed == enemies && gm && c) {
            // The director stands at its cap: it ticks and places nothing
            // more. An enemy that goes all the same is replaced, as the
            // director would, so the count holds.
            c->currentEnemies = c->maxEnimes = placed;
            gm->totalEnemiesSpawned = placed;
            int replaced = 0;
            const double start = cpuSeconds();
            for (int i = 0; i < kFrames; ++i) {
                if (gm->playerHealth < 1000.0f) gm->playerHealth = 100000.0f;
                if (i % 60 == 59) {
                    if (const int missing = enemies - aliveIn(scene); missing > 0) replaced += surround(scene, missing, 1);
                }
                engine.step(kFrame);
            }
            replacedOut = replaced;
            out = (cpuSeconds() - start) * 1000.0 / kFrames;
            alive = 0;
            shots = 0;
            for (auto* s : scene.findAll<kits::AIShooter>()) ++alive, shots += s->shotsFired;
            for (auto* s : scene.findAll<EnemyFireGrounded>()) ++alive, shots += s->shotsFired;
            for (auto* s : scene.findAll<EnemyFireGrounded_croco>()) ++alive, shots += s->volleysFired;
        }
    }
    engine.removeSystem(ui);
    engine.removeSystem(culling);
    return out;
}

void BM_EnemyFight(benchmark::State& state) {
    Log::setEcho(false);
    pinToOneCore();
    const int enemies = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int alive = 0, shots = 0, replaced = 0;
        const auto ms = fight(enemies, alive, shots, replaced);
        if (!ms) {
            state.SkipWithError("the fight did not start with every enemy placed");
            return;
        }
        if (enemies > 0 && alive < enemies * 3 / 4) {
            const std::string why = "only " + std::to_string(alive) + " of " + std::to_string(enemies) + " enemies lived through the fight";
            state.SkipWithError(why.c_str());
            return;
        }
        if (enemies > 0 && shots < enemies) {
            state.SkipWithError("the enemies did not shoot");
            return;
        }
        state.counters["cpu_frame_ms"] = *ms;
        state.counters["alive"] = alive;
        state.counters["shots"] = shots;
        state.counters["replaced"] = replaced;
        g_ms[enemies == 8 ? "cap_frame_ms" : "frame_ms_" + std::to_string(enemies)] = *ms;
    }
}
// 8 is the gameplay scene's own cap on live enemies.
BENCHMARK(BM_EnemyFight)->Arg(0)->Arg(8)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, ms] : g_ms) std::printf("enemies.%s %.3f\n", name.c_str(), ms);
    const auto empty = g_ms.find("frame_ms_0");
    if (empty == g_ms.end() || empty->second <= 0.0) return 1;
    // What one more enemy costs, from the crowd of a hundred over the empty level.
    if (const auto crowd = g_ms.find("frame_ms_100"); crowd != g_ms.end())
        std::printf("enemies.cost_per_enemy_ms %.4f\n", (crowd->second - empty->second) / 100.0);
    for (const auto& [name, ms] : g_ms)
        if (name != "frame_ms_0") std::printf("ratio enemies.%s %.2f\n", name.c_str(), ms / empty->second);
    return g_ms.size() == 6 ? 0 : 1;
}
