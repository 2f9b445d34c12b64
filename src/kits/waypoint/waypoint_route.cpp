/*
 * Gathers the active children of a route's object in child order, and hands them with the loop
 * setting to a mover, whose `followRoute` is defined here.
 */
#include "kits/waypoint/waypoint_route.h"

#include "kits/waypoint/waypoint_mover.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace kits {

using namespace platform;

std::vector<Ref<Object>> WaypointRoute::points() const {
    std::vector<Ref<Object>> out;
    const Object& holder = object();
    for (size_t i = 0; i < holder.childCount(); ++i) {
        Object* p = holder.child(i);
        if (p && p->activeSelf()) out.emplace_back(p);
    }
    return out;
}

void WaypointMover::followRoute(const WaypointRoute& route) {
    // The list is replaced before `restartAt`, which clamps the index against it.
    waypoints = route.points();
    loop = route.loop;
    restartAt(0);
    moving = true;
    setEnabled(true);
}

MECHDRIVE_CLASS_NAMED(WaypointRoute, "WaypointRoute") {
    cls.field("loop", &WaypointRoute::loop).op("PointCount", &WaypointRoute::pointCount);
}

}  // namespace kits
