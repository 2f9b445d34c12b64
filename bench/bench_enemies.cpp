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
//
// The traffic case plays career level 10 with the director at its cap and
// the street life the game gives it (traffic groups and a spawner's loop,
// civilians, dogs, the sweeper and the guitar player), all on the one
// navigation crowd, over the same level with none of it: `traffic.NAME`
// figures and `ratio traffic.full_frame_ms`. Its long run is ten simulated
// minutes of that level with a traffic car wrecked every 10 s (each
// replaced by its spawner): the scene's object count at the end against
// the count after the first minute, `traffic.object_growth_pct`.
//
// It also plays zombie level 21 and titan level 21 at the director's own cap
// (its row for that level), zombies and spiders round the player chasing,
// punching and firing, with navigation, and prints `zombies.cap_frame_ms` and
// `spiders.cap_frame_ms` with their live counts and their `ratio` over the
// same level with no enemy, from the same run. Ten simulated minutes of the
// zombie level with the director placing, the robot's moves going off and a
// zombie put down every three seconds print the scene's object count after
// the first minute and at the end (`zombies.objects_*`, the growth in %):
// corpses, blood, effects and balls all go. `powers.sweep_us` is one 35 m
// sweep of the robot's moves in the city with 25 enemies round it.

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/career_level.h"
#include "combat/director/make_ai.h"
#include "combat/zombies/zombie_handler.h"
#include "level/super_power_script.h"
#include "level/timer.h"
#include "combat/damage/damage_manager.h"
#include "combat/director/ai_controll.h"
#include "combat/traffic/my_animal_controller.h"
#include "combat/traffic/traffic_tuning.h"
#include "kits/character_ai/civilian_ai.h"
#include "vehicles/movement_controller.h"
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
std::map<std::string, double> g_traffic;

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
using bench::surround;

// The gameplay scene of the level `choose` writes into the store, headless
// (culling, and the UI's layout unless told otherwise), started as the player
// starts it. Every case below plays its level through this one set-up and the
// one timed loop of `fight`, so their figures compare.
class Level {
public:
    explicit Level(const std::function<void()>& choose, bool withUi = true) : m_withUi(withUi) {
        m_engine.usePrefs(m_store);
        choose();
        m_ui.setScreenSize(1920, 1080);
        m_engine.addSystem(m_culling);
        if (m_withUi) m_engine.addSystem(m_ui);
        m_started = m_engine.loadScene("GamePlay") && bench::startLevel(m_engine);
    }
    ~Level() {
        if (m_withUi) m_engine.removeSystem(m_ui);
        m_engine.removeSystem(m_culling);
    }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Null when the level did not start.
    Scene* scene() { return m_started ? m_engine.activeScene() : nullptr; }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_engine.step(kFrame);
    }

    struct Timed {
        double ms = 0.0;  // CPU milliseconds a frame
        int replaced = 0;
    };
    // `frames` timed frames with the player kept alive; every second the
    // crowd is topped up to `crowd` as the director would (`alive` counts
    // it, `place` puts n more round the player and says how many it
    // placed), and `each` (if any) runs before every frame's step.
    Timed fight(int frames, int crowd, const std::function<int(Scene&)>& alive, const std::function<int(Scene&, int)>& place,
                const std::function<void(int)>& each = {}) {
        Scene& s = *scene();
        GameManager* gm = GameManager::instance.get();
        Timed out;
        const double start = cpuSeconds();
        for (int i = 0; i < frames; ++i) {
            if (gm->playerHealth < 1000.0f) gm->playerHealth = 100000.0f;
            if (i % 60 == 59) {
                if (const int missing = crowd - alive(s); missing > 0) out.replaced += place(s, missing);
            }
            if (each) each(i);
            m_engine.step(kFrame);
        }
        out.ms = (cpuSeconds() - start) * 1000.0 / frames;
        return out;
    }

private:
    bool m_withUi;
    PrefsStore m_store;
    Engine m_engine;
    Renderer m_culling;
    UiSystem m_ui{m_engine};
    bool m_started = false;
};

// The director stands at its cap with the `placed` enemies counted as its
// own: it ticks and places nothing more.
bool holdAtCap(int placed) {
    GameManager* gm = GameManager::instance.get();
    AIControll* c = AIControll::manager.get();
    if (!gm || !c) return false;
    c->currentEnemies = c->maxEnimes = placed;
    gm->totalEnemiesSpawned = placed;
    return true;
}

// Enemies of the career kinds, the kinds taken on from the second.
int replaceEnemies(Scene& scene, int missing) { return surround(scene, missing, 1); }

