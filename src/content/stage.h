#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/platform.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"

// The pieces every scene builder puts together the same way: where the
// camera stands, the sun and the sky, a coloured primitive, a label.
namespace content {

struct Stage {
    glm::vec3 cameraPosition{0.0f, 5.0f, -10.0f};
    glm::vec3 cameraTarget{0.0f};
    float fieldOfView = 60.0f;                // vertical, degrees
    glm::vec3 sunAngles{50.0f, -30.0f, 0.0f};  // Euler degrees of the light's direction
    std::string sky = "Day";
};

// "Main Camera" (tagged MainCamera), "Sun" and "Sky", in that order.
platform::Camera& buildStage(platform::Scene& scene, const Stage& stage);

platform::MeshRenderer& addMesh(platform::Object& o, platform::PrimitiveShape shape, const glm::vec4& colour);

// A coloured primitive as a part of a model: a child of `parent` at `at`
// (local), scaled to `size`, turned by Euler `angles` (degrees).
platform::Object& part(platform::Scene& scene, const std::string& name, platform::Object& parent,
                       platform::PrimitiveShape shape, glm::vec3 at, glm::vec3 size, const glm::vec4& colour,
                       glm::vec3 angles = glm::vec3(0.0f));

// An empty joint of a model, for parts to hang from and turn with (a hip,
// a turret, a muzzle): a child of `parent` at `at` (local).
platform::Object& pivot(platform::Scene& scene, const std::string& name, platform::Object& parent,
                        glm::vec3 at = glm::vec3(0.0f));

// Lights a part up from within in `colour` (times `strength`), so a lamp,
// an eye or a visor reads in any light.
platform::Object& lit(platform::Object& part, const glm::vec4& colour, float strength = 1.0f);

platform::Text& addLabel(platform::Object& o, const std::string& text, int size,
                         platform::Text::Alignment alignment = platform::Text::Alignment::MiddleCenter);

// A toggle's label, on a child "Label": left-aligned a gap after the check
// box (a square as tall as the toggle), so toggles stacked at one x line up
// box under box and label under label whatever their text. The toggle needs
// its RectLayout, with a fixed height, before the label is added.
platform::Text& addToggleLabel(platform::Toggle& toggle, const std::string& text, int size);
// The space between a toggle's box and its label, as a share of the box side.
inline constexpr float kToggleLabelGap = 0.3f;

}  // namespace content
