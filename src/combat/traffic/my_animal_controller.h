#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/random.h"

namespace platform {
class Animator;
class AudioSource;
class NavMeshAgent;
}  // namespace platform

// An animal (or a bystander) wandering between `waypoints` on its agent;
// hit, it squeals (or cries out), bolts at `RunSpeed` with its animator at
// double speed for 5 s, then walks again.
class MyAnimalController final : public platform::Behaviour {
public:
    static constexpr float kRunSeconds = 5.0f;

    platform::Ref<platform::NavMeshAgent> agent;
    std::vector<platform::Ref<platform::Object>> waypoints;
    float WalkSpeed = 1.0f;
    float RunSpeed = 1.0f;
    platform::Ref<platform::Object> TempTransform;
    platform::Ref<platform::Animator> myanim;
    std::vector<std::string> CivillianMaleClips;
    platform::Ref<platform::Object> smoke;
    bool isHuman = false;
    platform::Ref<platform::AudioSource> audioSource;

    bool running = false;  // read back: bolting after a hit

    void AiHit();
    void ResetAiSpeed();
    void ParticleOn();
    void pickDestination();

protected:
    void onStart() override;
    void onPhysicsStep(const platform::Frame& step) override;

private:
    platform::Random m_random;
    bool m_justPicked = false;
    bool m_toldNoWay = false;
};
