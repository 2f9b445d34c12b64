#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

namespace kits {

// A character's projectile: flies `speed` along its forward axis, casting
// ahead each frame; the first thing the cast finds is a ray hit (reported
// once per bullet), a body that runs into it a contact. Both go to the
// rules the game sets, and the bullet is gone after either, or after
// `lifetime` seconds.
class ShooterBullet : public platform::Behaviour {
public:
    enum class Hit { Ray, Contact };
    using HitRule = std::function<void(ShooterBullet&, platform::Object& struck, Hit kind)>;
    static HitRule& hitRule();

    float speed = 80.0f;
    float lifetime = 2.0f;
    bool is_robot_bullet = false;
    platform::Ref<platform::Object> Owner;
    bool spent = false;

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;
    void onCollisionEnter(const platform::Collision& c) override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    void strike(platform::Object& struck, Hit kind);
    bool spares(const platform::Object& o) const;
};

}  // namespace kits
