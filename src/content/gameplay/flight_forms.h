#pragma once

namespace platform {
class Object;
class Scene;
class Slider;
}  // namespace platform
class GameManager;

// The flyers' own models on the gameplay scene's forms: the helicopter's
// flight, rotors and blurred disc; the dragon's flight kit, walking,
// animator layers, fire and footprints.
void fitHelicopter(platform::Scene& scene, platform::Object& heli, platform::Object& looks);
void fitDragon(platform::Scene& scene, platform::Object& dragon, platform::Object& camera);
// R / F and the pad's triggers (the "Throttle" axis) move the flying car's
// throttle slider, so the keys and the thumb share one throttle.
void fitThrottleKeys(platform::Slider& throttle);
