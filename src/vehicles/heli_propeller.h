#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

// Spins a set of rotor blades: about the local up axis (RotorType 0, the
// main rotor), the right axis (1, a tail rotor) or the forward axis.
class HeliPropeller final : public platform::Behaviour {
public:
    int RotorType = 0;
    platform::Ref<platform::Object> HeliBlades;
    float bladeRoationSpeed = 600.0f;
    float hitForce = 0.0f;
    float heliEngineForceValue = 0.5f;
    platform::Ref<platform::Object> heli;

protected:
    void onAwake() override;
    void onPhysicsStep(const platform::Frame& step) override;
};

// Shows the solid rotor while something is inside its trigger (the rotor
// at rest on the ground, or clipping a wall) and the blurred disc otherwise.
class MainRotor final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> MainRotorObj;
    platform::Ref<platform::Object> blurRotor;

protected:
    void onEnable() override;
    void onStart() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

private:
    void show(bool solid);
    int m_inside = 0;
};
