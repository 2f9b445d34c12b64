#pragma once

// The character AI kit: people who walk a city on the navigation mesh.
//
// - CivilianAI: walks its object's agent from waypoint to waypoint (in
//   order, round and round) while `follow_waypints` is on, and dies once:
//   `DestroyCivilian` stops it, turns its body into a trigger, plays its
//   "Death" state and a death clip (silence when it has none) and removes it
//   2 s later. Struck by a body tagged `strikerTag` faster than `limpSpeed`
//   it dies the same way and falls over limp. The game installs what a
//   death means beyond that (`CivilianAI::deathRule()`).
// - SelfDestructTimer: removes its object a while after it appears, unless
//   switched off first (groups that keep their walkers do so).

#include "kits/character_ai/civilian_ai.h"
