/*
 * Runs a race around a closed loop of waypoints and steers the cars that have a driver. startRace
 * builds the path, puts the racers on the grid and measures them; onFrame then updates unfinished
 * racers, hands out finishing places and ranks the field. The player's finish arms a countdown
 * that ends in a second message. Drivers read the manager's path and racing flag, plus the
 * distance stored on their own Racer, so progress must be kept current for them to aim well.
 */
#include "kits/racing/race_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/physics.h"
#include "platform/physics/vehicle.h"

using namespace platform;

namespace kits {

platform::Ref<RaceManager> RaceManager::instance;

namespace {

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// Degrees from the forward direction to `to`, positive to the right (+X of a
// car facing +Z).
float signedAngle(glm::vec3 forward, glm::vec3 to) {
    // Neither vector needs unit length: both dot products carry the same two lengths, which atan2
    // cancels. Forward (0, 0, 1) gives right (1, 0, 0), so a target at (1, 0, 1) yields atan2(1,
    // 1), 45 degrees.
    forward = flat(forward);
    to = flat(to);
    const glm::vec3 right{forward.z, 0.0f, -forward.x};
    return glm::degrees(std::atan2(glm::dot(to, right), glm::dot(to, forward)));
}

glm::quat facing(glm::vec3 direction) {
    direction = flat(direction);
    // A direction with no ground part has no yaw, so the identity rotation is used; otherwise (1,
    // 0, 0) gives a yaw of 90 degrees.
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
    if (!m_path.usable()) {
        Log::error("race \"" + object().name() + "\" has no path of two waypoints or more");
        return;
    }
    if (racers.empty()) {
        for (Racer* r : scene().findAll<Racer>()) racers.emplace_back(r);
    }
    Object* grid = spawnPointContainer.get();
    const glm::quat heading = facing(m_path.point(1) - m_path.point(0));
    for (size_t i = 0; i < racers.size(); ++i) {
        Racer* r = racers[i].get();
        if (!r) continue;
        // Slots go by list index: an emptied reference leaves its slot vacant, and racers past the
        // last slot stay where they are but are still reset below.
        if (grid && i < grid->childCount()) {
            const Transform& spot = grid->child(i)->transform();
            r->transform().setPositionAndRotation(spot.position(), heading);
            if (auto* body = r->object().getComponent<Rigidbody>()) body->setVelocity({0.0f, 0.0f, 0.0f});
        }
        r->setProgress({});
        r->finished = false;
        r->finishPlace = 0;
        r->finishTime = 0.0f;
        // Measuring from the starting position gives cars behind the line negative distances, so
        // the rank() call below already orders the grid before the first frame.
        RaceProgress p;
        p.update(m_path, r->transform().position(), waypointRadius);
        r->setProgress(p);
    }
    racing = true;
    playerFinished = raceEnded = false;
    playerRank = finishedCount = 0;
    raceTime = 0.0f;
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
    // Finishers come before those still driving, by place and whatever their distance; the rest go
    // farthest first. The sort is stable, so equal distances keep list order.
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

void RaceManager::finish(Racer& racer) {
    racer.finished = true;
    // Places follow the order of calls: racers finishing in the same frame are placed in list
    // order.
    racer.finishPlace = ++finishedCount;
    racer.finishTime = raceTime;
    // Only the player's first finish goes further; rivals just take their place and the race keeps
    // running.
    if (!racer.isPlayer || playerFinished) return;
    playerFinished = true;
    playerRank = racer.finishPlace;
    if (Object* target = finishTarget.get(); target && !finishOperation.empty()) target->sendMessage(finishOperation);
    // A delay of zero or less becomes 0, which falls due in this same frame, as onFrame runs the
    // countdown after the finishes.
    m_raceEndIn = std::max(raceEndDelay, 0.0f);
}

void RaceManager::onFrame(const Frame& frame) {
    if (racing) {
        raceTime += frame.dt;
        for (const auto& r : racers) {
            Racer* racer = r.get();
            if (!racer || racer->finished) continue;
            RaceProgress p = racer->progress();
            p.update(m_path, racer->transform().position(), waypointRadius);
            racer->setProgress(p);
            // The lap count goes up on each return to waypoint 0, not at the start itself, so with
            // laps at 2 a racer finishes on its second return.
            if (racer->lap >= laps) finish(*racer);
        }
        rank();
    }
    // Negative means no countdown. This stands outside the racing check, so stopRace does not
    // cancel a race end already pending.
    if (m_raceEndIn >= 0.0f) {
        m_raceEndIn -= frame.dt;
        if (m_raceEndIn <= 0.0f) {
            // Disarmed before the message goes out, so one finish sends it once.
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

void RaceDriver::onStart() { drivesVehicle = object().getComponent<Vehicle>() != nullptr; }

bool RaceDriver::aim(float& angle) const {
    const Racer* racer = object().getComponent<Racer>();
    const RaceManager* m = manager();
    if (!racer || !m || !m->racing || racer->finished || !m->path().usable()) return false;
    // A car on the grid has a negative distance, say -8. Unclamped, -8 + 5 would be -3, a point
    // just before the line at the far end of the loop; clamped, it aims 5 m past the start.
    const glm::vec3 target = m->path().pointAt(std::max(racer->distance, 0.0f) + lookAhead);
    angle = signedAngle(transform().forward(), target - transform().position());
    return true;
}

void RaceDriver::onFrame(const Frame& frame) {
    if (drivesVehicle) return;
    float angle = 0.0f;
    if (!aim(angle)) return;
    const float turn = std::clamp(angle, -turnRate * frame.dt, turnRate * frame.dt);
    const glm::quat rotation = glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 1.0f, 0.0f)) * transform().rotation();
    transform().setRotation(rotation);
    transform().setPosition(transform().position() + flat(transform().forward()) * (speed * frame.dt));
}

void RaceDriver::onPhysicsStep(const Frame&) {
    Vehicle* car = drivesVehicle ? object().getComponent<Vehicle>() : nullptr;
    if (!car) return;
    float angle = 0.0f;
    if (!aim(angle)) {
        car->setControls(0.0f, 0.0f, 1.0f);
        return;
    }
    // Full lock is reached at maxSteerAngle: 15 degrees with a limit of 30 gives 0.5. The floor of
    // 1 keeps a zero limit from dividing by zero.
    const float steer = std::clamp(angle / std::max(car->maxSteerAngle, 1.0f), -1.0f, 1.0f);
    // Ease off in tight corners so the car turns instead of running wide.
    const float wanted = speed * (std::abs(steer) > 0.8f ? 0.6f : 1.0f);
    const float throttle = car->speed < wanted ? 1.0f : 0.0f;
    // Between wanted and wanted + 2 the car coasts, so it does not flip between throttle and
    // brake. With speed at 12, a tight corner means throttle below 7.2 and half brake above 9.2.
    const float brake = car->speed > wanted + 2.0f ? 0.5f : 0.0f;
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
        .field("drivesVehicle", &RaceDriver::drivesVehicle);
}

// Operations hand over a Ref while the setters take a plain pointer, hence the lambdas.
// SetPathContainer reads the path at once, whereas a write to the pathContainer field waits for
// StartRace.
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
