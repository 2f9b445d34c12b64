/*
 * Steers a navmesh agent round a list of waypoints or after the player. onStart() gathers the
 * agent, the points and a first target, and onFrame() measures the distance, moves on at arrival
 * and renews the path during a chase. Targets are set through headFor(), which notes in m_issued
 * whether the agent accepted the destination, so onFrame() can repeat a refused one.
 * local_moving_bool switches the frame work on and off.
 */
#include "combat/enemies/ai_custom.h"

#include <glm/geometric.hpp>

#include "level/level_stats.h"
#include "platform/animation/animator.h"
#include "platform/nav/navmesh.h"
#include "platform/physics/physics.h"

using namespace platform;

void AI_custom::setWalk(bool on) {
    // The Walk parameter is driven for crocodiles only; tanks leave here.
    if (!is_crocodile) return;
    if (auto* anim = object().getComponent<Animator>()) anim->setBool("Walk", on);
}

Object* AI_custom::nextWaypoint() {
    if (waypoint_container.empty()) return nullptr;
    const int n = static_cast<int>(waypoint_container.size());
    for (int tries = 0; tries < n; ++tries) {
        // Steps before it reads, so the starting counter of -1 yields index 0. With three
        // waypoints it runs -1, 0, 1, 2, 0. Trying at most n entries skips destroyed waypoints and
        // still ends when all are gone.
        counter = counter + 1 >= n ? 0 : counter + 1;
        if (Object* w = waypoint_container[static_cast<size_t>(counter)].get()) return w;
    }
    return nullptr;
}

void AI_custom::headFor(Object* where) {
    target_waypoint = where ? Ref<Object>(where) : Ref<Object>();
    // An agent still switched off (an enemy dropping in) takes the
    // destination once it is on.
    m_issued = agent && where && agent->isActiveAndEnabled() && agent->setDestination(where->transform().position());
    // True even when the agent refused the destination; otherwise onFrame() would return early and
    // never retry it.
    local_moving_bool = where != nullptr;
    if (where) setWalk(true);
}

void AI_custom::onStart() {
    if (auto* a = object().getComponentInChildren<NavMeshAgent>()) agent = Ref<NavMeshAgent>(a);
    if (Object* level = scene().find("PointBasedLevel")) {
        if (auto* stats = level->getComponent<::LevelStats>()) LevelStats = Ref<::LevelStats>(stats);
    }
    if (is_point_mode) {
        // Cleared before the level's points are looked up, so a missing point level leaves the
        // list empty and the player becomes the target.
        waypoint_container.clear();
        Object* points = nullptr;
        if (LevelStats) points = (is_crocodile ? LevelStats->croco_points : LevelStats->tank_points).get();
        if (points)
            for (size_t i = 0; i < points->childCount(); ++i) waypoint_container.emplace_back(points->child(i));
        else Log::warning("AI_custom on \"" + object().name() + "\": point mode with no point level's " +
                          (is_crocodile ? "croco_points" : "tank_points") + "; it chases the player");
    }
    if (agent) {
        agent->updatePosition = true;
        agent->updateRotation = true;
    }
    if (!is_crocodile && !rb) {
        if (auto* body = object().getComponent<Rigidbody>()) rb = Ref<Rigidbody>(body);
    }
    Object* player = scene().findWithTag("Player");
    // The first waypoint is counted even by a chase, so the patrol after it
    // goes on from the second.
    Object* waypoint = nextWaypoint();
    Object* first = spawnnerObj ? player : waypoint;
    // No waypoints to walk: the player is the only place worth going.
    headFor(first ? first : player);
}

void AI_custom::onFrame(const Frame& frame) {
    if (!agent || !agent->isActiveAndEnabled() || !local_moving_bool) return;
    // The target was destroyed: go on to the next waypoint, or to the player if there is no list.
    if (!target_waypoint) {
        headFor(waypoint_container.empty() ? scene().findWithTag("Player") : nextWaypoint());
        return;
    }
    const glm::vec3 goal = target_waypoint->transform().position();
    if (!m_issued) {
        // The timer starts at 0, so the first retry comes on the first frame with an active agent
        // and later ones every 0.5 s. The chase below shares this timer.
        m_chaseIn -= frame.dt;
        if (m_chaseIn > 0.0f) return;
        m_chaseIn = kChaseRefresh;
        m_issued = agent->setDestination(goal);
        if (!m_issued) return;
    }
    distance = glm::distance(transform().position(), goal);
    const bool chasing = target_waypoint->compareTag("Player");
    // headFor() has to come last, as it turns walking and movement back on. A chase that gets this
    // close becomes a patrol if there are waypoints; without them the same target is taken again.
    if (distance <= stop_distance) {
        setWalk(false);
        local_moving_bool = false;
        Object* next = nextWaypoint();
        headFor(next ? next : target_waypoint.get());
        return;
    }
    if (chasing) {
        // Waypoints keep the path they were given; only a chase asks for a new one as its target
        // moves.
        m_chaseIn -= frame.dt;
        if (m_chaseIn <= 0.0f) {
            agent->setDestination(goal);
            m_chaseIn = kChaseRefresh;
        }
    }
}

// The target is kept, so start_movement() carries on towards the same place.
void AI_custom::stop_movement() {
    if (agent) agent->isStopped = true;
    local_moving_bool = false;
}

void AI_custom::start_movement() {
    if (agent) agent->isStopped = false;
    local_moving_bool = true;
}

MECHDRIVE_CLASS(AI_custom) {
    cls.field("is_point_mode", &AI_custom::is_point_mode)
        .field("is_crocodile", &AI_custom::is_crocodile)
        .field("agent", &AI_custom::agent)
        .field("waypoint_container", &AI_custom::waypoint_container)
        .field("target_waypoint", &AI_custom::target_waypoint)
        .field("distance", &AI_custom::distance)
        .field("stop_distance", &AI_custom::stop_distance)
        .field("counter", &AI_custom::counter)
        .field("local_moving_bool", &AI_custom::local_moving_bool)
        .field("track_mesh_renderer", &AI_custom::track_mesh_renderer)
        .field("rb", &AI_custom::rb)
        .field("LevelStats", &AI_custom::LevelStats)
        .field("spawnnerObj", &AI_custom::spawnnerObj)
        .op("stop_movement", &AI_custom::stop_movement)
        .op("start_movement", &AI_custom::start_movement);
}
