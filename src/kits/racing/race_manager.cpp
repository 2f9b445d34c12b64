/*
 * Runs a lap race over a loop of waypoints and steers the cars in it. startRace() reads the path,
 * sets up the grid and resets the state; while racing, each frame updates the progress of
 * unfinished racers, gives out finishing places and ranks the field. Once the player's place is
 * settled, a countdown leads to the race-end message. Drivers combine the manager's path with
 * their own Racer's distance to find a point ahead, then either move the object each frame or set
 * Vehicle controls each physics step, as drivesVehicle decides.
 */
#include "kits/racing/race_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "kits/racing/race_car.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle.h"

using namespace platform;

namespace kits {

platform::Ref<RaceManager> RaceManager::instance;

namespace {

// Below this a car at full throttle is not racing: its nose is in a wall or
// it is shoving another car along.
constexpr float kCrawl = 2.0f;
// A bend gentler than this many degrees ahead is a straight, where a car
// with boost in reserve spends it.
constexpr float kStraight = 12.0f;

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// Degrees from the forward direction to `to`, positive to the right (+X of a
// car facing +Z).
float signedAngle(glm::vec3 forward, glm::vec3 to) {
    // Neither vector needs unit length, as both dot products scale alike. Forward (0, 0, 1) gives
    // right (1, 0, 0), so a target at (1, 0, 1) yields atan2(1, 1) = 45 degrees.
    forward = flat(forward);
    to = flat(to);
    const glm::vec3 right{forward.z, 0.0f, -forward.x};
    return glm::degrees(std::atan2(glm::dot(to, right), glm::dot(to, forward)));
}

glm::quat facing(glm::vec3 direction) {
    direction = flat(direction);
    // Too short a direction has no usable heading, so the result is the identity rotation, facing
    // +Z.
    if (glm::length(direction) < 1e-5f) return {1.0f, 0.0f, 0.0f, 0.0f};
    const float yaw = std::atan2(direction.x, direction.z);
    return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

// ---- the manager ----

void RaceManager::setPathContainer(Object* container) {
    pathContainer = Ref<Object>(container);
    readPath();
}

void RaceManager::setSpawnPointContainer(Object* container) { spawnPointContainer = Ref<Object>(container); }

// Copies the children's positions, so waypoints moved later have no effect until the path is read
// again, by startRace() or setPathContainer().
void RaceManager::readPath() {
    std::vector<glm::vec3> points;
    if (Object* container = pathContainer.get()) {
        for (size_t i = 0; i < container->childCount(); ++i) points.push_back(container->child(i)->transform().position());
    }
    m_path = RacePath(std::move(points));
    pathLength = m_path.length();
}

void RaceManager::onStart() {
    if (autoStart) startRace();
}

void RaceManager::startRace() {
    readPath();
    // Leaves before any state is touched, so a failed start keeps the previous results and racing
    // flag. The heading below also needs points 0 and 1 to exist.
    if (!m_path.usable()) {
        Log::error("race \"" + object().name() + "\" has no path of two waypoints or more");
        return;
    }
    // The list found here is kept, so a later start reuses it and does not pick up Racers added
    // since.
    if (racers.empty()) {
        for (Racer* r : scene().findAll<Racer>()) racers.emplace_back(r);
    }
    Object* grid = spawnPointContainer.get();
    const glm::quat heading = facing(m_path.point(1) - m_path.point(0));
    for (size_t i = 0; i < racers.size(); ++i) {
        Racer* r = racers[i].get();
        if (!r) continue;
        // Racers beyond the last grid spot start from where they stand, but their progress is
        // still reset.
        if (grid && i < grid->childCount()) {
            const Transform& spot = grid->child(i)->transform();
            r->transform().setPositionAndRotation(spot.position(), heading);
            if (auto* body = r->object().getComponent<Rigidbody>()) body->setVelocity({0.0f, 0.0f, 0.0f});
        }
        r->setProgress({});
        r->finished = false;
        r->finishPlace = 0;
        r->finishTime = 0.0f;
        // Progress is measured once from the new position, so that rank() below has distances to
        // sort by.
        RaceProgress p;
        p.update(m_path, r->transform().position(), waypointRadius);
        r->setProgress(p);
    }
    racing = true;
    playerFinished = raceEnded = false;
    playerRank = finishedCount = 0;
    raceTime = 0.0f;
    // Drops a race end still counting down from an earlier race, which would otherwise fire in
    // this one.
    m_raceEndIn = -1.0f;
    rank();
}

Racer* RaceManager::player() const {
    for (const auto& r : racers) {
        if (Racer* racer = r.get(); racer && racer->isPlayer) return racer;
    }
    return nullptr;
}

std::vector<Racer*> RaceManager::standings() const {
    std::vector<Racer*> out;
    for (const auto& r : racers) {
        if (Racer* racer = r.get()) out.push_back(racer);
    }
    // Finishers come first, by place, then the rest by distance. The sort is stable, so racers
    // level on distance, as at a start, keep their order in `racers` and ranks do not flicker.
    std::stable_sort(out.begin(), out.end(), [](const Racer* a, const Racer* b) {
        if (a->finished != b->finished) return a->finished;
        if (a->finished) return a->finishPlace < b->finishPlace;
        return a->distance > b->distance;
    });
    return out;
}

void RaceManager::rank() {
    const auto order = standings();
    for (size_t i = 0; i < order.size(); ++i) order[i]->rank = static_cast<int>(i) + 1;
}

// Places follow the order of calls, so two cars finishing in the same frame are placed by their
// order in `racers`. Racers coming home after the player still get a place and time, but trigger
// nothing more.
void RaceManager::finish(Racer& racer) {
    racer.finished = true;
    racer.finishPlace = ++finishedCount;
    racer.finishTime = raceTime;
    if (playerFinished) return;
    if (!racer.isPlayer) {
        Racer* me = player();
        // Counts live racers other than the player. In a field of four, the third rival home makes
        // finishedCount 3, so the player is ranked 4 and the race stops. The finish operation is
        // not sent here, as the player never crossed the line; the race end still is.
        const int others = static_cast<int>(standings().size()) - 1;
        if (endWhenPlayerIsLast && me && !me->finished && finishedCount >= others) {
            playerFinished = true;
            playerRank = finishedCount + 1;
            racing = false;
            scheduleRaceEnd();
        }
        return;
    }
    // `racing` stays true, so the rest of the field goes on being timed and ranked.
    playerFinished = true;
    playerRank = racer.finishPlace;
    if (Object* target = finishTarget.get(); target && !finishOperation.empty()) target->sendMessage(finishOperation);
    scheduleRaceEnd();
}

// A negative m_raceEndIn means nothing is scheduled, so a negative delay is raised to 0 to keep
// the race end from being lost.
void RaceManager::scheduleRaceEnd() { m_raceEndIn = std::max(raceEndDelay, 0.0f); }

void RaceManager::onFrame(const Frame& frame) {
    if (racing) {
        raceTime += frame.dt;
        for (const auto& r : racers) {
            Racer* racer = r.get();
            if (!racer || racer->finished) continue;
            RaceProgress p = racer->progress();
            p.update(m_path, racer->transform().position(), waypointRadius);
            racer->setProgress(p);
            if (racer->lap >= laps) finish(*racer);
        }
        rank();
    }
    // Kept outside the racing block because the countdown must run on after `racing` is cleared.
    // With a delay of 0 the race end goes out in the same frame as the finish.
    if (m_raceEndIn >= 0.0f) {
        m_raceEndIn -= frame.dt;
        if (m_raceEndIn <= 0.0f) {
            // The countdown and flag are set before the message goes out, so an operation that
            // calls startRace() does not have its fresh state overwritten.
            m_raceEndIn = -1.0f;
            raceEnded = true;
            if (Object* target = raceEndTarget.get(); target && !raceEndOperation.empty()) {
                target->sendMessage(raceEndOperation, Value(playerRank));
            }
        }
    }
}

// ---- the driver ----

RaceManager* RaceDriver::manager() const {
    if (RaceManager* m = RaceManager::instance.get()) return m;
    return scene().findFirst<RaceManager>();
}

// Decided once: a Vehicle added after the start does not switch the driver over to physics
// steering.
void RaceDriver::onStart() { drivesVehicle = object().getComponent<Vehicle>() != nullptr; }

glm::vec3 RaceDriver::lanePoint(const RaceManager& m, float ahead) const {
    const Racer* racer = object().getComponent<Racer>();
    const float at = std::max(racer ? racer->distance : 0.0f, 0.0f) + ahead;
    const glm::vec3 p = m.path().pointAt(at);
    // The offset is square to the path's direction, taken from a point one metre further on. Where
    // the path heads +Z, an offset of 2 moves the point 2 metres along +X. If the two points
    // coincide there is no direction, and the path's own point is used.
    if (laneOffset == 0.0f) return p;
    const glm::vec3 along = flat(m.path().pointAt(at + 1.0f) - p);
    const float len = glm::length(along);
    if (len < 1e-4f) return p;
    const glm::vec3 dir = along / len;
    return p + glm::vec3(dir.z, 0.0f, -dir.x) * laneOffset;
}

// Returning true also guarantees that manager() is not null, which onPhysicsStep() relies on when
// it dereferences it.
bool RaceDriver::aim(float& angle) const {
    const Racer* racer = object().getComponent<Racer>();
    const RaceManager* m = manager();
    if (!racer || !m || !m->racing || racer->finished || !m->path().usable()) return false;
    angle = signedAngle(transform().forward(), lanePoint(*m, lookAhead) - transform().position());
    return true;
}

void RaceDriver::onFrame(const Frame& frame) {
    if (drivesVehicle) return;
    float angle = 0.0f;
    if (!aim(angle)) return;
    // Limits the turn to what this frame allows: 120 degrees per second over 0.02 s is at most 2.4
    // degrees either way.
    const float turn = std::clamp(angle, -turnRate * frame.dt, turnRate * frame.dt);
    const glm::quat rotation = glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 1.0f, 0.0f)) * transform().rotation();
    transform().setRotation(rotation);
    float pace = speed;
    if (auto* car = object().getComponent<RaceCarController>()) pace = car->pace(speed, std::abs(angle) < kStraight, frame.dt);
    // Uses the forward direction after the turn, flattened so the object keeps its height. The
    // straight test above uses the angle from before the turn.
    transform().setPosition(transform().position() + flat(transform().forward()) * (pace * frame.dt));
}

// Puts the car on its lane at the distance it had reached, facing a point 4 metres on. It keeps
// its own height plus half a metre, not the path's, and both velocities are cleared so the old
// motion does not carry on. The Racer's progress is left alone.
void RaceDriver::recover(const RaceManager& m) {
    const glm::vec3 at = lanePoint(m, 0.0f);
    const glm::vec3 ahead = lanePoint(m, 4.0f);
    transform().setPositionAndRotation({at.x, transform().position().y + 0.5f, at.z}, facing(ahead - at));
    if (auto* body = object().getComponent<Rigidbody>()) {
        body->setVelocity({0.0f, 0.0f, 0.0f});
        body->setAngularVelocity({0.0f, 0.0f, 0.0f});
    }
    m_stillFor = 0.0f;
    ++recoveries;
}

void RaceDriver::onPhysicsStep(const Frame& step) {
    Vehicle* car = drivesVehicle ? object().getComponent<Vehicle>() : nullptr;
    if (!car) return;
    float angle = 0.0f;
    if (!aim(angle)) {
        m_stillFor = 0.0f;
        // No race for this car: full brake, and the still timer is cleared so that waiting is not
        // taken for being stuck.
        car->setControls(0.0f, 0.0f, 1.0f);
        return;
    }
    const RaceManager& m = *manager();
    // An angle of 15 with a 30-degree steering limit gives half lock. The floor of 1 prevents
    // division by zero.
    const float steer = std::clamp(angle / std::max(car->maxSteerAngle, 1.0f), -1.0f, 1.0f);
    // Runs during the reversing as well, so the time since a reversal is counted from its start.
    if (m_sinceReverse >= 0.0f) m_sinceReverse += step.dt;
    // Once begun, backing away runs its full time with the steering mirrored; the stall check
    // below is skipped, so the still timer does not grow meanwhile.
    if (m_reverseFor > 0.0f) {
        m_reverseFor -= step.dt;
        car->setControls(-steer, -1.0f, 0.0f);
        return;
    }
    m_stillFor = std::abs(car->speed) < kCrawl ? m_stillFor + step.dt : 0.0f;
    if (stuckSeconds > 0.0f && m_stillFor >= stuckSeconds) {
        m_stillFor = 0.0f;
        // Backing away frees a nose from a wall or a bumper; a second stall
        // soon after, or a car off its wheels, needs putting back.
        const bool recently = m_sinceReverse >= 0.0f && m_sinceReverse < 4.0f * (stuckSeconds + reverseSeconds);
        // With the defaults, a stall less than 4 * (2.5 + 1.2) = 14.8 s after the last reversal
        // began goes straight to recover(), as does a car with fewer than three wheels down. This
        // step only arms the reversal; the controls change on the next one.
        if (reverseSeconds > 0.0f && !recently && car->wheelsOnGround >= 3) {
            m_reverseFor = reverseSeconds;
            m_sinceReverse = 0.0f;
            return;
        }
        recover(m);
        // Forgets the last reversal, so the next stall tries backing away first again.
        m_sinceReverse = -1.0f;
        return;
    }
    // Ease off before a bend, so the car turns in instead of running wide.
    const float bend = std::abs(signedAngle(transform().forward(), lanePoint(m, cornerLookAhead) - transform().position()));
    // The larger of the bend ahead and the present aiming error counts, capped at a right angle.
    // At 45 degrees sharpness is 0.5, so a speed of 12 with cornerSpeed 0.45 drops to 12 * 0.725 =
    // 8.7.
    const float sharpness = std::clamp(std::max(bend, std::abs(angle)) / 90.0f, 0.0f, 1.0f);
    float wanted = speed * (1.0f - (1.0f - cornerSpeed) * sharpness);
    // Multiplying by 90 turns sharpness back into degrees, so boost needs both the bend and the
    // aiming error below kStraight. The top speed applies after the easing.
    if (auto* controls = object().getComponent<RaceCarController>())
        wanted = controls->pace(wanted, sharpness * 90.0f < kStraight, step.dt);
    const float throttle = car->speed < wanted ? 1.0f : 0.0f;
    // Between the wanted pace and 1 m/s above it the car coasts, which keeps it from switching
    // between throttle and brake at every step.
    const float brake = car->speed > wanted + 1.0f ? 0.6f : 0.0f;
    car->setControls(steer, throttle, brake);
}

}  // namespace kits

