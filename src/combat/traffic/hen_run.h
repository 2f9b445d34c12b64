#pragma once

#include "platform/platform.h"

namespace platform {
class AudioSource;
class Rigidbody;
}  // namespace platform

// The hen a dying shooter character leaves: heavy where it lands for 1.75 s,
// then it shows itself, clucks and runs straight ahead until a building
// stops it (gone 2 s later) or 25 s are up.
class HenRun final : public platform::Behaviour {
public:
    static constexpr float kHeavyMass = 100000.0f;
    static constexpr float kHeavySeconds = 1.75f;
    static constexpr float kLifetime = 25.0f;

    platform::Ref<platform::Rigidbody> rb;
    float speed = 6.0f;
    const platform::Template* deathParticle = nullptr;
    platform::Ref<platform::Object> gfx;
    platform::Ref<platform::AudioSource> source;
    bool startRun = false;

    void EnableHenModel();

protected:
    void onEnable() override;
    void onPhysicsStep(const platform::Frame& step) override;
    void onCollisionEnter(const platform::Collision& c) override;

private:
    bool m_hitWall = false;
};
