/*
 * Three components put cars and people on waypoint paths. Cars from Traffic_cars and car_traffic_
 * go through givePath, which hands over the path and stores the spawner in the car's
 * DamageManager, the way back by which a replacement is asked for. Civilians get their path
 * directly and have no such link. The two groups draw waypoints with drawWaypointIndex from a
 * stream made by ownRandom; Traffic_cars draws nothing.
 */
#include "combat/traffic/traffic_spawners.h"

#include "combat/damage/combat_rules.h"
#include "combat/damage/damage_manager.h"
#include "kits/character_ai/civilian_ai.h"
#include "level/game_manager.h"
#include "platform/random.h"
#include "vehicles/movement_controller.h"
#include "progress/game_modes.h"

using namespace platform;

namespace {

std::vector<Ref<Object>> childrenOf(Object& o) {
    std::vector<Ref<Object>> out;
    for (size_t i = 0; i < o.childCount(); ++i) out.emplace_back(o.child(i));
    return out;
}

// The index in from becomes the walker's counter and has to fit the place where the car was put: 0
// for Traffic_cars, the drawn waypoint for a group. A car lacking either component simply goes
// without that part.
void givePath(Object& car, const std::vector<Ref<Object>>& path, int from, Object& spawner) {
    if (auto* walker = car.getComponent<movement_controller>()) {
        walker->waypoint_container = path;
        walker->counter = from;
    }
    if (auto* receiver = car.getComponent<DamageManager>()) receiver->myspawner = Ref<Object>(&spawner);
}

}  // namespace

// Mixes the name and the place into the scene's seed, so the same scene and seed give an object
// the same stream again. Height is not used: two objects of one name at the same x and z share a
// stream.
Random ownRandom(const Object& o) {
    uint64_t h = 1469598103934665603ull;
    for (char ch : o.name()) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    const glm::vec3 p = o.transform().position();
    // Places are told apart in steps of 1/16: x = 2.5 gives 40, and so does 2.53. The cast goes
    // through int64_t because turning a negative float straight into an unsigned type is
    // undefined.
    h ^= static_cast<uint64_t>(static_cast<int64_t>(p.x * 16.0f)) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(static_cast<int64_t>(p.z * 16.0f)) * 0xC2B2AE3D27D4EB4Full;
    return Random(o.scene().random().seedValue() ^ h);
}

// Draws again until the result differs from the last: with count 4 and new_number 2, a 2 is thrown
// away and 0, 1 or 3 is kept. A group whose new_number is still 0 therefore does not begin at
// waypoint 0 when it has several. With no waypoints new_number keeps its value.
int drawWaypointIndex(Random& random, int count, int& new_number) {
    if (count <= 0) return -1;
    if (count == 1) return new_number = 0;
    int drawn = new_number;
    while (drawn == new_number) drawn = random.range(0, count);
    return new_number = drawn;
}

// ---- Traffic_cars -------------------------------------------------------------

void Traffic_cars::onStart() {
    const auto level = combat::modeLevel();
    // Outside a numbered level modeLevel holds no value; that is not level 0, so the spawner still
    // runs.
    if (combat::currentMode() == progress::kMultiplayer || (level && *level == 0)) {
        object().setActive(false);
        return;
    }
    spawn_new_car();
    startSequence(ownCars());
}

Sequence Traffic_cars::ownCars() {
    co_await waitReal(interval);
    spawn_new_car();
    co_await waitReal(interval);
    spawn_new_car();
}

void Traffic_cars::spawn_new_car() {
    if (!TrafficCar) {
        Log::error("Traffic_cars on \"" + object().name() + "\": no TrafficCar template; no car comes");
        return;
    }
    const glm::vec3 at = spawn_point ? spawn_point->transform().position() : transform().position();
    Object& car = scene().spawn(*TrafficCar, at);
    givePath(car, moving_points, 0, object());
    ++carsSpawned;
}

// ---- car_traffic_ -------------------------------------------------------------

