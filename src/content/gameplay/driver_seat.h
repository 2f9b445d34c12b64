#pragma once

#include <glm/vec4.hpp>

namespace platform {
class Object;
class Scene;
}  // namespace platform
class IKDriver;

// The driver seated in a car's frame ("Driver"): a figure of primitives with
// jointed arms and legs whose hands hold the steering wheel and whose feet
// rest on the pedals, posed by the animator's two-bone solve. Its first
// seven parts are a robot's (body, head, visor, arms, legs), so a robot skin
// paints it. The caller names the car's controller on the returned driver.
IKDriver& buildSeatedDriver(platform::Scene& scene, platform::Object& frame, const glm::vec4& colour);
