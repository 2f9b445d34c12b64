#pragma once

// The shooter kit: a third-person robot on foot.
//
// - CharacterMotor: walks, runs and jumps a capsule body from "Horizontal",
//   "Vertical", "Fire3" or Left Shift (run) and "Jump" or Space, relative to the camera's heading;
//   knows whether it stands on the ground and carries the alive and
//   equipped marks (an equipped character faces where the camera looks).
// - ThirdPersonCamera: orbits its target by "Mouse X"/"Mouse Y" and, like
//   the car's camera, is pulled in front of scenery in the way.
// - WeaponSwitch: a list of weapon objects of which one is shown, picked by
//   index; switching to one equips the character.
// - CharacterHealth: hit points with a maximum, a damage multiplier, Deal
//   and a revive; at zero the character is no longer alive. A revive makes
//   it alive again and clears its animator's dead pose ("IsDead"), so the
//   character gets up and moves.
// - ShooterGun: a ray gun under the crosshair with a fire rate, tracers,
//   flashes and impacts, optionally firing a projectile too; hits go to the
//   rule the game installs; StartShooting / StopShooting.
// - ShooterBullet: a projectile that reports its first ray hit and any
//   contact to the rule the game installs, once, and goes.

#include "kits/shooter/character_health.h"
#include "kits/shooter/character_motor.h"
#include "kits/shooter/shooter_bullet.h"
#include "kits/shooter/shooter_gun.h"
#include "kits/shooter/third_person_camera.h"
#include "kits/shooter/weapon_switch.h"
