/*
 * Walks a scene object along the navigation mesh by keeping a matching agent in a Detour crowd.
 * Public fields are plain values: beforeStep() compares them with the last applied copies and
 * passes changes to the crowd, and afterStep() copies position, velocity and path state back. An
 * m_crowdIndex of -1 means the agent is out of the crowd; place() brings it in and leaveCrowd()
 * takes it out. m_wantsDestination is kept apart from crowd membership, so a destination survives
 * leaving and is requested again on the next placement.
 */
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/log.h"
#include "platform/nav/navmesh.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace platform {

namespace {

// An agent this close to its destination has arrived, whatever its stopping distance.
constexpr float kArrived = 0.1f;
// Half sizes of the search box around a destination: the mesh must lie within 2 units sideways and
// 4 up or down, or the request is refused.
const float kTargetExtents[3] = {2.0f, 4.0f, 2.0f};

bool finite3(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string who(const NavMeshAgent& a) { return "NavMeshAgent on \"" + a.object().name() + "\""; }

}  // namespace

NavMeshAgent::NavMeshAgent() = default;

// NavMesh lists its agents by raw pointer, so an agent still tied to it has to be taken out before
// its memory goes.
NavMeshAgent::~NavMeshAgent() {
    if (m_nav) m_nav->removeAgent(*this);
}

void NavMeshAgent::onEnable() {
    NavMesh::of(scene()).addAgent(*this);
    m_seenPosition = transform().position();
}

void NavMeshAgent::onDisable() {
    if (m_nav) m_nav->removeAgent(*this);
}

// The index is cleared even when no crowd is left, so an old slot number is not used on a crowd
// built later.
void NavMeshAgent::leaveCrowd() {
    if (m_crowdIndex >= 0 && m_nav && m_nav->crowd()) m_nav->crowd()->removeAgent(m_crowdIndex);
    m_crowdIndex = -1;
}

// Repairs unusable field values first, then updates the crowd only if something differs from the
// applied copies.
void NavMeshAgent::applyParams() {
    // Applied copies start at -1, so the fallback is used until a first placement. After that the
    // last good value returns: a radius set to 0 after running at 0.7 goes back to 0.7, while a
    // speed of 0 is accepted.
    auto check = [this](float& v, float& applied, float fallback, bool zeroOk, const char* name) {
        if (std::isfinite(v) && (v > 0.0f || (zeroOk && v == 0.0f))) return;
        Log::error(who(*this) + ": " + name + " must be " + (zeroOk ? "0 or more" : "above 0") + "; put back");
        v = applied >= 0.0f ? applied : fallback;
    };
    check(speed, m_appliedSpeed, 3.5f, true, "speed");
    check(acceleration, m_appliedAcceleration, 8.0f, true, "acceleration");
    check(radius, m_appliedRadius, 0.5f, false, "radius");
    check(height, m_appliedHeight, 2.0f, false, "height");
    check(separationWeight, m_appliedSeparation, 2.0f, true, "separation weight");
    if (!std::isfinite(stoppingDistance) || stoppingDistance < 0.0f) {
        Log::error(who(*this) + ": stopping distance must be 0 or more; using 0");
        stoppingDistance = 0.0f;
    }
    // Outside the crowd there is nothing to update; place() fills in the applied copies once it
    // has a slot.
    if (m_crowdIndex < 0) return;
    if (speed == m_appliedSpeed && acceleration == m_appliedAcceleration && radius == m_appliedRadius &&
        height == m_appliedHeight && separationWeight == m_appliedSeparation) {
        return;
    }
    m_appliedSpeed = speed;
    m_appliedAcceleration = acceleration;
    m_appliedRadius = radius;
    m_appliedHeight = height;
    m_appliedSeparation = separationWeight;
    const dtCrowdAgentParams p = crowdParams();
    m_nav->crowd()->updateAgentParameters(m_crowdIndex, &p);
}

dtCrowdAgentParams NavMeshAgent::crowdParams() {
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = speed;
    // Both ranges scale with the body: a radius of 0.5 looks for neighbours within 6 units and
    // shortens its path over up to 15.
    p.collisionQueryRange = radius * 12.0f;
    p.pathOptimizationRange = radius * 30.0f;
    p.separationWeight = separationWeight;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = this;
    return p;
}

// Snaps the position to the nearest polygon and joins the crowd there. Needs m_nav set and the
// agent out of the crowd; on false it stays out, and beforeStep() tries again.
bool NavMeshAgent::place(const glm::vec3& position) {
    dtNavMeshQuery* q = m_nav->query();
    if (!q || !finite3(position)) return false;
    // The vertical reach grows with the agent: a height of 3 searches 3 units up and down, a
    // height of 1 still searches 2.
    const float extents[3] = {2.0f, std::max(2.0f, height), 2.0f};
    dtPolyRef ref = 0;
    float nearest[3];
    q->findNearestPoly(&position.x, extents, &m_nav->filter(), &ref, nearest);
    if (!ref) {
        // Placement is retried at each step, so the flag limits this warning to once until a
        // polygon is found again.
        if (!m_reportedOffMesh) Log::warning(who(*this) + " is not on the navigation mesh; waiting to be warped onto it");
        m_reportedOffMesh = true;
        return false;
    }
    m_reportedOffMesh = false;
    applyParams();  // not in the crowd yet: only puts bad field values back
    const dtCrowdAgentParams p = crowdParams();
    const int index = m_nav->crowd()->addAgent(nearest, &p);
    if (index < 0) {
        Log::error(who(*this) + ": the crowd is full (" + std::to_string(m_nav->settings().maxAgents) + " agents)");
        return false;
    }
    m_crowdIndex = index;
    m_appliedSpeed = speed;
    m_appliedAcceleration = acceleration;
    m_appliedRadius = radius;
    m_appliedHeight = height;
    m_appliedSeparation = separationWeight;
    if (updatePosition) transform().setPosition({nearest[0], nearest[1], nearest[2]});
    // Taken after the snap above; otherwise beforeStep() would mistake the snap for a move from
    // outside and leave the crowd.
    m_seenPosition = transform().position();
    if (m_wantsDestination && !isStopped) requestTarget();
    return true;
}

// Hands m_requested to the crowd. When no polygon is near, the wish is dropped, so the same bad
// point is not looked up again at each step.
bool NavMeshAgent::requestTarget() {
    if (m_crowdIndex < 0) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    m_nav->query()->findNearestPoly(&m_requested.x, kTargetExtents, &m_nav->filter(), &ref, nearest);
    if (!ref) {
        Log::warning(who(*this) + ": destination is not near the navigation mesh; no path");
        m_wantsDestination = false;
        hasPath = false;
        return false;
    }
    m_nav->crowd()->requestMoveTarget(m_crowdIndex, ref, nearest);
    hasPath = true;
    // The crowd searches for the path during its own updates; afterStep() replaces this guess with
    // the real state.
    pathPending = true;
    return true;
}

bool NavMeshAgent::setDestination(const glm::vec3& target) {
    if (!finite3(target)) {
        Log::error(who(*this) + ": destination is not a number; ignored");
        return false;
    }
    // Setting both keeps beforeStep() from seeing a difference and requesting the same point
    // twice. It happens before the checks below, so an agent not yet enabled still remembers where
    // to go.
    destination = m_requested = target;
    m_wantsDestination = true;
    if (!m_nav) {
        Log::warning(who(*this) + ": setDestination on an agent that is not enabled");
        return false;
    }
    // Here true can mean only that the destination is remembered. place() requests the target
    // itself, and requestTarget() clears m_wantsDestination on failure, which is why that flag is
    // the result.
    if (m_crowdIndex < 0) {
        if (!m_nav->ensureBuilt()) return true;  // paths once a mesh exists
        if (!place(transform().position())) return true;
        return m_wantsDestination;
    }
    if (isStopped) return true;
    return requestTarget();
}

// Leaves destination equal to m_requested, so writing the same point to the field again starts
// nothing; setDestination() does.
void NavMeshAgent::resetPath() {
    m_wantsDestination = false;
    hasPath = false;
    pathPending = false;
    remainingDistance = 0.0f;
    if (m_crowdIndex >= 0) m_nav->crowd()->resetMoveTarget(m_crowdIndex);
}

bool NavMeshAgent::warp(const glm::vec3& position) {
    if (!finite3(position)) {
        Log::error(who(*this) + ": warp position is not a number; ignored");
        return false;
    }
    if (!m_nav || !m_nav->ensureBuilt()) return false;
    // Leaving first makes the crowd start afresh at the new point, without the old velocity or
    // corridor. A wanted destination is requested again by place().
    leaveCrowd();
    return place(position);
}

glm::vec3 NavMeshAgent::nextPosition() const {
    if (m_crowdIndex < 0 || !m_nav || !m_nav->crowd()) return transform().position();
    const float* p = m_nav->crowd()->getAgent(m_crowdIndex)->npos;
    return {p[0], p[1], p[2]};
}

// Order matters: the agent must be in the crowd before parameters and targets can be applied to
// it.
void NavMeshAgent::beforeStep() {
    const glm::vec3 p = transform().position();
    if (m_crowdIndex >= 0 && p != m_seenPosition) leaveCrowd();  // moved by someone else: start from there
    if (m_crowdIndex < 0 && !place(p)) return;
    applyParams();
    if (destination != m_requested) setDestination(destination);
    // Acts only on a change of isStopped. Stopping drops the crowd's target but keeps
    // m_wantsDestination, so releasing the agent resumes the same trip.
    if (isStopped != m_stoppedApplied) {
        m_stoppedApplied = isStopped;
        if (isStopped) m_nav->crowd()->resetMoveTarget(m_crowdIndex);
        else if (m_wantsDestination) requestTarget();
    }
}

void NavMeshAgent::afterStep(float dt) {
    if (m_crowdIndex < 0) return;
    const dtCrowdAgent* ag = m_nav->crowd()->getAgent(m_crowdIndex);
    velocity = {ag->vel[0], ag->vel[1], ag->vel[2]};
    const glm::vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (updatePosition) transform().setPosition(pos);
    // Read back from the transform instead of copied from pos, so the exact comparison in
    // beforeStep() holds when updatePosition is off or the transform rounds.
    m_seenPosition = transform().position();

    // Below this speed the direction is mostly noise, so the object keeps its heading.
    const float flat = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    if (updateRotation && flat > 0.05f) {
        // Face the way it walks, turning no faster than angularSpeed.
        const glm::quat target = glm::angleAxis(std::atan2(velocity.x, velocity.z), glm::vec3(0, 1, 0));
        const glm::quat current = transform().rotation();
        // A quaternion and its negative are the same rotation, hence fabs for the shorter turn;
        // min keeps rounding above 1 from making acos return NaN.
        const float angle = 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(current, target))));
        // At 120 degrees per second and a dt of 0.02 the step is 2.4 degrees, so a 90 degree turn
        // advances by 2.4/90 of the way.
        const float step = glm::radians(std::max(0.0f, angularSpeed)) * dt;
        transform().setRotation(angle <= step || angle <= 1e-5f ? target : glm::slerp(current, target, step / angle));
    }

    if (!m_wantsDestination) {
        hasPath = false;
        pathPending = false;
        return;
    }
    pathPending = ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        Log::warning(who(*this) + ": no path to the destination");
        m_wantsDestination = false;
        hasPath = false;
        return;
    }
    if (isStopped) return;
    // Sums the legs through the known corners: from (0,0,0) by (3,0,0) to (3,0,4) gives 3 + 4 = 7.
    float d = 0.0f;
    glm::vec3 prev = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
        d += glm::length(c - prev);
        prev = c;
    }
    // The crowd keeps only the next few corners. If the last is not the path's end, the rest is
    // estimated as a straight line to the target.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        d += glm::length(glm::vec3(ag->targetPos[0], ag->targetPos[1], ag->targetPos[2]) - prev);
    }
    remainingDistance = d;
    // A pending path has no reliable length yet, so arrival waits for it. Clearing the wish means
    // an agent pushed away later does not walk back.
    if (!pathPending && d <= std::max(stoppingDistance, kArrived)) {
        m_nav->crowd()->resetMoveTarget(m_crowdIndex);
        m_wantsDestination = false;
        hasPath = false;
    }
}

// Lookups by name use these strings, so changing one breaks callers that the compiler cannot point
// out.
MECHDRIVE_CLASS(NavMeshAgent) {
    cls.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("separationWeight", &NavMeshAgent::separationWeight)
        .field("isStopped", &NavMeshAgent::isStopped)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("destination", &NavMeshAgent::destination)
        .field("remainingDistance", &NavMeshAgent::remainingDistance)
        .field("hasPath", &NavMeshAgent::hasPath)
        .field("pathPending", &NavMeshAgent::pathPending)
        .field("velocity", &NavMeshAgent::velocity)
        .op("SetDestination", &NavMeshAgent::setDestination)
        .op("ResetPath", &NavMeshAgent::resetPath)
        .op("Warp", &NavMeshAgent::warp);
}

}  // namespace platform
