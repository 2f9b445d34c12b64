#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

namespace kits {

class WaypointMover;

// A route laid out in the scene: the object's children, in order, are its
// points, so moving a child moves that point. Read when a mover takes the
// route, so points added later join the next mover that takes it.
class WaypointRoute : public platform::Behaviour {
public:
    bool loop = true;  // whether movers on it go round again after the last point

    // The points, children of the route's object that are active.
    std::vector<platform::Ref<platform::Object>> points() const;
    int pointCount() const { return static_cast<int>(points().size()); }
};

}  // namespace kits
