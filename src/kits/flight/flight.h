#pragma once

// The flight kit: simple hover flight for the helicopter and dragon forms.
//
// - HoverFlightController: flies its Rigidbody up and down, forward, sideways
//   and round, holding still in the air when let go, between a floor and a
//   ceiling; an optional body object leans into the motion.
// - HoverControlPanel: its touch controls (a stick, up and down), shown
//   while the panel is enabled.

#include "kits/flight/hover_control_panel.h"
#include "kits/flight/hover_flight_controller.h"
