#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <cstdint>
#include <vector>

#include "platform/ui/ui.h"

struct ImDrawList;
struct ImFont;

namespace platform {

// Draws the laid-out UI with Dear ImGui's draw lists, canvas by canvas, in a
// real font. Needs an ImGui context; the GL side is the ImGui backend's.
class UiPainter {
public:
    // The outline round the control the keys work, bright on dark and light panels alike.
    static constexpr glm::vec4 kFocusRing{1.0f, 0.85f, 0.15f, 1.0f};
    // Adds the UI font to the current context's atlas (before its first
    // frame); falls back to ImGui's built-in font when the file is missing.
    bool loadFont();
    // An open dropdown list goes last, over every canvas, as it is hit first.
    void draw(const UiSystem& ui, ImDrawList& list, glm::vec2 pointer) const;

private:
    // A long text broken into lines for its box, kept while it shows: wrapping
    // measures the text word by word, too much to redo every frame.
    struct WrappedText {
        std::vector<std::string> lines;
        std::vector<float> widths;
        float width = 0.0f;
        uint64_t used = 0;  // the frame it was last drawn in
    };
    static constexpr uint64_t kWrapKeepFrames = 120;
    const WrappedText& wrap(ImFont* font, const std::string& text, float size, float width) const;
    mutable std::unordered_map<std::string, WrappedText> m_wrapped;
    mutable uint64_t m_frame = 0;
    void drawOpenList(const UiSystem& ui, ImDrawList& list, ImFont* font, glm::vec2 pointer) const;
    void drawFocusRing(const UiSystem& ui, ImDrawList& list) const;
    ImFont* m_font = nullptr;
};

// The last opaque, unrounded image over the whole screen, by its place in
// the drawing order: it hides everything drawn before it, the 3D scene too.
std::optional<size_t> opaqueCover(const UiSystem& ui);

// One shade that blends over anything as `under` and then `over` would, in
// one pass: alpha 1-(1-a1)(1-a2), colour weighted by what each contributes.
glm::vec4 combineShades(const glm::vec4& under, const glm::vec4& over);

// Greedy word wrap: the text in lines no wider than `width` by `measure`,
// broken at spaces and at its own new lines; a word wider than the width
// keeps a line of its own rather than being cut.
std::vector<std::string> wrapText(std::string_view text, float width, const std::function<float(std::string_view)>& measure);

// For onGui hooks: a text label over everything this frame, at pixels from
// the top-left. Does nothing outside a UI frame (headless runs).
namespace gui {
void label(glm::vec2 position, std::string_view text, glm::vec4 color = glm::vec4(1.0f), float size = 18.0f);
}

}  // namespace platform
