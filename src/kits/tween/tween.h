#pragma once

// The tween kit: moves, rotates and scales an object to a target over time.
//
// - TweenArgs: the settings of one tween as keys and values, keys read
//   without regard to case ("easeType" and "easetype" are one key):
//   "position" (move), "scale" (scale), "x", "y", "z" or "rotation" (rotate,
//   degrees), "time" (seconds), "speed" (units or degrees a second, used when
//   "time" is absent or 0), "delay" (seconds, once before the first run),
//   "easeType", "loopType" ("none", "loop", "pingPong"), "isLocal".
// - Tween: the behaviour that plays one tween on its object; several may run
//   on one object. Tween::move, rotate and scale start one; Tween::stopAll
//   ends every tween on an object where it stands.
// - EaseType with ease(): linear and the usual in, out and in-out curves
//   (quad, cubic, quart, sine, expo, circ, back, bounce, elastic), and
//   parseEase/parseLoop to read their names without regard to case.

#include "kits/tween/tween_ease.h"
#include "kits/tween/tween_player.h"
