#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
struct Template;
}  // namespace platform

namespace kits {

// A fired body. At start its rigid body (if any) takes `Speed` along the
// object's forward axis; after `Lifetime` seconds (0: never) it is removed.
// `Effect`, `Owner` and `Damage` are what a hit rule reads: the launcher sets
// `Owner` to whoever fired so that rule can spare it.
class Projectile : public platform::Behaviour {
public:
    const platform::Template* Effect = nullptr;
    platform::Ref<platform::Object> Owner;
    int Damage = 10;
    float Speed = 0.0f;
    float Lifetime = 5.0f;

protected:
    void onStart() override;
};

}  // namespace kits
