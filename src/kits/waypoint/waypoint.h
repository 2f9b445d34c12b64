#pragma once

// The waypoint kit: moves an object along a list of points.
//
// - WaypointMover: glides its object from point to point at a speed, turning
//   its nose along the way, looping or stopping at the last point, and says
//   which point it reached. Moves the transform directly (a kinematic path),
//   so flyers, attract loops and patrols follow it exactly.

#include "kits/waypoint/waypoint_mover.h"
