#pragma once

// The waypoint kit: moves an object along a list of points.
//
// - WaypointMover: glides its object from point to point at a speed, turning
//   its nose along the way, looping or stopping at the last point, and says
//   which point it reached. Moves the transform directly (a kinematic path),
//   so flyers, attract loops and patrols follow it exactly.
// - WaypointRoute: a route laid out in the scene as an object whose children
//   are the points; a mover takes it with followRoute.

#include "kits/waypoint/waypoint_mover.h"
#include "kits/waypoint/waypoint_route.h"
