#pragma once

namespace platform {
class Object;
}
class DamageManager;

// The game's hit rules for the kits' guns, installed into the kits when the
// game starts: the robot's gun hits through RobotShooting, the shooter
// projectiles through ApplyDamage, ray weapons through the player's damage
// by level; no gun fires once the level is over.
namespace combat {

// The receiver that takes a hit on `struck`: its own, else a parent's.
DamageManager* receiverFor(platform::Object& struck);
bool levelOver();
void installWeaponRules();

}  // namespace combat
