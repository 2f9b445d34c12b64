#pragma once

// Small pieces every flyer of this folder shares: a ground probe that never
// finds the flyer itself, angle helpers in the game's degrees, and input
// values made safe before they reach a body.

#include <optional>

#include <glm/vec3.hpp>

#include "platform/physics/physics.h"

namespace flight {

// The nearest solid (not trigger) collider along the ray within `distance`,
// on the layers of `layerMask`, leaving out every collider of `self`'s own
// body: a probe that starts inside the flyer would otherwise always hit it.
std::optional<platform::RaycastHit> probe(platform::Scene& scene, const platform::Object& self, const glm::vec3& from,
                                          const glm::vec3& direction, float distance,
                                          uint32_t layerMask = platform::kAllLayers);

// |angle|, minus 360 once that passes 270: an angle of 0..360 read as -90..270.
float clampAngle(float angle);
// `from` moved toward `to` by at most `step`, never past it.
float moveToward(float from, float to, float step);
// An angle in degrees eased toward another the short way round.
float lerpAngle(float from, float to, float t);
// A blend factor: `t` held to 0..1 (a NaN reads 0).
float unit(float t);
// An axis from a device or a HUD: finite and inside -1..1, anything else 0.
float axis(float value);
// A step length that is safe to integrate: 0 for a NaN, a negative or an
// infinite step, and never more than the engine's longest frame.
float safeStep(float dt);
bool finite(const glm::vec3& v);

}  // namespace flight
