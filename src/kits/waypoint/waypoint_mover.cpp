/*
 * Moves an object in straight lines from point to point by writing its transform each frame.
 * `onFrame` finds a living point, then either steps towards it or lands on it and calls `advance`,
 * which picks the next index and raises the event. `restartAt` and `jumpTo` reset the same index,
 * count and end mark that `advance` changes.
 */
#include "kits/waypoint/waypoint_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "kits/waypoint/waypoint_route.h"

namespace kits {

using namespace platform;

Object* WaypointMover::pointAt(int index) const {
    if (index < 0 || index >= static_cast<int>(waypoints.size())) return nullptr;
    return waypoints[static_cast<size_t>(index)].get();
}

void WaypointMover::restartAt(int index) {
    const int n = static_cast<int>(waypoints.size());
    // The empty case is separate because std::clamp is undefined when the upper bound, here -1, is
    // below the lower one.
    currentIndex = n == 0 ? 0 : std::clamp(index, 0, n - 1);
    reachedCount = 0;
    finished = false;
}

// The landing counts as a reach: the event is raised and reachedCount becomes 1. Jumping to the
// last point of a path that does not loop therefore finishes it.
void WaypointMover::jumpTo(int index) {
    restartAt(index);
    if (Object* p = pointAt(currentIndex)) {
        transform().setPosition(p->transform().position());
        advance();
    }
}

void WaypointMover::advance() {
    const int n = static_cast<int>(waypoints.size());
    const int reached = currentIndex;
    ++reachedCount;
    if (currentIndex + 1 < n) {
        ++currentIndex;
    } else if (loop) {
        currentIndex = 0;
    } else {
        finished = true;
    }
    // Raised last, so a listener sees the new state and may call `restartAt` without having it
    // overwritten.
    onWaypointReached.raise(reached);
}

void WaypointMover::onFrame(const Frame& frame) {
    // With no time passing, a point already in reach would otherwise still be counted.
    if (!moving || finished || waypoints.empty() || frame.dt <= 0.0f) return;
    // Skip points that no longer exist, at most once round the list.
    for (size_t tries = 0; tries < waypoints.size() && !pointAt(currentIndex); ++tries) {
        if (currentIndex + 1 < static_cast<int>(waypoints.size())) ++currentIndex;
        else if (loop) currentIndex = 0;
        else { finished = true; return; }
    }
    Object* target = pointAt(currentIndex);
    // A looping list with no living points ends up here; it is not finished and looks again next
    // frame.
    if (!target) return;

    Transform& t = transform();
    const glm::vec3 from = t.position();
    const glm::vec3 to = target->transform().position();
    const glm::vec3 delta = to - from;
    const float distance = glm::length(delta);
    const float step = std::max(speed, 0.0f) * frame.dt;
    // Counting the step prevents overshooting: at speed 10 and a frame of 0.1 seconds, the object
    // lands from 1 metre away despite a reachDistance of 0.5. A distance of zero also ends here,
    // so the division below is sound.
    if (distance <= std::max(reachDistance, step)) {
        t.setPosition(to);
        advance();
        return;
    }
    const glm::vec3 dir = delta / distance;
    t.setPosition(from + dir * step);
    // A nearly vertical way gives no clear heading, so the rotation is kept.
    if (faceTravel && glm::length(glm::vec2(dir.x, dir.z)) > 1e-3f) {
        const glm::quat want = lookRotation(dir);
        // A quaternion and its negative are the same rotation, hence the absolute value; the
        // minimum keeps rounding from taking acos out of its range.
        const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(t.rotation(), want)))));
        const float maxTurn = std::max(turnSpeed, 0.0f) * frame.dt;
        // The share of the turn allowed this frame: 180 degrees a second over 0.02 seconds is 3.6
        // degrees, so with 36 to go k is 0.1.
        const float k = angle <= maxTurn || angle < 1e-3f ? 1.0f : maxTurn / angle;
        t.setRotation(glm::slerp(t.rotation(), want, k));
    }
}

MECHDRIVE_CLASS_NAMED(WaypointMover, "WaypointMover") {
    cls.field("waypoints", &WaypointMover::waypoints)
        .field("speed", &WaypointMover::speed)
        .field("turnSpeed", &WaypointMover::turnSpeed)
        .field("reachDistance", &WaypointMover::reachDistance)
        .field("loop", &WaypointMover::loop)
        .field("faceTravel", &WaypointMover::faceTravel)
        .field("moving", &WaypointMover::moving)
        .field("currentIndex", &WaypointMover::currentIndex)
        .field("reachedCount", &WaypointMover::reachedCount)
        .field("finished", &WaypointMover::finished)
        .field("onWaypointReached", &WaypointMover::onWaypointReached)
        .op("StartMoving", &WaypointMover::startMoving)
        .op("StopMoving", &WaypointMover::stopMoving)
        .op("RestartAt", &WaypointMover::restartAt)
        .op("JumpTo", &WaypointMover::jumpTo)
        .op("FollowRoute", [](WaypointMover& m, Ref<WaypointRoute> r) { if (r) m.followRoute(*r); });
}

}  // namespace kits
