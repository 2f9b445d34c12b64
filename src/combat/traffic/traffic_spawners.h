#pragma once

#include <vector>

#include "combat/traffic/car_spawner.h"
#include "platform/platform.h"
#include "platform/random.h"

// A random stream of the object's own, from the scene's seed, its name and
// where it stands: street life draws as much as it likes without changing
// what the scene's own stream gives the fight (which enemy comes next).
platform::Random ownRandom(const platform::Object& o);

// A waypoint index for a group: uniform over `count`, differing from the
// last one drawn (`new_number`) where there is a choice. With one waypoint
// that one; with none -1. Stores what it returns in `new_number`.
int drawWaypointIndex(platform::Random& random, int count, int& new_number);

// A traffic spawner: one car at once and one each after 50 s and 100 s of
// real time (paused or not), each driving `moving_points` from
// `spawn_point`; a car that dies or reaches the end of its way brings a
// replacement (`spawn_new_car`). None in career level 0 or multiplayer.
class Traffic_cars final : public platform::Behaviour, public CarSpawner {
public:
    platform::Ref<platform::Object> spawn_point;
    const platform::Template* TrafficCar = nullptr;
    std::vector<platform::Ref<platform::Object>> moving_points;
    float interval = 50.0f;  // real seconds between its own cars
    int carsSpawned = 0;     // read back: replacements included

    void spawn_new_car() override;

protected:
    void onStart() override;

private:
    platform::Sequence ownCars();
};

// A traffic group: `how_many_to_spawn` cars start together at one waypoint
// of the object's children and drive round them. A car that dies or
// finishes its lap is replaced at a newly drawn waypoint, so the group
// keeps its number.
class car_traffic_ final : public platform::Behaviour, public CarSpawner {
public:
    const platform::Template* car = nullptr;
    std::vector<platform::Ref<platform::Object>> waypoints;
    int how_many_to_spawn = 1;
    int new_number = 0;
    int carsSpawned = 0;  // read back

    void spawn_new_car() override;

protected:
    void onStart() override;

private:
    platform::Object* place(int index);
    platform::Random m_random;
};

// A civilian group: `how_many_to_spawn` people from the templates in turn,
// each at a drawn waypoint of the object's children, walking them.
class waypoints_and_spawner_civilion final : public platform::Behaviour {
public:
    std::vector<const platform::Template*> civilion;
    std::vector<platform::Ref<platform::Object>> waypoints;
    int how_many_to_spawn = 1;
    int new_number = 0;
    int spawned = 0;  // read back

protected:
    void onStart() override;

private:
    platform::Random m_random;
};
