#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Animator;
class AudioSource;
class Object;
class Rigidbody;
struct Template;
}  // namespace platform
namespace kits {
class HoverFlightController;
class HoverControlPanel;
}  // namespace kits

// The dragon between flying and walking: the flight kit flies it, this
// switches the kit, the body and the animator over, walks it on the ground,
// and handles its attacks, its sounds and its footprints.
class DragonFlyController final : public platform::Behaviour {
public:
    platform::Ref<platform::Animator> dragonanim;
    platform::Ref<platform::Rigidbody> dragonrigidbody;
    platform::Ref<kits::HoverFlightController> helicontroller;
    platform::Ref<kits::HoverControlPanel> helicontrolpanel;
    platform::Ref<platform::Object> flyButton;
    std::vector<platform::Ref<platform::Object>> flycontrol;
    platform::Ref<platform::Object> Flyfire;
    platform::Ref<platform::AudioSource> walksource;
    std::string walksound;
    platform::Ref<platform::AudioSource> dragonsource;
    std::string dragonroar;
    platform::Ref<platform::AudioSource> dragonflysource;
    std::string dragonfly;
    const platform::Template* footStepTemplate = nullptr;
    // 0 front left, 1 front right, 2 back left, 3 back right.
    std::vector<platform::Ref<platform::Object>> FootStep;

    // The HUD's ground controls (a stick to walk, the ground attack): shown while walking.
    std::vector<platform::Ref<platform::Object>> walkcontrol;
    // The breath that hurts: shown while an attack plays.
    platform::Ref<platform::Object> fireVolume;
    // How long a footprint stays before it is cleared away.
    float footStepSeconds = 4.0f;
    // Walking: the stick's forward axis walks, its sideways axis turns.
    float walkSpeed = 5.0f;
    float walkTurnSpeed = 90.0f;  // degrees per second
    bool flying = true;
    // Footprints left since the scene began.
    int footStepsMade = 0;

    void FlyingDragon();
    void WalkDragon();
    void GroundAttack();
    void GroundAttack_2();
    void UnWeightLayer();
    void pointdownfire();
    void pointup();
    void DragonWalk();
    void DragonFly();
    void FrontLeftLeg();
    void FrontRightLeg();
    void BackLeftLeg();
    void BackRightLeg();

protected:
    void onEnable() override;
    void onPhysicsStep(const platform::Frame& step) override;

private:
    void footStep(size_t foot);
    void showHud(bool flight);
};

// Keeps its object turned toward the dragon (the dragon's camera looks at it).
class LookAtDragon final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> target;

protected:
    void onLateFrame(const platform::Frame& frame) override;
};