using kits::RaceDriver;
using kits::RaceManager;
using kits::Racer;

MECHDRIVE_CLASS_NAMED(Racer, "Racer") {
    cls.field("isPlayer", &Racer::isPlayer)
        .field("lap", &Racer::lap)
        .field("nextWaypoint", &Racer::nextWaypoint)
        .field("distance", &Racer::distance)
        .field("rank", &Racer::rank)
        .field("finished", &Racer::finished)
        .field("finishPlace", &Racer::finishPlace)
        .field("finishTime", &Racer::finishTime);
}

MECHDRIVE_CLASS_NAMED(RaceDriver, "RaceDriver") {
    cls.field("speed", &RaceDriver::speed)
        .field("turnRate", &RaceDriver::turnRate)
        .field("lookAhead", &RaceDriver::lookAhead)
        .field("laneOffset", &RaceDriver::laneOffset)
        .field("cornerLookAhead", &RaceDriver::cornerLookAhead)
        .field("cornerSpeed", &RaceDriver::cornerSpeed)
        .field("stuckSeconds", &RaceDriver::stuckSeconds)
        .field("reverseSeconds", &RaceDriver::reverseSeconds)
        .field("drivesVehicle", &RaceDriver::drivesVehicle)
        .field("recoveries", &RaceDriver::recoveries);
}