// CPU milliseconds a frame over kFrames, with `enemies` placed (0: none).
std::optional<double> fight(int enemies, int& alive, int& shots, int& replacedOut) {
    // The enemies' own cost, on streets without their life (the traffic
    // case below measures that).
    TrafficTuning::use(TrafficTuning::none());
    std::optional<double> out;
    {
        Level level([] { bench::chooseCareerLevel(9); });
        if (Scene* scene = level.scene()) {
            if (AIControll::manager) AIControll::manager->maxEnimes = 0;  // no placements of its own while it warms up
            level.step(kWarmFrames);
            // An enemy that goes all the same is replaced, as the director
            // would, so the count holds.
            if (surround(*scene, enemies) == enemies && holdAtCap(enemies)) {
                const auto timed = level.fight(kFrames, enemies, aliveIn, replaceEnemies);
                replacedOut = timed.replaced;
                out = timed.ms;
                alive = 0;
                shots = 0;
                for (auto* s : scene->findAll<kits::AIShooter>()) ++alive, shots += s->shotsFired;
                for (auto* s : scene->findAll<EnemyFireGrounded>()) ++alive, shots += s->shotsFired;
                for (auto* s : scene->findAll<EnemyFireGrounded_croco>()) ++alive, shots += s->volleysFired;
            }
        }
    }
    TrafficTuning::reload();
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

// ---- zombie and titan levels ----------------------------------------------------

enum class Horde { ZombiesEmpty, Zombies, SpidersEmpty, Spiders };

bool isZombies(Horde h) { return h == Horde::ZombiesEmpty || h == Horde::Zombies; }

void chooseHordeLevel(Horde h) {
    Prefs::deleteAll();
    Prefs::setInt("mode_is", progress::kCareer);
    Prefs::setInt("CurrentLevel", 20);
    Prefs::setInt(isZombies(h) ? "ZombieMode" : "TitanMode", 1);
}

// The director's cap for the level: the row its camera's director wrote.
int directorCap(Scene& scene) {
    for (MakeAI* d : scene.findAll<MakeAI>())
        if (d->object().activeInHierarchy()) return d->maxEnemies;
    return 0;
}

int undeadIn(Scene& scene) {
    int n = 0;
    for (ZombieHandler* z : scene.findAll<ZombieHandler>())
        if (!z->dead) ++n;
    return n;
}

// `count` of the horde's kind round the player, 12 to 40 m out, as the director places them.
int surroundWithHorde(Scene& scene, int count, bool zombies) {
    AIControll* c = AIControll::manager.get();
    GameManager* gm = GameManager::instance.get();
    if (!c || !gm || !gm->activePlayer) return 0;
    const auto& kinds = zombies ? c->EnemyZombie : c->EnemySpiders;
    if (kinds.empty() || !kinds[0]) return 0;
    const glm::vec3 centre = gm->activePlayer->transform().position();
    NavMesh& nav = NavMesh::of(scene);
    int placed = 0;
    for (int tries = 0; placed < count && tries < count * 40; ++tries) {
        const glm::vec2 dir = scene.random().insideUnitCircle();
        const float len = glm::length(dir);
        if (len < 0.05f) continue;
        const glm::vec3 want = centre + glm::vec3(dir.x / len, 0.0f, dir.y / len) * scene.random().range(12.0f, 40.0f);
        const auto hit = nav.samplePosition(want, 4.0f);
        if (!hit) continue;
        scene.spawn(*kinds[0], hit->position).addComponent<PlacedEnemy>();
        ++placed;
    }
    return placed;
}

struct HordeRun {
    double ms = 0.0;
    int cap = 0;
    int live = 0;
    int shots = 0;
    int replaced = 0;
};

std::optional<HordeRun> hordeFight(Horde h) {
    Level level([h] { chooseHordeLevel(h); });
    Scene* scene = level.scene();
    if (!scene) return std::nullopt;
    level.step(30);  // the director reads its row
    HordeRun run;
    run.cap = directorCap(*scene);
    if (AIControll::manager) AIControll::manager->currentEnemies = 1000;  // it places nothing of its own
    level.step(kWarmFrames);
    for (ZombieHandler* z : scene->findAll<ZombieHandler>()) scene->destroy(z->object());
    level.step();
    const bool enemies = h == Horde::Zombies || h == Horde::Spiders;
    const int want = enemies ? run.cap : 0;
    const int placed = surroundWithHorde(*scene, want, isZombies(h));
    if (placed != want || !GameManager::instance || run.cap <= 0) return std::nullopt;
    const auto timed = level.fight(kFrames, want, undeadIn,
                                   [h](Scene& s, int missing) { return surroundWithHorde(s, missing, isZombies(h)); });
    run.ms = timed.ms;
    run.replaced = timed.replaced;
    for (ZombieHandler* z : scene->findAll<ZombieHandler>()) {
        if (z->dead) continue;
        ++run.live;
        run.shots += z->shotsFired;
    }
    return run;
}

std::map<std::string, double> g_horde;

void BM_HordeFight(benchmark::State& state) {
    Log::setEcho(false);
    pinToOneCore();
    const auto h = static_cast<Horde>(state.range(0));
    const char* name = isZombies(h) ? "zombies" : "spiders";
    const bool empty = h == Horde::ZombiesEmpty || h == Horde::SpidersEmpty;
    for (auto _ : state) {
        const auto run = hordeFight(h);
        if (!run) {
            state.SkipWithError("the level did not start with the horde placed");
            return;
        }
        if (!empty && run->live < run->cap * 3 / 4) {
            state.SkipWithError("the horde did not live through the fight");
            return;
        }
        state.counters["cpu_frame_ms"] = run->ms;
        state.counters["cap"] = run->cap;
        state.counters["live"] = run->live;
        state.counters["shots"] = run->shots;
        state.counters["replaced"] = run->replaced;
        const std::string key = std::string(name) + (empty ? ".empty_frame_ms" : ".cap_frame_ms");
        g_horde[key] = run->ms;
        if (!empty) {
            g_horde[std::string(name) + ".cap"] = run->cap;
            g_horde[std::string(name) + ".live"] = run->live;
        }
    }
}
BENCHMARK(BM_HordeFight)->DenseRange(0, 3)->Unit(benchmark::kSecond)->Iterations(1);

// Ten simulated minutes of zombie level 21 with the director at work at its
// cap: while half the cap stands, a zombie falls to an area-strength blow every
// three seconds (the director places another), and the robot throws a ball
// and raises spikes every ten. What is left after the
// first minute is what the level holds at its cap; at the end it must not
// have grown.
void BM_ZombieLevelTenMinutes(benchmark::State& state) {
    Log::setEcho(false);
    pinToOneCore();
    for (auto _ : state) {
        Level level([] { chooseHordeLevel(Horde::Zombies); }, false);
        size_t afterMinute = 0, atEnd = 0;
        int kills = 0;
        if (Scene* started = level.scene()) {
            Scene& scene = *started;
            GameManager* gm = GameManager::instance.get();
            auto objects = [&] {
                size_t n = 0;
                scene.visit([&](Object&) { ++n; });
                return n;
            };
            constexpr int kMinute = 3600;
            for (int i = 0; i < 10 * kMinute; ++i) {
                if (gm) {
                    if (gm->playerHealth < 1000.0f) gm->playerHealth = 100000.0f;
                    gm->objectiveCount = 0;  // the fight never ends, nor does the clock
                    if (gm->timerRef) gm->timerRef->timeLeft = 300.0f;
                }
                if (i % 180 == 179 && undeadIn(scene) >= std::max(1, directorCap(scene) / 2)) {
                    for (ZombieHandler* z : scene.findAll<ZombieHandler>()) {
                        if (z->dead) continue;
                        z->ReduceEnemyHealth(125.0f);
                        ++kills;
                        break;
                    }
                }
                if (i % 600 == 599 && gm && gm->activePlayer)
                    if (auto* moves = gm->activePlayer->getComponent<SuperPowerScript>()) {
                        moves->SpawnProjectile();
                        moves->GroundSpikes();
                        moves->CrouchingEffect();
                    }
                level.step();
                if (i == kMinute - 1) afterMinute = objects();
                if (i % kMinute == kMinute - 1) std::fprintf(stderr, "minute %d: %d zombies, %zu objects\n", i / kMinute + 1, undeadIn(scene), objects());
            }
            atEnd = objects();
            state.counters["live_at_end"] = undeadIn(scene);
            state.counters["cap"] = directorCap(scene);
        }
        if (afterMinute == 0) {
            state.SkipWithError("the zombie level did not start");
            return;
        }
        const double growth = (static_cast<double>(atEnd) - static_cast<double>(afterMinute)) * 100.0 / static_cast<double>(afterMinute);
        state.counters["objects_after_1min"] = static_cast<double>(afterMinute);
        state.counters["objects_after_10min"] = static_cast<double>(atEnd);
        state.counters["growth_pct"] = growth;
        state.counters["kills"] = kills;
        g_horde["zombies.objects_after_1min"] = static_cast<double>(afterMinute);
        g_horde["zombies.objects_after_10min"] = static_cast<double>(atEnd);
        g_horde["zombies.object_growth_pct"] = growth;
        g_horde["zombies.kills_in_10min"] = kills;
    }
}
BENCHMARK(BM_ZombieLevelTenMinutes)->Unit(benchmark::kSecond)->Iterations(1);

// One 35 m sweep of the robot's moves in the city, with 25 enemies of every
// kind round the robot; each sweep meets a fresh crowd.
void BM_PowerSweep(benchmark::State& state) {
    Log::setEcho(false);
    pinToOneCore();
    PrefsStore store;
    Engine engine;
    engine.usePrefs(store);
    bench::chooseCareerLevel(9);
    if (!engine.loadScene("GamePlay") || !bench::startLevel(engine)) {
        state.SkipWithError("the level did not start");
        return;
    }
    Scene& scene = *engine.activeScene();
    if (AIControll::manager) AIControll::manager->maxEnimes = 0;
    GameManager* gm = GameManager::instance.get();
    SuperPowerScript* moves = gm && gm->activePlayer ? gm->activePlayer->getComponent<SuperPowerScript>() : nullptr;
    if (!moves) {
        state.SkipWithError("the robot has no moves");
        return;
    }
    double total = 0.0;
    int sweeps = 0, hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        surround(scene, 25);
        for (int i = 0; i < 3; ++i) engine.step(kFrame);
        state.ResumeTiming();
        const double start = cpuSeconds();
        moves->DamageMethod();
        total += cpuSeconds() - start;
        ++sweeps;
        hits += moves->sweepReceiverHits;
        state.PauseTiming();
        for (int i = 0; i < 90; ++i) engine.step(kFrame);
        state.ResumeTiming();
    }
    state.counters["receiver_hits"] = sweeps ? static_cast<double>(hits) / sweeps : 0.0;
    g_horde["powers.sweep_us"] = sweeps ? total * 1e6 / sweeps : 0.0;
}
BENCHMARK(BM_PowerSweep)->Iterations(40)->Unit(benchmark::kMicrosecond);

