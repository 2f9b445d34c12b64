#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/multicast.h"

namespace platform {
class Object;
}

namespace kits {

class WaypointRoute;

// Glides its object through `waypoints` in order, `speed` metres a second,
// turning towards the way ahead at `turnSpeed` degrees a second. A point
// counts as reached within `reachDistance`. Points that are gone (destroyed
// objects) are skipped, and an empty list leaves the object where it is.
class WaypointMover : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Object>> waypoints;
    float speed = 10.0f;
    float turnSpeed = 180.0f;
    float reachDistance = 0.5f;
    bool loop = true;        // after the last point, head for the first again
    bool faceTravel = true;  // turn the object's forward along its way
    bool moving = true;

    // Read back after every frame.
    int currentIndex = 0;    // the point being headed for
    int reachedCount = 0;    // points reached since the last restart
    bool finished = false;   // a non-looping path reached its last point

    // Raised with the index of each point reached.
    platform::Multicast<int> onWaypointReached;

    void startMoving() { moving = true; }
    void stopMoving() { moving = false; }
    // Heads for point `index` (clamped into the list) and clears `finished`.
    void restartAt(int index);
    // Puts the object on point `index` at once and heads for the one after.
    void jumpTo(int index);
    // Takes the route's points and its looping, heads for its first point
    // and moves (enabling the mover).
    void followRoute(const WaypointRoute& route);

protected:
    void onFrame(const platform::Frame& frame) override;

private:
    platform::Object* pointAt(int index) const;
    void advance();
};

}  // namespace kits
