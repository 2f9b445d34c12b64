/*
 * Runs a repeating call from enable to disable. The name given to invokeRepeating, cancelInvoke
 * and the registration must stay the same. An object without a Weapon is left alone.
 */
#include "combat/projectiles/fire_rate_changer.h"

#include "kits/weapons/weapon.h"
#include "platform/platform.h"

using namespace platform;

void FireRateChanger::onEnable() { invokeRepeating("ChangeFireRate", 0.3f, 0.3f); }

void FireRateChanger::onDisable() { cancelInvoke("ChangeFireRate"); }

void FireRateChanger::ChangeFireRate() {
    if (auto* launcher = object().getComponent<kits::Weapon>()) launcher->FireRate = scene().random().range(0.1f, 0.4f);
}

MECHDRIVE_CLASS(FireRateChanger) { cls.op("ChangeFireRate", &FireRateChanger::ChangeFireRate); }
