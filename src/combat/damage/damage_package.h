#pragma once

#include "platform/platform.h"

// What one hit carries to a damage receiver: the hit points to remove and the
// object that caused it (empty for a hit from nowhere, a fall say). Passed by
// value, and broadcast to an object's behaviours as "ApplyDamage".
struct DamagePackage {
    int Damage = 0;
    platform::Ref<platform::Object> Owner;
};
