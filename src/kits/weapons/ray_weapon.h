#pragma once

#include <functional>

#include "kits/weapons/weapon.h"

namespace platform {
struct RaycastHit;
}

namespace kits {

// Hits the first collider within `Range` along the muzzle's forward axis
// (the owner's own colliders and triggers left out). A `Tracer` is stretched
// from the muzzle to the hit (or to the range) for `TracerTime` seconds, an
// `Impact` spawned where it struck. The hit goes to `hitRule()`, which the
// game sets; with none the hit is only recorded in `lastHit`.
class RayWeapon : public Weapon {
public:
    using HitRule = std::function<void(RayWeapon&, const platform::RaycastHit&)>;
    static HitRule& hitRule();

    float Range = 120.0f;
    int Damage = 10;
    const platform::Template* Tracer = nullptr;
    float TracerTime = 0.05f;
    const platform::Template* Impact = nullptr;
    float ImpactTime = 0.5f;
    platform::Ref<platform::Object> lastHit;

protected:
    void fire() override;
};

}  // namespace kits
