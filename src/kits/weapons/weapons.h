#pragma once

// The weapons kit: guns and missile launchers for vehicles and turrets.
//
// - Projectile: a fired body with the hit record every projectile carries
//   (`Effect`, `Owner`, `Damage`); pushed along its forward axis at start and
//   gone after its lifetime. The game's own hit rules ride on it as a subclass.
// - Weapon: something that fires, at most once every `FireRate` seconds when
//   launched, at once through `Shoot()`; a muzzle flash and a shot sound.
// - WeaponLauncher: a Weapon that spawns a projectile template at its muzzle.
// - RayWeapon: a Weapon that hits the first collider along its muzzle's
//   forward axis, draws a tracer and an impact, and hands the hit to the rule
//   the game installs (`RayWeapon::hitRule()`).
// - WeaponController: a list of weapons; `LaunchWeapon()` launches the current
//   one, `LaunchWeapon(i)` the one at index i.
// - MissileCamera: a camera rig that follows a projectile (or any object)
//   from behind and holds its last pose once the target is gone.

#include "kits/weapons/missile_camera.h"
#include "kits/weapons/projectile.h"
#include "kits/weapons/ray_weapon.h"
#include "kits/weapons/weapon.h"
#include "kits/weapons/weapon_controller.h"
#include "kits/weapons/weapon_launcher.h"
