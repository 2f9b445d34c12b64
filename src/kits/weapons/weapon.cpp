/*
 * Decides whether a weapon may fire and stages the shot. launch() turns away a disabled or still
 * cooling weapon, then asks the shared fireAllowed() rule, and only then calls Shoot(). Shoot()
 * makes none of those checks: it stamps the time, shows flash and sound, and leaves the hit or
 * projectile to the subclass's fire().
 */
#include "kits/weapons/weapon.h"

#include "platform/audio/audio.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace kits {

using namespace platform;

Object& Weapon::muzzleObject() const { return Muzzle ? *Muzzle : object(); }
glm::vec3 Weapon::muzzlePosition() const { return muzzleObject().transform().position(); }
glm::vec3 Weapon::muzzleForward() const { return muzzleObject().transform().forward(); }

// The small slack absorbs rounding: 0.2f widens to about 0.200000003, so a gap of exactly 0.2 s
// would otherwise fail.
bool Weapon::ready() const { return scene().time().gameTime() - m_lastShot >= static_cast<double>(FireRate) - 1e-6; }

// One rule shared by all weapons, returned by reference so the game can assign it; while empty,
// launch() skips it.
std::function<bool()>& Weapon::fireAllowed() {
    static std::function<bool()> allowed;
    return allowed;
}

bool Weapon::launch() {
    if (!isActiveAndEnabled() || !ready()) return false;
    if (auto& allowed = fireAllowed(); allowed && !allowed()) return false;
    Shoot();
    return true;
}

void Weapon::Shoot() {
    // Stamped before fire() and onShot, so a launch() made from inside either already meets the
    // cooldown.
    m_lastShot = scene().time().gameTime();
    ++shotsFired;
    Object& muzzle = muzzleObject();
    if (MuzzleFlash) {
        Object& flash = scene().spawn(*MuzzleFlash, muzzle.transform().position(), muzzle.transform().rotation());
        scene().destroy(flash, FlashTime);
    }
    if (!ShotSound.empty()) AudioSource::playClipAtPoint(scene(), ShotSound, muzzle.transform().position(), SoundVolume);
    fire();
    onShot.raise();
}

MECHDRIVE_CLASS(Weapon) {
    cls.field("FireRate", &Weapon::FireRate)
        .field("Muzzle", &Weapon::Muzzle)
        .field("Owner", &Weapon::Owner)
        .field("MuzzleFlash", &Weapon::MuzzleFlash)
        .field("FlashTime", &Weapon::FlashTime)
        .field("ShotSound", &Weapon::ShotSound)
        .field("SoundVolume", &Weapon::SoundVolume)
        .field("shotsFired", &Weapon::shotsFired)
        .op("Shoot", &Weapon::Shoot)
        .op("Launch", &Weapon::launch);
}

}  // namespace kits
