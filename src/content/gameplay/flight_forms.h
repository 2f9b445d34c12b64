#pragma once

namespace platform {
class Object;
class Scene;
}  // namespace platform
class GameManager;

// The flyers' own models on the gameplay scene's forms: the helicopter's
// flight, rotors and blurred disc; the dragon's flight kit, walking,
// animator layers, fire and footprints.
void fitHelicopter(platform::Scene& scene, platform::Object& heli, platform::Object& looks);
void fitDragon(platform::Scene& scene, platform::Object& dragon, platform::Object& camera);
