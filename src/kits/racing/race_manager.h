#pragma once

// The multiplayer race: a path container (its children, in order, are the
// waypoints of a loop; waypoint 0 the start and finish line), a spawn-point
// container (its children, in order, are the grid), laps, racers ranked by
// laps and distance along the path, and two calls by name when the player's
// car is home: the finish on one target at once, the race end with the
// player's rank (1 = first) on another a little later. Names and targets are
// settings, so the game wires in its own operations.
//
//   manager.pathContainer = Ref<Object>(&track);   // or SetPathContainer
//   manager.spawnPointContainer = Ref<Object>(&grid);
//   manager.finishTarget = …; manager.finishOperation = "…";
//   manager.raceEndTarget = …; manager.raceEndOperation = "…";   // receives the rank as an int
//   car.addComponent<Racer>().isPlayer = true;  rival.addComponent<Racer>(); rival.addComponent<RaceDriver>();
//
// RaceDriver steers a racer along the path: through the engine's Vehicle
// when its object has one, else by moving the object itself. With the kit's
// RaceCarController on the same object (race_car.h), its pace is held under
// that controller's top speed and lifted by its boost on the straights.

#include <string>
#include <vector>

#include "kits/racing/race_path.h"
#include "platform/platform.h"

namespace kits {

class RaceManager;

class Racer final : public platform::Behaviour {
public:
    bool isPlayer = false;
    // Read back while racing.
    int lap = 0;            // laps completed
    int nextWaypoint = 1;
    float distance = 0.0f;  // metres from the start line, every lap counted
    int rank = 0;           // 1 = in front
    bool finished = false;
    int finishPlace = 0;
    float finishTime = 0.0f;  // game seconds from the start

    RaceProgress progress() const { return {lap, nextWaypoint, distance}; }
    void setProgress(const RaceProgress& p) {
        lap = p.lap;
        nextWaypoint = p.next;
        distance = p.distance;
    }
};

class RaceDriver final : public platform::Behaviour {
public:
    float speed = 12.0f;       // m/s it aims for
    float turnRate = 120.0f;   // degrees per second, moving the object itself
    float lookAhead = 5.0f;    // metres along the path it aims past where it is
    float laneOffset = 0.0f;   // metres to the right of the path it keeps to
    // A Vehicle eases off for the bend this far ahead: the sharper the bend,
    // the slower, down to `cornerSpeed` of its pace for a right angle.
    float cornerLookAhead = 18.0f;
    float cornerSpeed = 0.45f;
    // A Vehicle held still this long while racing (nose in a wall, pinned by
    // another car) backs away for `reverseSeconds`, steering the other way;
    // still stuck after that, it is put back on its lane where it has got to.
    float stuckSeconds = 2.5f;
    float reverseSeconds = 1.2f;
    bool drivesVehicle = false;  // read back: steering through a Vehicle
    int recoveries = 0;          // read back: times it was put back on the path

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;
    void onPhysicsStep(const platform::Frame& step) override;

private:
    // The signed angle in degrees to the point it aims at (positive: right), or
    // nothing to do when the race is not on for this racer.
    bool aim(float& angle) const;
    RaceManager* manager() const;
    // Where the lane runs `ahead` metres past the racer's distance.
    glm::vec3 lanePoint(const RaceManager& m, float ahead) const;
    void recover(const RaceManager& m);

    float m_stillFor = 0.0f;
    float m_reverseFor = 0.0f;
    float m_sinceReverse = -1.0f;  // seconds since it last backed away; below 0 never
};

class RaceManager final : public platform::Behaviour {
public:
    static platform::Ref<RaceManager> instance;

    platform::Ref<platform::Object> pathContainer;
    platform::Ref<platform::Object> spawnPointContainer;
    int laps = 2;
    float waypointRadius = 3.0f;
    bool autoStart = true;   // start as the scene starts
    // Racers in grid order; empty takes every Racer of the scene at the start.
    std::vector<platform::Ref<Racer>> racers;

    platform::Ref<platform::Object> finishTarget;
    std::string finishOperation;
    platform::Ref<platform::Object> raceEndTarget;
    std::string raceEndOperation;
    float raceEndDelay = 2.0f;  // game seconds between the finish and the race end
    // With every other racer home, the player's place is settled: the race
    // ends then with the player last, without waiting for a car that may
    // never come.
    bool endWhenPlayerIsLast = false;

    // Read back.
    bool racing = false;
    bool playerFinished = false;
    bool raceEnded = false;
    int playerRank = 0;
    int finishedCount = 0;
    float raceTime = 0.0f;
    float pathLength = 0.0f;

    void setPathContainer(platform::Object* container);
    void setSpawnPointContainer(platform::Object* container);
    // Places the racers on the grid facing the first waypoint and starts the clock.
    void startRace();
    void stopRace() { racing = false; }

    const RacePath& path() const { return m_path; }
    Racer* player() const;
    // Racers in order of standing: finishers by place, then by distance.
    std::vector<Racer*> standings() const;

protected:
    void onAwake() override { instance = platform::Ref<RaceManager>(this); }
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;

private:
    void readPath();
    void rank();
    void finish(Racer& racer);
    void scheduleRaceEnd();

    RacePath m_path;
    float m_raceEndIn = -1.0f;
};

}  // namespace kits
