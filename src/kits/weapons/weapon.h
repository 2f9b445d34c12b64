#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/multicast.h"

namespace platform {
class Object;
struct Template;
}  // namespace platform

namespace kits {

// Something that fires. `launch()` fires when at least `FireRate` seconds of
// game time have passed since the last shot; `Shoot()` fires at once. Each
// shot shows `MuzzleFlash` at the muzzle (for `FlashTime` seconds) and plays
// `ShotSound` there. `Owner` is the body the shots leave, spared by them.
class Weapon : public platform::Behaviour {
public:
    // When set, a launch goes off only while it answers true (the game
    // holds every weapon once a level is over).
    static std::function<bool()>& fireAllowed();

    float FireRate = 0.2f;
    platform::Ref<platform::Object> Muzzle;  // empty: the weapon's own object
    platform::Ref<platform::Object> Owner;
    const platform::Template* MuzzleFlash = nullptr;
    float FlashTime = 0.1f;
    std::string ShotSound;
    float SoundVolume = 0.3f;
    int shotsFired = 0;

    platform::Multicast<> onShot;

    // True when a shot went off.
    bool launch();
    void Shoot();
    bool ready() const;
    glm::vec3 muzzlePosition() const;
    glm::vec3 muzzleForward() const;

protected:
    virtual void fire() = 0;
    platform::Object& muzzleObject() const;

private:
    double m_lastShot = -1.0e9;
};

}  // namespace kits