// StopRace only clears `racing`: progress and ranks freeze where they are, but a race end already
// counting down still goes out.
MECHDRIVE_CLASS_NAMED(RaceManager, "RaceManager") {
    cls.instance(&RaceManager::instance)
        .field("pathContainer", &RaceManager::pathContainer)
        .field("spawnPointContainer", &RaceManager::spawnPointContainer)
        .field("laps", &RaceManager::laps)
        .field("waypointRadius", &RaceManager::waypointRadius)
        .field("autoStart", &RaceManager::autoStart)
        .field("racers", &RaceManager::racers)
        .field("finishTarget", &RaceManager::finishTarget)
        .field("finishOperation", &RaceManager::finishOperation)
        .field("raceEndTarget", &RaceManager::raceEndTarget)
        .field("raceEndOperation", &RaceManager::raceEndOperation)
        .field("raceEndDelay", &RaceManager::raceEndDelay)
        .field("endWhenPlayerIsLast", &RaceManager::endWhenPlayerIsLast)
        .field("racing", &RaceManager::racing)
        .field("playerFinished", &RaceManager::playerFinished)
        .field("raceEnded", &RaceManager::raceEnded)
        .field("playerRank", &RaceManager::playerRank)
        .field("finishedCount", &RaceManager::finishedCount)
        .field("raceTime", &RaceManager::raceTime)
        .field("pathLength", &RaceManager::pathLength)
        .op("StartRace", &RaceManager::startRace)
        .op("StopRace", &RaceManager::stopRace)
        .op("SetPathContainer", [](RaceManager& m, Ref<Object> c) { m.setPathContainer(c.get()); })
        .op("SetSpawnPointContainer", [](RaceManager& m, Ref<Object> c) { m.setSpawnPointContainer(c.get()); });
}