// The traffic case ------------------------------------------------------------

struct StreetCounts {
    int cars = 0, civilians = 0, animals = 0, enemies = 0;
};

StreetCounts countStreets(Scene& scene) {
    StreetCounts c;
    c.cars = static_cast<int>(scene.findAll<movement_controller>().size());
    c.civilians = static_cast<int>(scene.findAll<kits::CivilianAI>().size());
    c.animals = static_cast<int>(scene.findAll<MyAnimalController>().size());
    c.enemies = aliveIn(scene);
    return c;
}

int objectCount(Scene& scene) {
    int n = 0;
    scene.visit([&](Object&) { ++n; });
    return n;
}

// Career level 10 at its enemy cap, with the street life `streets` gives it,
// for `frames` frames; a traffic car wrecked every `wreckEvery` frames (0:
// none). CPU milliseconds a frame, and the counts.
struct StreetRun {
    double ms = 0.0;
    StreetCounts counts;
    int objectsAfterMinute = 0, objectsAtEnd = 0, wrecked = 0;
};

std::optional<StreetRun> streets(const TrafficTuning& figures, int frames, int wreckEvery) {
    TrafficTuning::use(figures);
    std::optional<StreetRun> out;
    {
        Level level([] { bench::chooseCareerLevel(10); });
        if (Scene* scene = level.scene()) {
            if (AIControll::manager) AIControll::manager->maxEnimes = 0;
            level.step(kWarmFrames);
            constexpr int kCap = 8;
            if (surround(*scene, kCap) == kCap && holdAtCap(kCap)) {
                StreetRun run;
                auto wreckAndCount = [&](int i) {
                    if (wreckEvery > 0 && i % wreckEvery == wreckEvery - 1) {
                        for (auto* car : scene->findAll<movement_controller>()) {
                            if (auto* dm = car->object().getComponent<DamageManager>(); dm && !dm->is_dead) {
                                dm->ApplyDamage({100000, {}});
                                ++run.wrecked;
                                break;
                            }
                        }
                    }
                    if (i == 3600) run.objectsAfterMinute = objectCount(*scene);
                };
                run.ms = level.fight(frames, kCap, aliveIn, replaceEnemies, wreckAndCount).ms;
                run.counts = countStreets(*scene);
                run.objectsAtEnd = objectCount(*scene);
                out = run;
            }
        }
    }
    TrafficTuning::reload();
    return out;
}

