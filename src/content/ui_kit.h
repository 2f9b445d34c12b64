#pragma once

#include <glm/vec4.hpp>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/ui/ui.h"

// The one way the game's screens are built: the menus, the shops, the level
// buttons, the HUD, the match flow's panels and the test scenes. One palette
// and one argument order for every builder:
//
//   builder(scene, parent, name, [what it shows,] ax, ay, x, y, w, h, [how it looks])
//
// An object sits at (x, y) from the anchor point (ax, ay) of its parent
// (see RectLayout::place), w × h, in units of the canvases' 1920×1080
// reference (text of 32 reads at about 21 pixels on a 1280×720 screen).
// Colours and sizes are arguments, with the palette's as defaults, so a
// screen that wants its own tint says so where it builds the widget.
namespace content::ui {

// The palette: dark translucent cards and shades, the game's orange and
// teal, light text on dark faces and dark text on bright ones.
inline constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr glm::vec4 kShade{0.02f, 0.03f, 0.06f, 0.78f};
inline constexpr glm::vec4 kLoadingShade{0.02f, 0.03f, 0.06f, 0.94f};
inline constexpr glm::vec4 kCard{0.07f, 0.09f, 0.14f, 0.88f};
inline constexpr glm::vec4 kDialog{0.07f, 0.09f, 0.14f, 0.98f};
inline constexpr glm::vec4 kChip{0.06f, 0.08f, 0.12f, 0.6f};
inline constexpr glm::vec4 kRim{0.16f, 0.55f, 0.6f, 0.9f};
inline constexpr glm::vec4 kSteel{0.16f, 0.2f, 0.3f, 0.95f};
inline constexpr glm::vec4 kOrange{1.0f, 0.55f, 0.12f, 1.0f};
inline constexpr glm::vec4 kTeal{0.1f, 0.7f, 0.72f, 1.0f};
inline constexpr glm::vec4 kSlate{0.2f, 0.25f, 0.35f, 1.0f};
inline constexpr glm::vec4 kGreen{0.25f, 0.7f, 0.4f, 1.0f};
inline constexpr glm::vec4 kYellow{0.95f, 0.75f, 0.2f, 1.0f};
inline constexpr glm::vec4 kRed{0.9f, 0.25f, 0.22f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.84f, 0.2f, 1.0f};
inline constexpr glm::vec4 kInk{0.05f, 0.05f, 0.08f, 1.0f};
inline constexpr glm::vec4 kPaper{0.96f, 0.97f, 1.0f, 1.0f};
inline constexpr glm::vec4 kMuted{0.7f, 0.75f, 0.85f, 1.0f};
inline constexpr glm::vec4 kBarTrack{0.2f, 0.23f, 0.3f, 1.0f};
// The dark rim that keeps text over the 3D scene readable on sky and walls.
inline constexpr glm::vec4 kOutline{0.0f, 0.0f, 0.0f, 0.75f};

inline constexpr int kButtonText = 44;
inline constexpr int kTitleText = 64;
// A rimmed card's edge, each side.
inline constexpr float kRimWidth = 3.0f;

// The text colour that reads on a face: paper on a dark one, ink on a bright one.
glm::vec4 inkOn(const glm::vec4& face);

// A root canvas drawn at `sortingOrder`. A canvas the game is played through
// turns key navigation off: its arrows, Space and stick are the player's.
platform::Object& canvas(platform::Scene& scene, const std::string& name, int sortingOrder = 0,
                         bool keyNavigation = true);

// A bare UI object.
platform::Object& box(platform::Scene& scene, platform::Object& parent, const std::string& name, float ax, float ay,
                      float x, float y, float w, float h);

// An object that covers its parent, with nothing drawn.
platform::Object& cover(platform::Scene& scene, platform::Object& parent, const std::string& name);

// A full-screen shade that catches the presses meant for what lies below
// (or, with `catchPresses` off, only tints it).
platform::Object& shade(platform::Scene& scene, platform::Object& parent, const std::string& name,
                        const glm::vec4& colour = kShade, bool catchPresses = true);

// A screen's page: it covers its parent, shaded when the colour is not
// clear, and starts hidden.
platform::Object& panel(platform::Scene& scene, platform::Object& parent, const std::string& name,
                        const glm::vec4& shadeColour = kClear);

// A rounded card; its children are its content. With an edge colour the
// card is a rim with its face on a child "Face".
platform::Object& card(platform::Scene& scene, platform::Object& parent, const std::string& name, float ax, float ay,
                       float x, float y, float w, float h, const glm::vec4& face = kCard,
                       const glm::vec4& edge = kClear);

// A line of text in its own box. A box at least 2.4 sizes tall wraps.
platform::Text& label(platform::Scene& scene, platform::Object& parent, const std::string& name,
                      const std::string& text, int size, float ax, float ay, float x, float y, float w, float h,
                      const glm::vec4& colour = kPaper,
                      platform::Text::Alignment alignment = platform::Text::Alignment::MiddleCenter,
                      const glm::vec4& outline = kClear);

// A rounded button with a centred caption on a child "Label"; pressing it
// calls `op` on `target` (with `arg`) when a target is given. The caption
// takes `ink`, or the colour that reads on the face.
platform::Button& button(platform::Scene& scene, platform::Object& parent, const std::string& name,
                         const std::string& caption, float ax, float ay, float x, float y, float w, float h,
                         const glm::vec4& face, platform::Component* target = nullptr, const std::string& op = {},
                         platform::Value arg = {}, int textSize = kButtonText,
                         std::optional<glm::vec4> ink = std::nullopt, const glm::vec4& outline = kClear);

// The caption of a button the kit built.
platform::Text& captionOf(platform::Button& button);

// A check box with its label a gap after it (see content::addToggleLabel).
platform::Toggle& toggle(platform::Scene& scene, platform::Object& parent, const std::string& name,
                         const std::string& caption, int textSize, float ax, float ay, float x, float y, float w,
                         float h, bool on = false);

// A slider over [min, max]; one the player cannot drag is a gauge.
platform::Slider& slider(platform::Scene& scene, platform::Object& parent, const std::string& name, float ax, float ay,
                         float x, float y, float w, float h, float min, float max, float value,
                         bool interactable = true);

// A rounded bar that fills from the left over a darker track; it takes no presses.
platform::Image& bar(platform::Scene& scene, platform::Object& parent, const std::string& name, float ax, float ay,
                     float x, float y, float w, float h, const glm::vec4& fill, const glm::vec4& track = kBarTrack,
                     float amount = 0.0f);

// A round or rounded mark (a coin, a dot, a ring) that takes no presses.
platform::Image& mark(platform::Scene& scene, platform::Object& parent, const std::string& name, float ax, float ay,
                      float x, float y, float w, float h, const glm::vec4& colour, const char* sprite = "Circle");

// A centred dialog: a shade that takes every press beneath it, a card with
// a title, hidden. Returns the card; the root is its parent.
platform::Object& dialog(platform::Scene& scene, platform::Object& parent, const std::string& name,
                         const std::string& title, float w, float h, const glm::vec4& titleColour = kOrange,
                         int titleSize = kTitleText, const glm::vec4& face = kDialog, const glm::vec4& edge = kClear);

// The card a wait shows: a dark dialog over the whole screen with a title,
// a hint or a progress bar ("LoadingFiller"), hidden.
struct LoadingCard {
    platform::Object* root = nullptr;
    platform::Image* bar = nullptr;  // null without one
};
LoadingCard loadingCard(platform::Scene& scene, platform::Object& parent, const std::string& name,
                        const std::string& title, const std::string& hint, bool withBar,
                        const glm::vec4& shadeColour = kLoadingShade);

// A short message that shows for a while: its text on a child "Line", over
// a rounded face when the face is not clear. Hidden.
platform::Object& notice(platform::Scene& scene, platform::Object& parent, const std::string& name,
                         const std::string& text, int size, float ax, float ay, float x, float y, float w, float h,
                         const glm::vec4& ink, const glm::vec4& face = kClear, const glm::vec4& outline = kClear);

// The coin balance box at the top right of a screen; returns its figure.
platform::Text& coinBox(platform::Scene& scene, platform::Object& parent);

}  // namespace content::ui
