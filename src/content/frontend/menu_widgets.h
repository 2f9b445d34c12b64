#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/platform.h"
#include "platform/ui/ui.h"

// The look of the front end's screens: dark translucent cards, big rounded
// buttons in the game's orange or teal, light text. Sizes are units of the
// canvases' 1920×1080 reference; the smallest text (34) still reads at 22
// pixels on a 1280×720 screen.
namespace content::frontend {

inline constexpr glm::vec4 kShade{0.02f, 0.03f, 0.06f, 0.72f};
inline constexpr glm::vec4 kCard{0.07f, 0.09f, 0.14f, 0.88f};
inline constexpr glm::vec4 kDialog{0.07f, 0.09f, 0.14f, 0.98f};
inline constexpr glm::vec4 kCardEdge{0.16f, 0.2f, 0.3f, 0.95f};
inline constexpr glm::vec4 kOrange{1.0f, 0.55f, 0.12f, 1.0f};
inline constexpr glm::vec4 kTeal{0.1f, 0.7f, 0.72f, 1.0f};
inline constexpr glm::vec4 kSlate{0.2f, 0.25f, 0.35f, 1.0f};
inline constexpr glm::vec4 kInk{0.05f, 0.05f, 0.08f, 1.0f};
inline constexpr glm::vec4 kPaper{0.96f, 0.97f, 1.0f, 1.0f};
inline constexpr glm::vec4 kMuted{0.7f, 0.75f, 0.85f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};

// An object under `parent` placed at (x, y) from the anchor point (ax, ay)
// of its parent, w × h.
platform::Object& placed(platform::Scene& scene, platform::Object& parent, const std::string& name, float ax, float ay,
                         float x, float y, float w, float h);

// A full-screen shade that catches presses meant for what lies below.
platform::Object& shade(platform::Scene& scene, platform::Object& parent, const std::string& name,
                        glm::vec4 colour = kShade);

// A rounded card; its children are its content.
platform::Object& card(platform::Scene& scene, platform::Object& parent, const std::string& name, float ax, float ay,
                       float x, float y, float w, float h, glm::vec4 colour = kCard);

platform::Text& label(platform::Scene& scene, platform::Object& parent, const std::string& name, const std::string& text,
                      int size, float ax, float ay, float x, float y, float w, glm::vec4 colour = kPaper,
                      platform::Text::Alignment alignment = platform::Text::Alignment::MiddleCenter);

// A rounded button with a centred caption on a child "Label"; pressing it
// calls `op` on `target` (with `arg` when given).
platform::Button& button(platform::Scene& scene, platform::Object& parent, const std::string& name,
                         const std::string& caption, float ax, float ay, float x, float y, float w, float h,
                         glm::vec4 face, platform::Component* target = nullptr, const std::string& op = {},
                         platform::Value arg = {}, int textSize = 40);

// A centred panel card over a shade, with a title; returns the card.
platform::Object& dialog(platform::Scene& scene, platform::Object& canvas, const std::string& name,
                         const std::string& title, float w, float h);

}  // namespace content::frontend
