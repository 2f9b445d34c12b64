#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}
namespace kits {
class WeaponController;
}

// The car's guns on the fire buttons: the chosen car gun on the main fire
// ("Fire3" on the touch HUD, "Fire1" on the mouse, Ctrl and the pad), the
// second gun on "Fire2". The heavy gun also fires its twin.
class CarShoot final : public platform::Behaviour {
public:
    platform::Ref<kits::WeaponController> weapon;
    platform::Ref<platform::Object> trails;
    platform::Ref<platform::Object> particlesEmmission;
    int CurrentWeapon = 0;
    bool HasDriver = false;
    platform::Ref<platform::Object> Driver1;
    platform::Ref<platform::Object> Driver2;

    // The weapon index of a chosen car gun; -1 keeps the one set.
    static int weaponForGun(int gun);

protected:
    void onEnable() override;
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;

private:
    void takeChosenGun();
};
