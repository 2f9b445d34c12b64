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

// A character's gun. Each shot casts a ray of `range` from `aim` (the
// camera, so shots land under the crosshair; the muzzle when unset) past
// the shooter's own colliders, shows a tracer from the muzzle, a flash and
// an impact, and hands what it struck to `hitRule()`, which the game sets.
// With a `bullet` template each shot also fires that projectile. While
// shooting (StartShooting … StopShooting), or while the input button named
// by `triggerButton` is held, it fires every `fireRate` seconds;
// `Shoot()` fires once when the rate allows. `fireAllowed()`, when set, can
// hold every gun (a finished level, say).
class ShooterGun : public platform::Behaviour {
public:
    using HitRule = std::function<void(ShooterGun&, platform::Object& struck, const glm::vec3& point)>;
    static HitRule& hitRule();
    static std::function<bool()>& fireAllowed();

    float damage = 20.0f;
    float range = 120.0f;
    float fireRate = 0.2f;
    bool isShooting = false;
    std::string triggerButton;
    platform::Ref<platform::Object> muzzle;
    platform::Ref<platform::Object> aim;
    platform::Ref<platform::Object> shooter;  // empty: the gun's root object
    const platform::Template* bullet = nullptr;
    const platform::Template* tracer = nullptr;
    const platform::Template* muzzleFlash = nullptr;
    const platform::Template* impact = nullptr;
    std::string shotSound;
    int shotsFired = 0;
    platform::Ref<platform::Object> lastHit;

    platform::Multicast<> onShot;

    bool Shoot();
    void StartShooting();
    void StopShooting();

protected:
    void onFrame(const platform::Frame& frame) override;
    void onDisable() override;

private:
    void fire();
    double m_lastShot = -1.0e9;
};

}  // namespace kits
