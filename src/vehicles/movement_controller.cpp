/*
 * Walks an object along a list of waypoints, with the navigation agent moving it and onFrame
 * turning it. onStart picks the first point and headFor sends the agent there; on arrival onFrame
 * calls nextTarget, which advances counter and calls headFor again. local_moving_bool gates the
 * frame work, and headFor is what sets it. At the end of the list, an object with a component
 * marked as traffic is replaced and destroyed instead of looping.
 */
#include "vehicles/movement_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/log.h"
#include "platform/nav/navmesh.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/transform.h"

using namespace platform;

void movement_controller::onStart() {
    if (!agent) agent = Ref<NavMeshAgent>(object().getComponent<NavMeshAgent>());
    if (!agent) {
        Log::error("movement_controller on \"" + object().name() + "\": no navigation agent to walk with; it stays put");
        return;
    }
    // onFrame writes the rotation itself, so the agent must not turn the object as well.
    agent->updateRotation = false;
    agent->updatePosition = true;
    agent->isStopped = true;
    if (waypoint_container.empty()) return;
    ++counter;
    // With a single waypoint, counter goes from 0 to 1 and wraps to 0, so that point is still
    // used.
    if (counter >= static_cast<int>(waypoint_container.size()) || counter < 0) counter = 0;
    headFor();
}

void movement_controller::headFor() {
    if (counter < 0 || counter >= static_cast<int>(waypoint_container.size())) return;
    target_waypoint = waypoint_container[static_cast<size_t>(counter)];
    if (!target_waypoint || !agent) return;
    agent->isStopped = false;
    agent->setDestination(target_waypoint->transform().position());
    local_moving_bool = true;
}

Component* movement_controller::trafficReceiver() const {
    for (const auto& c : object().components()) {
        const ClassInfo* info = c->classInfo();
        const FieldInfo* field = info ? info->field("is_traffic") : nullptr;
        // The field is found by name alone, so its type and getter are checked before it is read.
        if (!field || field->type != ValueType::Bool || field->isStatic || !field->get) continue;
        bool traffic = false;
        if (field->get(c.get(), 0).toBool(traffic) && traffic) return c.get();
    }
    return nullptr;
}

void movement_controller::nextTarget() {
    ++counter;
    if (counter >= static_cast<int>(waypoint_container.size())) {
        counter = 0;
        ++laps;
        if (Component* receiver = trafficReceiver()) {
            // The receiver belongs to this object, so it is called before the object is destroyed.
            receiver->call("spawn_from_movementcontroller");
            scene().destroy(object());
            local_moving_bool = false;
            return;
        }
    }
    headFor();
}

void movement_controller::onFrame(const Frame& frame) {
    if (!local_moving_bool || !target_waypoint || object().destroying()) return;
    const glm::vec3 here = transform().position();
    const glm::vec3 there = target_waypoint->transform().position();
    // Arrival is measured with height included, while the turn below ignores height to keep the
    // object from tilting.
    distance = glm::length(there - here);
    glm::vec3 ahead = there - here;
    ahead.y = 0.0f;
    if (glm::length(ahead) > 1e-3f && frame.dt > 0.0f) {
        const glm::quat want = lookRotation(glm::normalize(ahead));
        const glm::quat have = transform().rotation();
        // The absolute value treats q and -q as the same rotation, and the cap at 1 keeps rounding
        // from pushing acos into NaN.
        const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(have, want)))));
        const float step = turnSpeed * frame.dt;
        // At 240 degrees a second, a 0.02 s frame allows 4.8 degrees, about 0.053 of a 90 degree
        // turn. Small angles go straight to the goal, which also avoids dividing by zero.
        transform().setRotation(angle <= step ? want : glm::slerp(have, want, step / angle));
    }
    if (distance <= stop_distance) {
        // Stopping comes before nextTarget because headFor undoes both settings when there is
        // another point to reach.
        if (agent) agent->isStopped = true;
        local_moving_bool = false;
        nextTarget();
    }
}

MECHDRIVE_CLASS(movement_controller) {
    cls.field("agent", &movement_controller::agent)
        .field("waypoint_container", &movement_controller::waypoint_container)
        .field("target_waypoint", &movement_controller::target_waypoint)
        .field("distance", &movement_controller::distance)
        .field("stop_distance", &movement_controller::stop_distance)
        .field("counter", &movement_controller::counter)
        .field("local_moving_bool", &movement_controller::local_moving_bool)
        .field("turnSpeed", &movement_controller::turnSpeed)
        .field("laps", &movement_controller::laps);
}
