#pragma once

#include <string>

#include "platform/component.h"

namespace kits {

// Hurts what touches its object's collider: `contactDamage` on each
// collision that begins, `triggerDamage` on entering it as a trigger. The
// amount goes to the other object (or its body's object) as the message
// `message`; objects tagged `ignoreTag` (its own side) are spared.
class AIDamageVolume : public platform::Behaviour {
public:
    float contactDamage = 25.0f;
    float triggerDamage = 125.0f;
    std::string message = "TakeDamage";
    std::string ignoreTag = "Enemy";

    int hits = 0;  // read back

protected:
    void onCollisionEnter(const platform::Collision& collision) override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    void hurt(platform::Object& other, float amount);
};

}  // namespace kits