Object* car_traffic_::place(int index) {
    // An empty group draws -1, which fails this range test, so place spawns nothing and returns
    // null.
    Object* point = index >= 0 && index < static_cast<int>(waypoints.size()) ? waypoints[static_cast<size_t>(index)].get() : nullptr;
    if (!car || !point) return nullptr;
    Object& spawned = scene().spawn(*car, point->transform().position());
    givePath(spawned, waypoints, index, object());
    ++carsSpawned;
    return &spawned;
}

void car_traffic_::onStart() {
    m_random = ownRandom(object());
    waypoints = childrenOf(object());
    if (!car) {
        Log::error("car_traffic_ on \"" + object().name() + "\": no car template; the group stays empty");
        return;
    }
    // One draw serves the whole group, which is why its cars start together; later replacements
    // each draw their own waypoint.
    const int at = drawWaypointIndex(m_random, static_cast<int>(waypoints.size()), new_number);
    if (at < 0) {
        Log::error("car_traffic_ on \"" + object().name() + "\": no waypoints; the group stays empty");
        return;
    }
    for (int i = 0; i < how_many_to_spawn; ++i) place(at);
}

void car_traffic_::spawn_new_car() {
    // A car can outlast its group's being switched off; its request for a replacement is then
    // dropped.
    if (!object().activeInHierarchy()) return;
    place(drawWaypointIndex(m_random, static_cast<int>(waypoints.size()), new_number));
}

// ---- waypoints_and_spawner_civilion -----------------------------------------------

void waypoints_and_spawner_civilion::onStart() {
    m_random = ownRandom(object());
    waypoints = childrenOf(object());
    const int count = static_cast<int>(waypoints.size());
    if (count == 0 || civilion.empty()) {
        Log::error("waypoints_and_spawner_civilion on \"" + object().name() + "\": " +
                   (count == 0 ? "no waypoints" : "no civilian templates") + "; nobody comes");
        return;
    }
    size_t next = 0;
    for (int i = 0; i < how_many_to_spawn; ++i) {
        const int a = drawWaypointIndex(m_random, count, new_number);
        const Template* kind = civilion[next];
        // The turn passes on before the checks below, so an empty template uses up its turn and
        // the group ends up one person smaller. Five people from two templates come as 0, 1, 0, 1,
        // 0.
        next = (next + 1) % civilion.size();
        Object* point = waypoints[static_cast<size_t>(a)].get();
        if (!kind || !point) continue;
        Object& person = scene().spawn(*kind, point->transform().position());
        ++spawned;
        if (auto* ai = person.getComponent<kits::CivilianAI>()) {
            ai->waypoint_container = waypoints;
            ai->counter = a;
            ai->stop_distance = 1.0f;
            ai->follow_waypints = true;
        }
        if (auto* timer = person.getComponent<kits::SelfDestructTimer>()) timer->setEnabled(false);
    }
}

MECHDRIVE_CLASS(Traffic_cars) {
    cls.field("spawn_point", &Traffic_cars::spawn_point)
        .field("TrafficCar", &Traffic_cars::TrafficCar)
        .field("moving_points", &Traffic_cars::moving_points)
        .field("interval", &Traffic_cars::interval)
        .field("carsSpawned", &Traffic_cars::carsSpawned)
        .op("spawn_new_car", &Traffic_cars::spawn_new_car);
}

MECHDRIVE_CLASS(car_traffic_) {
    cls.field("car", &car_traffic_::car)
        .field("waypoints", &car_traffic_::waypoints)
        .field("how_many_to_spawn", &car_traffic_::how_many_to_spawn)
        .field("new_number", &car_traffic_::new_number)
        .field("carsSpawned", &car_traffic_::carsSpawned)
        .op("spawn_new_car", &car_traffic_::spawn_new_car);
}

MECHDRIVE_CLASS(waypoints_and_spawner_civilion) {
    cls.field("civilion", &waypoints_and_spawner_civilion::civilion)
        .field("waypoints", &waypoints_and_spawner_civilion::waypoints)
        .field("how_many_to_spawn", &waypoints_and_spawner_civilion::how_many_to_spawn)
        .field("new_number", &waypoints_and_spawner_civilion::new_number)
        .field("spawned", &waypoints_and_spawner_civilion::spawned);
}
