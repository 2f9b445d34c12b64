#pragma once

#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/render/components.h"

namespace platform {

class Scene;

// Compound models built from primitives, one child object per named part, so
// game code can find and move parts ("Turret", "Rotor", "LeftArm", ...).
// The root is about 2 units long along +Z, standing on y = 0.
enum class Model { Robot, Car, Tank, Helicopter };

const std::vector<std::string_view>& modelNames();
// Builds the parts under `root` tinted with `color`; returns the number of parts.
int buildModel(Object& root, Model model, const glm::vec4& color);
Object& spawnModel(Scene& scene, Model model, const glm::vec4& color, Object* parent = nullptr);

}  // namespace platform
