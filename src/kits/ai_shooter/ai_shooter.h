#pragma once

// The AI-shooter kit: enemy characters that hunt a target and shoot at it.
//
// - AIShooter: looks for the nearest active object with the target tag while
//   its detection is on, walks towards it (on the navigation mesh when the
//   object has an agent) until it is within shooting range, turns to it and
//   fires its projectile template from its muzzle at a steady rate. Detection
//   off drops the target and stands still. A gate the game sets can hold its
//   fire (a level that is over, say).
// - AIShooterHealth: the character's hit points, lowered by TakeDamage or by
//   any "ApplyDamage" message whose record has a "Damage" field; after every
//   hit it hands the remaining health to a callback the game sets.
// - AIDamageVolume: a collider that hurts what touches it: a fixed amount on
//   each collision contact, another on entering it as a trigger, sent to the
//   other object as a named message (the health's "TakeDamage" by default).

#include "kits/ai_shooter/ai_damage_volume.h"
#include "kits/ai_shooter/ai_shooter_control.h"
#include "kits/ai_shooter/ai_shooter_health.h"
