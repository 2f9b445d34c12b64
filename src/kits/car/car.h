#pragma once

// The car kit: a drivable car on the engine's raycast Vehicle.
//
// - CarController: throttle, brake and steering from the player's controls
//   ("Vertical"/"Horizontal", or the on-screen pedal and steering buttons in
//   the buttons steering mode), the handbrake on "Jump" or Space, top speed, a timed
//   boost, an engine that starts and stops, and a repair that restores the
//   car's health and puts it back on its wheels.
// - CarCamera: a follow camera behind and above its target that never sits
//   inside scenery: a ray from the target back to the camera pulls it in.

#include "kits/car/car_camera.h"
#include "kits/car/car_controller.h"
