#pragma once

// The aircraft kit: the flying car's flight.
//
// - AircraftController: thrust from a throttle that spools towards its
//   input, lift that grows with airspeed and carries the weight past the
//   take-off speed, drag, and pitch, roll and yaw that bite harder the faster
//   it flies.
// - AircraftUserControl: the four axes of the player (roll, pitch, yaw,
//   throttle) into the controller.
// - AircraftAudio: engine and wind sources whose volume and pitch follow the
//   throttle and the airspeed.
// - ObjectResetter: puts a body upside down, or pushing against something
//   it cannot move, for a few seconds back upright where it last flew well.

#include "kits/aircraft/aircraft_audio.h"
#include "kits/aircraft/aircraft_controller.h"
#include "kits/aircraft/aircraft_user_control.h"
#include "kits/aircraft/object_resetter.h"
