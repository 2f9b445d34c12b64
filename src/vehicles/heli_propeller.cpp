#include "vehicles/heli_propeller.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/registry.h"
#include "vehicles/flight_math.h"

using namespace platform;

namespace {
constexpr float kHitDecay = 6.0f;  // per second
}

void HeliPropeller::onAwake() {
    Object* root = &object();
    while (root->parent()) root = root->parent();
    heli = Ref<Object>(root);
}

void HeliPropeller::onPhysicsStep(const Frame& step) {
    const float dt = flight::safeStep(step.dt);
    if (hitForce > 0.0f) hitForce = std::max(0.0f, hitForce - kHitDecay * dt);
    Object* blades = HeliBlades.get();
    if (!blades) return;
    const float degrees = heliEngineForceValue * bladeRoationSpeed * dt;
    if (!std::isfinite(degrees)) return;
    const glm::vec3 axis = RotorType == 0 ? glm::vec3(0, 1, 0) : RotorType == 1 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    blades->transform().rotate(axis, degrees);
}

void MainRotor::show(bool solid) {
    if (Object* o = MainRotorObj.get()) o->setActive(solid);
    if (Object* o = blurRotor.get()) o->setActive(!solid);
}

// Whatever was inside when the rotor went away has left it by the time it is back.
void MainRotor::onEnable() {
    m_inside = 0;
    show(false);
}

// Rotors set up after the behaviour was added get their look here.
void MainRotor::onStart() { show(m_inside > 0); }

void MainRotor::onTriggerEnter(Collider&) {
    ++m_inside;
    show(true);
}

// Only once the last one is out does the disc come back: one collider
// leaving while another still touches must not blur a stopped rotor.
void MainRotor::onTriggerExit(Collider&) {
    m_inside = std::max(0, m_inside - 1);
    if (m_inside == 0) show(false);
}

MECHDRIVE_CLASS(HeliPropeller) {
    cls.field("RotorType", &HeliPropeller::RotorType)
        .field("HeliBlades", &HeliPropeller::HeliBlades)
        .field("bladeRoationSpeed", &HeliPropeller::bladeRoationSpeed)
        .field("hitForce", &HeliPropeller::hitForce)
        .field("heliEngineForceValue", &HeliPropeller::heliEngineForceValue)
        .field("heli", &HeliPropeller::heli);
}

MECHDRIVE_CLASS(MainRotor) {
    cls.field("MainRotorObj", &MainRotor::MainRotorObj).field("blurRotor", &MainRotor::blurRotor);
}
