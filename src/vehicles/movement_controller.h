#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
class NavMeshAgent;
}  // namespace platform

// A waypoint walker for characters and traffic on the navigation mesh. The
// agent moves the object; the walker turns it to face the point it heads
// for. It starts toward the point after `counter` (so toward point 1 from a
// fresh 0). Past the last point it starts over at point 0, except that a
// traffic car (its damage receiver says `is_traffic`) asks that receiver for
// a replacement and is removed.
class movement_controller : public platform::Behaviour {
public:
    platform::Ref<platform::NavMeshAgent> agent;
    std::vector<platform::Ref<platform::Object>> waypoint_container;
    platform::Ref<platform::Object> target_waypoint;
    float distance = 0.0f;
    float stop_distance = 1.0f;
    int counter = 0;
    bool local_moving_bool = false;

    // How fast the object turns toward its waypoint, degrees a second: a
    // car swings round a corner instead of snapping.
    float turnSpeed = 240.0f;

    // Read back: the end of the list was passed this often.
    int laps = 0;

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;

private:
    void headFor();
    void nextTarget();
    // Whether a behaviour of the object marks it as traffic, through the
    // registry: this library does not know the damage receiver's class.
    platform::Component* trafficReceiver() const;
};
