#include "combat/projectiles/q_weapon_shooter.h"

#include "kits/weapons/weapon_controller.h"
#include "platform/platform.h"

using namespace platform;

void QWeaponShooter::OnPointerDown() {
    shoot = true;
    if (!sequenceRunning(cor)) cor = startSequence(Shoot());
}

void QWeaponShooter::OnPointerUp() {
    shoot = false;
    stopSequence(cor);
    cor = {};
}

// Launches for a press made since the last launch, then waits out the
// repeat time; the weapon may be gone by then, and is looked up afresh.
Sequence QWeaponShooter::Shoot() {
    while (shoot) {
        if (weapon) weapon->LaunchWeapon();
        shoot = false;
        co_await waitReal(kRepeatWait);
    }
}

MECHDRIVE_CLASS(QWeaponShooter) {
    cls.field("weapon", &QWeaponShooter::weapon)
        .field("shoot", &QWeaponShooter::shoot)
        .field("cor", &QWeaponShooter::cor)
        .op("OnPointerDown", &QWeaponShooter::OnPointerDown)
        .op("OnPointerUp", &QWeaponShooter::OnPointerUp)
        .op("Shoot", [](QWeaponShooter& q) { q.cor = q.startSequence(q.Shoot()); });
}