void BM_TrafficFullLevel(benchmark::State& state) {
    Log::setEcho(false);
    pinToOneCore();
    const bool full = state.range(0) != 0;
    for (auto _ : state) {
        const auto run = streets(full ? TrafficTuning::get() : TrafficTuning::none(), kFrames, 0);
        if (!run) {
            state.SkipWithError("the level did not start with every enemy placed");
            return;
        }
        if (full && (run->counts.cars == 0 || run->counts.civilians == 0 || run->counts.animals == 0)) {
            state.SkipWithError("the level has no street life");
            return;
        }
        state.counters["cpu_frame_ms"] = run->ms;
        state.counters["cars"] = run->counts.cars;
        state.counters["civilians"] = run->counts.civilians;
        state.counters["animals"] = run->counts.animals;
        state.counters["enemies"] = run->counts.enemies;
        if (full) {
            g_traffic["full_frame_ms"] = run->ms;
            g_traffic["cars"] = run->counts.cars;
            g_traffic["civilians"] = run->counts.civilians;
            g_traffic["animals"] = run->counts.animals;
            g_traffic["enemies"] = run->counts.enemies;
        } else {
            g_traffic["none_frame_ms"] = run->ms;
        }
    }
}
BENCHMARK(BM_TrafficFullLevel)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

