#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/platform.h"

// The look of the selection screens: dark translucent cards, big rounded
// buttons in the game's orange and teal, light text. Sizes are canvas units
// of the 1920×1080 reference; the smallest text (34) still reads at about
// 23 pixels on a 1280×720 screen.
namespace content::frontend::look {

inline constexpr glm::vec4 kShade{0.02f, 0.03f, 0.06f, 0.78f};
inline constexpr glm::vec4 kCard{0.07f, 0.09f, 0.14f, 0.86f};
inline constexpr glm::vec4 kCardEdge{0.16f, 0.55f, 0.6f, 0.9f};
inline constexpr glm::vec4 kOrange{0.98f, 0.55f, 0.12f, 1.0f};
inline constexpr glm::vec4 kTeal{0.1f, 0.72f, 0.7f, 1.0f};
inline constexpr glm::vec4 kSlate{0.22f, 0.26f, 0.34f, 0.95f};
inline constexpr glm::vec4 kPaper{0.96f, 0.97f, 1.0f, 1.0f};
inline constexpr glm::vec4 kMuted{0.68f, 0.74f, 0.82f, 1.0f};
inline constexpr glm::vec4 kInk{0.06f, 0.06f, 0.09f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
inline constexpr glm::vec4 kBarTrack{0.2f, 0.23f, 0.3f, 1.0f};
inline constexpr glm::vec4 kRed{0.9f, 0.25f, 0.22f, 1.0f};

// A UI object under `parent` placed at an anchor point (see RectLayout::place).
platform::Object& box(platform::Scene& scene, platform::Object& parent, const std::string& name, float ax, float ay,
                      float x, float y, float w, float h);
// A rounded translucent card with a thin teal edge.
platform::Object& card(platform::Scene& scene, platform::Object& parent, const std::string& name, float ax, float ay,
                       float x, float y, float w, float h);
platform::Text& text(platform::Scene& scene, platform::Object& parent, const std::string& name, const std::string& s,
                     int size, float ax, float ay, float x, float y, float w, float h,
                     const glm::vec4& colour = kPaper);
// A rounded button with a caption on a child "Label" bound to `op` of `target`
// (nothing bound when target is null).
platform::Object& button(platform::Scene& scene, platform::Object& parent, const std::string& name,
                         const std::string& caption, float ax, float ay, float x, float y, float w, float h,
                         const glm::vec4& face, platform::Component* target, const char* op,
                         platform::Value arg = {}, int textSize = 44);
// A panel that covers its parent, hidden.
platform::Object& screen(platform::Scene& scene, platform::Object& parent, const std::string& name,
                         const glm::vec4& shade);
// A labelled stat bar; returns the fill image.
platform::Image& statBar(platform::Scene& scene, platform::Object& parent, const std::string& name,
                         const std::string& caption, float y, float width, const glm::vec4& fill);
// The coin balance box (top right of a screen); returns its figure's label.
platform::Text& coinBox(platform::Scene& scene, platform::Object& parent);
// A full-screen loading panel with a title and a progress bar; `filler` gets the bar.
platform::Object& loadingPanel(platform::Scene& scene, platform::Object& parent, const std::string& caption,
                               platform::Image** filler);

}  // namespace content::frontend::look
