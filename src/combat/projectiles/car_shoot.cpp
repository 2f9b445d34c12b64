/*
 * Turns the saved car gun into a weapon index and launches that weapon while a fire button reads
 * as down. The index is read on enabling and at start, not during frames, so a gun chosen in
 * between takes effect at the next enabling.
 */
#include "combat/projectiles/car_shoot.h"

#include "kits/weapons/weapon_controller.h"
#include "level/game_manager.h"
#include "platform/input.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

int CarShoot::weaponForGun(int gun) {
    // Gun numbers and weapon indices differ: gun 1 is weapon 2, which "Fire2" also launches, and
    // gun 2 is weapon 3, which brings in weapon 4.
    switch (gun) {
        case 0: return 0;
        case 1: return 2;
        case 2: return 3;
        default: return -1;
    }
}

void CarShoot::takeChosenGun() {
    const int index = weaponForGun(PlayerPrefsManager::GetCarCurrentGun());
    if (index >= 0) CurrentWeapon = index;
}

void CarShoot::onEnable() { takeChosenGun(); }

void CarShoot::onStart() {
    takeChosenGun();
    if (!HasDriver) return;
    const int robot = PlayerPrefsManager::GetCurrentPlayer();
    // Any other robot number leaves both driver figures as they stand.
    if (robot != 0 && robot != 1) return;
    if (Driver1) Driver1->setActive(robot == 0);
    if (Driver2) Driver2->setActive(robot == 1);
}

void CarShoot::onFrame(const Frame&) {
    if (!weapon) return;
    const Input& in = scene().engine().input();
    // Main fire takes precedence: with both buttons down, "Fire2" is ignored.
    if (in.getButton("Fire3") || in.getButton("Fire1")) {
        weapon->LaunchWeapon(CurrentWeapon);
        if (CurrentWeapon == 3) weapon->LaunchWeapon(4);
        // The first level's car waits parked until it first fires.
        if (GameManager::instance && GameManager::instance->mode_is == progress::kCareer &&
            GameManager::instance->levelNo == 0) {
            // A kinematic body is not moved by forces, so clearing the flag hands the car to the
            // physics. "Fire2" does not do this.
            if (auto* body = object().getComponentInParent<Rigidbody>()) body->isKinematic = false;
        }
    } else if (in.getButton("Fire2")) {
        weapon->LaunchWeapon(2);
    }
}

MECHDRIVE_CLASS(CarShoot) {
    cls.field("weapon", &CarShoot::weapon)
        .field("trails", &CarShoot::trails)
        .field("particlesEmmission", &CarShoot::particlesEmmission)
        .field("CurrentWeapon", &CarShoot::CurrentWeapon)
        .field("HasDriver", &CarShoot::HasDriver)
        .field("Driver1", &CarShoot::Driver1)
        .field("Driver2", &CarShoot::Driver2);
}