void BM_TrafficTenMinutes(benchmark::State& state) {
    Log::setEcho(false);
    pinToOneCore();
    constexpr int kTenMinutes = 60 * 60 * 10;
    for (auto _ : state) {
        const auto run = streets(TrafficTuning::get(), kTenMinutes, 600);
        if (!run || run->objectsAfterMinute == 0) {
            state.SkipWithError("the level did not start with every enemy placed");
            return;
        }
        const double growth = 100.0 * (run->objectsAtEnd - run->objectsAfterMinute) / run->objectsAfterMinute;
        state.counters["objects_after_1min"] = run->objectsAfterMinute;
        state.counters["objects_after_10min"] = run->objectsAtEnd;
        state.counters["wrecked"] = run->wrecked;
        state.counters["growth_pct"] = growth;
        g_traffic["objects_after_1min"] = run->objectsAfterMinute;
        g_traffic["objects_after_10min"] = run->objectsAtEnd;
        g_traffic["cars_wrecked"] = run->wrecked;
        g_traffic["object_growth_pct"] = growth;
        g_traffic["ten_minute_frame_ms"] = run->ms;
        if (std::abs(growth) > 5.0) state.SkipWithError("the object count drifted more than 5 % over ten minutes");
    }
}
BENCHMARK(BM_TrafficTenMinutes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, v] : g_traffic) std::printf("traffic.%s %.3f\n", name.c_str(), v);
    const auto none = g_traffic.find("none_frame_ms");
    const auto full = g_traffic.find("full_frame_ms");
    if (none != g_traffic.end() && full != g_traffic.end() && none->second > 0.0)
        std::printf("ratio traffic.full_frame_ms %.2f\n", full->second / none->second);
    const bool traffic = g_traffic.count("object_growth_pct") && full != g_traffic.end();
    for (const auto& [name, ms] : g_ms) std::printf("enemies.%s %.3f\n", name.c_str(), ms);
    const auto empty = g_ms.find("frame_ms_0");
    if (empty == g_ms.end() || empty->second <= 0.0) return 1;
    // What one more enemy costs, from the crowd of a hundred over the empty level.
    if (const auto crowd = g_ms.find("frame_ms_100"); crowd != g_ms.end())
        std::printf("enemies.cost_per_enemy_ms %.4f\n", (crowd->second - empty->second) / 100.0);
    for (const auto& [name, ms] : g_ms)
        if (name != "frame_ms_0") std::printf("ratio enemies.%s %.2f\n", name.c_str(), ms / empty->second);
    for (const auto& [name, v] : g_horde) std::printf("%s %.3f\n", name.c_str(), v);
    for (const char* horde : {"zombies", "spiders"}) {
        const auto fight = g_horde.find(std::string(horde) + ".cap_frame_ms");
        const auto none = g_horde.find(std::string(horde) + ".empty_frame_ms");
        if (fight != g_horde.end() && none != g_horde.end() && none->second > 0.0)
            std::printf("ratio %s.cap_frame_ms %.2f\n", horde, fight->second / none->second);
    }
    return g_ms.size() == 6 && traffic && g_horde.count("zombies.cap_frame_ms") && g_horde.count("spiders.cap_frame_ms") &&
                   g_horde.count("powers.sweep_us")
               ? 0
               : 1;
}
