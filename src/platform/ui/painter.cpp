/*
 * Turns the laid-out elements of a UiSystem into Dear ImGui draw commands. draw() starts at the
 * index opaqueCover gives and walks the elements in drawing order, so what comes later lands on
 * top. Objects that are nothing but flat rectangles go through plainLayers to a ShadeRun, which
 * edits vertices already in the draw list instead of blending the same pixels again. Other objects
 * get their image or button face first, then control marks, then text. The focus ring and the open
 * dropdown list follow once the walk is done. Wrapped texts stay cached in m_wrapped between
 * calls, aged by the m_frame counter.
 */
#include "platform/ui/painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui/controls.h"

namespace platform {

namespace {

constexpr float kFontPixels = 48.0f;  // rasterised once, scaled per label

ImU32 rgba(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImVec2 iv(glm::vec2 v) { return ImVec2(v.x, v.y); }

// The part behind the fill, drawn whole whatever the fill amount. The circle takes half the
// shorter side as its radius, so a 200 by 100 rectangle gets a centred circle of radius 50.
void drawTrack(ImDrawList& dl, const ScreenRect& r, const Image& img, float rounding) {
    if (img.background.a <= 0.0f) return;
    const ImU32 c = rgba(img.background);
    if (img.sprite == "Circle") {
        dl.AddCircleFilled(iv((r.min + r.max) * 0.5f), std::min(r.size().x, r.size().y) * 0.5f, c, 48);
    } else {
        dl.AddRectFilled(iv(r.min), iv(r.max), c, rounding);
    }
}

void drawFill(ImDrawList& dl, const ScreenRect& r, const Image& img, glm::vec4 color, float rounding) {
    drawTrack(dl, r, img, rounding);
    // Clamped, so a fillAmount of 1.3 paints as full and a negative one leaves only the track. The
    // radial branches below ask for fill < 1, and a full image takes the cheaper whole shape.
    const float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    const ImU32 c = rgba(color);
    if (img.sprite == "Circle") {
        const glm::vec2 centre = (r.min + r.max) * 0.5f;
        const float radius = std::min(r.size().x, r.size().y) * 0.5f;
        if (img.fillMethod == Image::FillMethod::Radial && fill < 1.0f) {
            dl.PathLineTo(iv(centre));
            // Screen y grows downwards, so growing angles run clockwise: -π/2 is twelve o'clock,
            // and a fill of 0.25 ends the slice at angle 0, three o'clock.
            dl.PathArcTo(iv(centre), radius, -1.5707963f, -1.5707963f + fill * 6.2831853f, 48);
            dl.PathFillConvex(c);
        } else {
            dl.AddCircleFilled(iv(centre), radius, c, 48);
        }
        return;
    }
    if (img.fillMethod == Image::FillMethod::Radial && fill < 1.0f) {
        // Clockwise from twelve o'clock, clipped to the rectangle.
        const glm::vec2 centre = (r.min + r.max) * 0.5f;
        // Half the diagonal, so the slice reaches the corners: about 70.7 for a 100 by 100
        // rectangle, where half a side would give only 50. The clip rectangle trims what sticks
        // out past the sides.
        const float radius = glm::length(r.size()) * 0.5f;
        dl.PushClipRect(iv(r.min), iv(r.max), true);
        // The segments grow with the angle: a fill of 0.5 takes 32, and a sliver of 0.01 would
        // round down to 0, so at least 2 are kept to give the slice an area.
        const int steps = std::max(2, static_cast<int>(fill * 64));
        dl.PathLineTo(iv(centre));
        for (int i = 0; i <= steps; ++i) {
            const float a = -1.5707963f + fill * 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
            dl.PathLineTo(ImVec2(centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius));
        }
        dl.PathFillConvex(c);
        dl.PopClipRect();
        return;
    }
    // A fill that is not radial grows from the left edge: 0.25 of a 200 wide rectangle paints the
    // first 50. A full radial one also ends here as the whole rectangle.
    glm::vec2 max = r.max;
    max.x = r.min.x + r.size().x * fill;
    dl.AddRectFilled(iv(r.min), iv(max), c, rounding);
}

// Text in a box that may be too narrow for it. A text that stays inside
// draws without a clip rectangle, as every clip rectangle splits the draw call.
// Returns the text's width.
float addBoxedText(ImDrawList& dl, ImFont* font, float size, ImVec2 at, ImU32 colour, const char* text, const ScreenRect& box) {
    const float w = font->CalcTextSizeA(size, 1e9f, 0.0f, text).x;
    // A glyph may reach a little past its advance; the caret goes just after it.
    const bool inside = at.x >= box.min.x && at.y >= box.min.y && at.x + w + size * 0.25f <= box.max.x && at.y + size <= box.max.y;
    // The clip is intersected with the one already in force, so a box can only narrow it, and the
    // pop must run under the same condition as the push.
    if (!inside) dl.PushClipRect(iv(box.min), iv(box.max), true);
    dl.AddText(font, size, at, colour, text);
    if (!inside) dl.PopClipRect();
    return w;
}

// Whether the object draws anything besides its image: a control's face or
// marks, or text.
bool drawsBesidesImage(const Object& o) {
    // Has to keep step with what draw() paints. plainLayers relies on it, and draw() skips the
    // rest of its loop body for plain objects, so a control drawn there but not listed here could
    // vanish when it sits on a flat image.
    const Image* image = o.getComponent<Image>();
    const bool hasImage = image && image->enabled();
    if (const Button* b = o.getComponent<Button>(); b && b->enabled() && !hasImage) return true;
    if (const Text* t = o.getComponent<Text>(); t && t->enabled() && !t->text.empty() && (t->color.a > 0.0f || t->outline.a > 0.0f)) return true;
    const auto on = [](const Component* c) { return c && c->enabled(); };
    if (on(o.getComponent<Slider>()) || on(o.getComponent<Toggle>()) || on(o.getComponent<InputField>()) ||
        on(o.getComponent<Dropdown>()) || on(o.getComponent<VirtualJoystick>()) || on(o.getComponent<TouchPad>())) {
        return true;
    }
    return on(o.getComponent<VirtualButton>()) && !hasImage;
}

// The plain rectangles an object blends over its rectangle (its track, then
// its fill), when that is all it draws.
bool plainLayers(const UiSystem::Element& e, glm::vec4 layers[2], int& count) {
    // True with a count of 0 means the object shows nothing at all. On false the count may be
    // untouched, so the caller must not read it.
    const Object& o = *e.object;
    const Image* image = o.getComponent<Image>();
    if (!image || !image->enabled() || !image->sprite.empty() || o.getComponent<Button>()) return false;
    const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
    // A part-filled image covers only some of its rectangle with its colour, so it cannot stand as
    // one flat layer. With an invisible colour the fill amount does not matter.
    if (fill > 0.0f && fill < 1.0f && image->color.a > 0.0f) return false;
    // Whatever else the object shows goes over its image, so it ends the run.
    if (drawsBesidesImage(o)) return false;
    count = 0;
    // The track goes in before the fill, as drawFill paints them, because the order decides the
    // blended colour.
    if (image->background.a > 0.0f) layers[count++] = image->background;
    if (fill >= 1.0f && image->color.a > 0.0f) layers[count++] = image->color;
    return true;
}

// The full-screen shades painted last, kept open so that the next one folds
// into them. Nothing drawn since: the open rectangles take the combined
// colour, and the new shade costs no pixels. Something drawn since: the first
// shade shrinks to the box round it, the second goes over that box alone, and
// the rest of the screen takes the combined colour once. Every pixel ends as
// the two shades in turn would leave it, for one screen of blending instead
// of two.
class ShadeRun {
public:
    ShadeRun(ImDrawList& dl, glm::vec2 screen) : m_dl(dl), m_screen(screen) {}

    // A plain rectangle over part of the screen, straight after the open
    // shades: it goes into the open rectangle that holds it, which takes the
    // two colours combined there and keeps its own round it. False when no
    // open rectangle holds it or something was drawn since; it is then the
    // caller's to draw.
    bool fold(const glm::vec4& colour, const ScreenRect& rect) {
        // An equal vertex count is the proof that nothing was painted since the shades. Anything
        // in between would end up on top of the new rectangle instead of under it.
        if (m_dl.VtxBuffer.Size != m_mark) return false;
        const glm::vec2 lo = glm::clamp(rect.min, glm::vec2(0.0f), m_screen), hi = glm::clamp(rect.max, lo, m_screen);
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            // A copy, because reshape overwrites the bounds that the strips below are cut from,
            // and emit may move the vector's storage when it adds a piece.
            const Piece p = m_pieces[i];
            if (lo.x < p.min.x || lo.y < p.min.y || hi.x > p.max.x || hi.y > p.max.y) continue;
            // The open rectangle shrinks to the new one and four strips refill what it gave up.
            // For a piece of 800 by 600 and a rectangle from (100, 100) to (300, 200), the strips
            // are the rows above 100, the rows below 200, and between them x 0 to 100 and 300 to
            // 800. They share edges without overlapping, so no pixel is blended twice.
            reshape(m_pieces[i], lo, hi);
            recolour(m_pieces[i], combineShades(p.colour, colour));
            emit(p.min, {p.max.x, lo.y}, p.colour);
            emit({p.min.x, hi.y}, p.max, p.colour);
            emit({p.min.x, lo.y}, {lo.x, hi.y}, p.colour);
            emit({hi.x, lo.y}, {p.max.x, hi.y}, p.colour);
            m_mark = m_dl.VtxBuffer.Size;
            return true;
        }
        return false;
    }

    // Takes a rectangle over the whole screen, which draw() checks before calling. Only the last
    // branch reads it; the others work from the open pieces and the screen size.
    void add(const glm::vec4& colour, const ScreenRect& rect) {
        const int end = m_dl.VtxBuffer.Size;
        if (!m_pieces.empty() && end == m_mark) {
            // The open pieces together already cover the screen, so changing their colours is
            // enough and no vertex is added. The mark therefore still holds.
            for (Piece& p : m_pieces) recolour(p, combineShades(p.colour, colour));
            return;
        }
        // Only a lone piece can be split round what was drawn. Once a split or a fold has left
        // several, a later shade with something drawn in between starts afresh as one full
        // rectangle.
        if (m_pieces.size() == 1) {
            glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
            // The vertices past the mark are what was painted since, so their bounds are the area
            // where the two shades must stay separate, one under the drawing and one over it.
            for (int i = m_mark; i < end; ++i) {
                lo = glm::min(lo, glm::vec2(m_dl.VtxBuffer[i].pos.x, m_dl.VtxBuffer[i].pos.y));
                hi = glm::max(hi, glm::vec2(m_dl.VtxBuffer[i].pos.x, m_dl.VtxBuffer[i].pos.y));
            }
            // Whole pixels, so the box holds every pixel centre what was drawn covers.
            lo = glm::clamp(glm::floor(lo), glm::vec2(0.0f), m_screen);
            // Vertices from (10.4, 20.7) to (50.2, 40.1) give a box from (10, 20) to (51, 41).
            // Clamping the far corner against the near one leaves an empty box, not an inverted
            // one, when everything drawn lies off screen.
            hi = glm::clamp(glm::ceil(hi), lo, m_screen);
            Piece under = m_pieces.front();
            // The old shade is now buried under what was drawn, so it leaves the open pieces after
            // its last reshape. The box keeps the new colour alone, since the old one is already
            // blended below it, while the strips carry both.
            m_pieces.clear();
            reshape(under, lo, hi);
            emit(lo, hi, colour);
            const glm::vec4 both = combineShades(under.colour, colour);
            const float w = m_screen.x, h = m_screen.y;
            emit({0.0f, 0.0f}, {w, lo.y}, both);
            emit({0.0f, hi.y}, {w, h}, both);
            emit({0.0f, lo.y}, {lo.x, hi.y}, both);
            emit({hi.x, lo.y}, {w, hi.y}, both);
        } else {
            m_pieces.clear();
            emit(rect.min, rect.max, colour);
        }
        // Taken after the last rectangle is written. An earlier count would make the shade's own
        // vertices look like something drawn over it.
        m_mark = m_dl.VtxBuffer.Size;
    }

private:
    struct Piece {
        // An index and not a pointer, because the vertex buffer can move when it grows.
        int vertex;  // the first of its four
        glm::vec4 colour;
        glm::vec2 min, max;
    };
    void emit(glm::vec2 a, glm::vec2 b, const glm::vec4& colour) {
        // Strips with no width or height are dropped, such as the left one when the box touches
        // the left edge of the screen.
        if (b.x <= a.x || b.y <= a.y) return;
        const int at = m_dl.VtxBuffer.Size;
        m_dl.AddRectFilled(iv(a), iv(b), rgba(colour));
        // Only a rectangle that really landed as four vertices can be edited later. ImGui adds
        // nothing for a colour whose alpha rounds to zero, and recording that would make recolour
        // write to vertices that belong to something else.
        if (m_dl.VtxBuffer.Size == at + 4) m_pieces.push_back({at, colour, a, b});
    }
    void recolour(Piece& p, const glm::vec4& colour) {
        p.colour = colour;
        const ImU32 c = rgba(colour);
        for (int k = 0; k < 4; ++k) m_dl.VtxBuffer[p.vertex + k].col = c;
    }
    // A rectangle's corners in the order the draw list wrote them.
    void reshape(Piece& p, glm::vec2 a, glm::vec2 b) {
        p.min = a;
        p.max = b;
        // Only the positions change. A plain filled rectangle has the same white texel at all its
        // corners, so the texture coordinates stay right at any size. The pointer holds only until
        // the list next grows.
        ImDrawVert* v = &m_dl.VtxBuffer[p.vertex];
        v[0].pos = ImVec2(a.x, a.y);
        v[1].pos = ImVec2(b.x, a.y);
        v[2].pos = ImVec2(b.x, b.y);
        v[3].pos = ImVec2(a.x, b.y);
    }

    ImDrawList& m_dl;
    glm::vec2 m_screen;
    std::vector<Piece> m_pieces;
    // Starts at -1, which no vertex count equals, so fold refuses until the first add.
    int m_mark = -1;  // the vertex count when the open shades were painted
};

}  // namespace

glm::vec4 combineShades(const glm::vec4& under, const glm::vec4& over) {
    // Black at 0.5 under white at 0.5 gives alpha 0.75 and a grey of 0.5 / 0.75 = 0.667. Over a
    // white background that is 0.667 * 0.75 + 0.25 = 0.75, the same as blending the two in turn: 1
    // to 0.5, then to 0.75.
    const float a = 1.0f - (1.0f - under.a) * (1.0f - over.a);
    // Two invisible shades would divide by zero below.
    if (a <= 0.0f) return glm::vec4(0.0f);
    const glm::vec3 c = (glm::vec3(over) * over.a + glm::vec3(under) * under.a * (1.0f - over.a)) / a;
    return glm::vec4(c, a);
}

bool UiPainter::loadFont() {
    ImGuiIO& io = ImGui::GetIO();
    std::filesystem::path file;
    // The environment wins over the path built in at compile time, and an empty value counts as
    // unset. A path that is set but names no file goes straight to the built-in font; the compiled
    // path is not tried after it.
    if (const char* env = std::getenv("MECHDRIVE_FONT"); env && *env) file = env;
#ifdef MECHDRIVE_UI_FONT
    if (file.empty()) file = MECHDRIVE_UI_FONT;
#endif
    std::error_code ec;
    // The error_code form makes a path that cannot be examined count as missing instead of
    // throwing.
    if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
        m_font = io.Fonts->AddFontFromFileTTF(file.string().c_str(), kFontPixels);
    }
    if (!m_font) {
        Log::warning("ui: no UI font file found; using the built-in pixel font");
        ImFontConfig cfg;
        cfg.SizePixels = 13.0f;
        m_font = io.Fonts->AddFontDefault(&cfg);
        return false;
    }
    return true;
}

std::optional<size_t> opaqueCover(const UiSystem& ui) {
    const auto& elements = ui.elements();
    const glm::vec2 screen = ui.screenSize();
    // Walks from the top down, so the first match is the last cover in drawing order and the most
    // elements can be skipped. The test also ends the unsigned count at 0 before it could wrap.
    for (size_t i = elements.size(); i-- > 0;) {
        const auto& e = elements[i];
        const Object* o = e.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        const Image* image = o->getComponent<Image>();
        // A button tints and rounds its image; a sprite may round or cut it.
        if (!image || !image->enabled() || !image->sprite.empty() || o->getComponent<Button>()) continue;
        // The colour alone must hide everything. An opaque background with a part fill is passed
        // over too, which only costs some drawing.
        if (image->color.a < 1.0f || image->fillAmount < 1.0f) continue;
        if (e.rect.min.x <= 0.0f && e.rect.min.y <= 0.0f && e.rect.max.x >= screen.x && e.rect.max.y >= screen.y) return i;
    }
    return std::nullopt;
}

void UiPainter::draw(const UiSystem& ui, ImDrawList& dl, glm::vec2 pointer) const {
    ImFont* font = m_font ? m_font : ImGui::GetFont();
    // Whatever lies under an opaque panel over the whole screen cannot show:
    // blending it costs a software rasteriser a screen of pixels apiece.
    const auto& elements = ui.elements();
    const glm::vec2 screen = ui.screenSize();
    ShadeRun shades(dl, screen);
    // Without a cover the walk starts at 0. The covering element itself is still drawn.
    for (size_t i = opaqueCover(ui).value_or(0); i < elements.size(); ++i) {
        const auto& e = elements[i];
        Object* o = e.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        glm::vec4 layers[2];
        int count = 0;
        if (plainLayers(e, layers, count)) {
            const ScreenRect& r = e.rect;
            if (r.min.x <= 0.0f && r.min.y <= 0.0f && r.max.x >= screen.x && r.max.y >= screen.y) {
                // For an object with both layers the second add finds nothing drawn since the
                // first, so it only recolours the open pieces.
                for (int k = 0; k < count; ++k) shades.add(layers[k], r);
                continue;
            }
            // A single layer that cannot be folded is painted below like any other image, and so
            // are two layers on part of the screen. Their vertices then move the count past the
            // mark, which closes the run to further folds.
            if (count == 0 || (count == 1 && shades.fold(layers[0], r))) continue;
        }
        const ScreenRect& r = e.rect;
        const float s = e.scale;
        const float rounding = 10.0f * s;
        // The cheap bounds test comes first, so pick runs only for elements under the pointer. It
        // also keeps an object covered by another from lighting up.
        const bool hovered = r.contains(pointer) && ui.pick(pointer) == o;
        const bool pressed = ui.isPressed(*o);

        Button* button = o->getComponent<Button>();
        Image* image = o->getComponent<Image>();
        if (image && image->enabled()) {
            glm::vec4 c = image->color;
            if (button) {
                // The button's tints, and a little brighter under the pointer.
                c *= button->tint(pressed);
                // Only the colours brighten, capped at 1 (0.95 becomes 1, not 1.09), and the alpha
                // stays as it was.
                if (button->canPress() && !pressed && hovered) c = glm::min(c * glm::vec4(1.15f, 1.15f, 1.15f, 1.0f), glm::vec4(1.0f));
            }
            // The condition reads as (Rounded or button) ? rounding : 0, so a plain image keeps
            // square corners. plainLayers depends on that when it treats one as a bare rectangle.
            drawFill(dl, r, *image, c, image->sprite == "Rounded" || button ? rounding : 0.0f);
        } else if (button && button->enabled()) {
            const glm::vec4 base = !button->canPress() ? glm::vec4(0.3f, 0.3f, 0.32f, 0.8f)
                                   : pressed           ? glm::vec4(0.16f, 0.36f, 0.62f, 1.0f)
                                   : hovered           ? glm::vec4(0.30f, 0.55f, 0.90f, 1.0f)
                                                       : glm::vec4(0.22f, 0.45f, 0.78f, 1.0f);
            dl.AddRectFilled(iv(r.min), iv(r.max), rgba(base), rounding);
        }

        if (auto* slider = o->getComponent<Slider>(); slider && slider->enabled()) {
            const float span = slider->maxValue - slider->minValue;
            // A slider whose ends are equal sits at the left instead of dividing by zero. For a
            // range of 20 to 120, a value of 30 gives 0.1.
            const float t = span != 0.0f ? std::clamp((slider->value - slider->minValue) / span, 0.0f, 1.0f) : 0.0f;
            const float cy = (r.min.y + r.max.y) * 0.5f, h = std::max(r.size().y * 0.3f, 2.0f);
            dl.AddRectFilled(ImVec2(r.min.x, cy - h / 2), ImVec2(r.max.x, cy + h / 2), rgba({0.2f, 0.2f, 0.25f, 0.9f}), h / 2);
            const float x = r.min.x + r.size().x * t;
            dl.AddRectFilled(ImVec2(r.min.x, cy - h / 2), ImVec2(x, cy + h / 2), rgba({0.25f, 0.75f, 0.45f, 1.0f}), h / 2);
            dl.AddCircleFilled(ImVec2(x, cy), r.size().y * 0.45f, rgba(slider->interactable ? glm::vec4(0.95f) : glm::vec4(0.6f)), 32);
        }
        if (auto* toggle = o->getComponent<Toggle>(); toggle && toggle->enabled()) {
            const float side = r.size().y;
            // The box is a square as high as the control, at its left end. The tick's points are
            // fractions of that side: with 40 pixels it runs from (8, 22) down to (16.8, 31.2) and
            // up to (32.8, 8.8).
            const ImVec2 a(r.min.x, r.min.y), b(r.min.x + side, r.max.y);
            dl.AddRectFilled(a, b, rgba({0.95f, 0.95f, 0.95f, toggle->interactable ? 1.0f : 0.5f}), 6.0f * s);
            if (toggle->isOn) {
                dl.AddLine(ImVec2(a.x + side * 0.2f, a.y + side * 0.55f), ImVec2(a.x + side * 0.42f, a.y + side * 0.78f), rgba({0.1f, 0.6f, 0.2f, 1}), 6.0f * s);
                dl.AddLine(ImVec2(a.x + side * 0.42f, a.y + side * 0.78f), ImVec2(a.x + side * 0.82f, a.y + side * 0.22f), rgba({0.1f, 0.6f, 0.2f, 1}), 6.0f * s);
            }
        }
        if (auto* field = o->getComponent<InputField>(); field && field->enabled()) {
            const bool focus = ui.focused() == field;
            dl.AddRectFilled(iv(r.min), iv(r.max), rgba({0.97f, 0.97f, 0.97f, 1.0f}), 6.0f * s);
            dl.AddRect(iv(r.min), iv(r.max), rgba(focus ? glm::vec4(0.2f, 0.5f, 0.95f, 1.0f) : glm::vec4(0.5f, 0.5f, 0.55f, 1.0f)), 6.0f * s, 0, 3.0f * s);
            const float size = r.size().y * 0.55f;
            const ImVec2 at(r.min.x + 12.0f * s, (r.min.y + r.max.y) * 0.5f - size * 0.5f);
            const float w = addBoxedText(dl, font, size, at, rgba({0.1f, 0.1f, 0.12f, 1.0f}), field->text.c_str(), r);
            // The caret stands two pixels after the text and is left out when its stroke would
            // pass the right edge, as it does once the text overflows the box.
            if (focus && at.x + w + 2 + 2.0f * s <= r.max.x) {
                dl.AddLine(ImVec2(at.x + w + 2, at.y), ImVec2(at.x + w + 2, at.y + size), rgba({0.1f, 0.1f, 0.12f, 1.0f}), 2.0f * s);
            }
        }
        if (auto* drop = o->getComponent<Dropdown>(); drop && drop->enabled()) {
            // An image on the same object already serves as the box, so only the choice and the
            // arrow go over it.
            if (!image) {
                dl.AddRectFilled(iv(r.min), iv(r.max), rgba({0.97f, 0.97f, 0.97f, drop->canPress() ? 1.0f : 0.6f}), 6.0f * s);
                dl.AddRect(iv(r.min), iv(r.max), rgba({0.5f, 0.5f, 0.55f, 1.0f}), 6.0f * s, 0, 2.0f * s);
            }
            // The caption object shows the choice when there is one; else the box does.
            const float size = r.size().y * 0.5f;
            if (!drop->captionText) {
                const std::string label = drop->selectedText();
                addBoxedText(dl, font, size, ImVec2(r.min.x + 12.0f * s, (r.min.y + r.max.y - size) * 0.5f), rgba({0.1f, 0.1f, 0.12f, 1.0f}), label.c_str(), r);
            }
            const float a = size * 0.4f, cx = r.max.x - size, cy = (r.min.y + r.max.y) * 0.5f;
            const bool open = ui.openDropdown() == drop;
            const float dir = open ? -1.0f : 1.0f;  // points at where the list is, or would be
            dl.AddTriangleFilled(ImVec2(cx - a, cy - dir * a * 0.5f), ImVec2(cx + a, cy - dir * a * 0.5f), ImVec2(cx, cy + dir * a * 0.5f),
                                 rgba({0.25f, 0.25f, 0.3f, 1.0f}));
        }
        if (auto* stick = o->getComponent<VirtualJoystick>(); stick && stick->enabled()) {
            const glm::vec2 centre = (r.min + r.max) * 0.5f;
            const float radius = std::min(r.size().x, r.size().y) * 0.5f;
            dl.AddCircleFilled(iv(centre), radius, rgba({1, 1, 1, 0.18f}), 48);
            dl.AddCircle(iv(centre), radius, rgba({1, 1, 1, 0.5f}), 48, 3.0f * s);
            // The stick's value has y up while the screen has y down, hence the minus. A value of
            // (0, 1) with a range of 100 at scale 0.5 puts the knob 50 pixels above the centre.
            const glm::vec2 knob = centre + glm::vec2(stick->value.x, -stick->value.y) * stick->movementRange * s;
            dl.AddCircleFilled(iv(knob), radius * 0.4f, rgba({1, 1, 1, 0.6f}), 32);
        }
        if (auto* pad = o->getComponent<TouchPad>(); pad && pad->enabled()) {
            dl.AddRect(iv(r.min), iv(r.max), rgba({1, 1, 1, 0.25f}), rounding, 0, 2.0f * s);
        }
        if (auto* vb = o->getComponent<VirtualButton>(); vb && vb->enabled() && !image) {
            const glm::vec2 centre = (r.min + r.max) * 0.5f;
            dl.AddCircleFilled(iv(centre), std::min(r.size().x, r.size().y) * 0.5f, rgba({1, 1, 1, vb->held ? 0.45f : 0.25f}), 40);
        }

        if (auto* text = o->getComponent<Text>(); text && text->enabled() && !text->text.empty()) {
            const float size = std::max(static_cast<float>(text->fontSize) * s, 1.0f);
            // A box with room for two lines or more takes a long text in lines, each aligned on its own.
            const WrappedText* wrapped = r.size().y >= 2.4f * size ? &wrap(font, text->text, size, r.size().x) : nullptr;
            const size_t count = wrapped ? wrapped->lines.size() : 1;
            const float lineHeight = font->CalcTextSizeA(size, 1e9f, 0.0f, "Ag").y;
            const ImVec2 extent = count > 1 ? ImVec2(wrapped->width, lineHeight * static_cast<float>(count))
                                            : font->CalcTextSizeA(size, 1e9f, 0.0f, text->text.c_str());
            // Left and top are the defaults, and the alignments tested below move away from them.
            // Two lines of 20 in a box from y 0 to 100 are 40 high, so a middle alignment starts
            // them at 30 and 50.
            float x = r.min.x, y = r.min.y;
            using A = Text::Alignment;
            const A a = text->alignment;
            if (a == A::UpperCenter || a == A::MiddleCenter || a == A::LowerCenter) x = (r.min.x + r.max.x - extent.x) * 0.5f;
            if (a == A::MiddleRight) x = r.max.x - extent.x;
            if (a == A::MiddleLeft || a == A::MiddleCenter || a == A::MiddleRight) y = (r.min.y + r.max.y - extent.y) * 0.5f;
            if (a == A::LowerCenter) y = r.max.y - extent.y;
            for (size_t i = 0; i < count; ++i) {
                const char* line = count > 1 ? wrapped->lines[i].c_str() : text->text.c_str();
                float lx = x;
                if (count > 1) {
                    const float w = wrapped->widths[i];
                    if (a == A::UpperCenter || a == A::MiddleCenter || a == A::LowerCenter) lx = (r.min.x + r.max.x - w) * 0.5f;
                    if (a == A::MiddleRight) lx = r.max.x - w;
                }
                // Whole pixels keep the glyphs from blurring between two pixel rows or columns.
                const ImVec2 at(std::round(lx), std::round(y + lineHeight * static_cast<float>(i)));
                if (text->outline.a > 0.0f) {
                    // Four copies pushed out diagonally make an even rim: each
                    // side of a stroke is reached by two of them, so the four
                    // straight copies would only blend the same pixels again.
                    const float w = std::max(1.0f, std::round(size / 18.0f));
                    const ImU32 rim = rgba(text->outline);
                    for (const float dy : {-w, w}) {
                        for (const float dx : {-w, w}) dl.AddText(font, size, ImVec2(at.x + dx, at.y + dy), rim, line);
                    }
                }
                dl.AddText(font, size, at, rgba(text->color), line);
            }
        }
    }
    drawFocusRing(ui, dl);
    drawOpenList(ui, dl, font, pointer);
    // Texts not shown for a while (a clock's past seconds) leave the cache.
    if (++m_frame % kWrapKeepFrames == 0) {
        for (auto it = m_wrapped.begin(); it != m_wrapped.end();) {
            it = m_frame - it->second.used > kWrapKeepFrames ? m_wrapped.erase(it) : std::next(it);
        }
    }
}

const UiPainter::WrappedText& UiPainter::wrap(ImFont* font, const std::string& text, float size, float width) const {
    // The key is the text plus the raw bytes of size and width, so a resized box gets an entry of
    // its own and the old one ages out. The font is not in the key: cached lines count on it
    // staying the same.
    std::string key = text;
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(reinterpret_cast<const char*>(&width), sizeof width);
    auto [it, added] = m_wrapped.try_emplace(std::move(key));
    WrappedText& w = it->second;
    // Marked on hits as well as on new entries, or a text still on show would be swept and
    // measured again.
    w.used = m_frame;
    if (added) {
        const auto measure = [&](std::string_view t) { return font->CalcTextSizeA(size, 1e9f, 0.0f, t.data(), t.data() + t.size()).x; };
        w.lines = wrapText(text, width, measure);
        for (const std::string& line : w.lines) {
            // One width for each line, in the same order, as draw() looks both up by the same
            // index.
            w.widths.push_back(measure(line));
            w.width = std::max(w.width, w.widths.back());
        }
    }
    return w;
}

void UiPainter::drawFocusRing(const UiSystem& ui, ImDrawList& dl) const {
    const Object* o = ui.focusedControl();
    const UiSystem::Element* e = o ? ui.find(*o) : nullptr;
    if (!e) return;
    // Just outside the control, so it rims the control's own edge rather than hiding it.
    const float s = e->scale, gap = 6.0f * s;
    // Grown by the gap on every side. The stroke keeps at least two pixels, so the ring stays
    // visible when the layout is scaled far down.
    const ImVec2 a(e->rect.min.x - gap, e->rect.min.y - gap), b(e->rect.max.x + gap, e->rect.max.y + gap);
    dl.AddRect(a, b, rgba(kFocusRing), 12.0f * s, 0, std::max(4.0f * s, 2.0f));
}

void UiPainter::drawOpenList(const UiSystem& ui, ImDrawList& dl, ImFont* font, glm::vec2 pointer) const {
    const Dropdown* drop = ui.openDropdown();
    if (!drop) return;
    const UiSystem::Element* e = ui.find(drop->object());
    const float s = e ? e->scale : 1.0f;
    // A highlighted option wins over the one under the pointer, so just one row carries the strong
    // tint. That tint is also tested before the current value's.
    const int under = ui.highlightedOption() >= 0 ? ui.highlightedOption() : ui.optionAt(pointer);
    for (int i = 0; i < static_cast<int>(drop->options.size()); ++i) {
        const ScreenRect r = ui.optionRect(i);
        const glm::vec4 fill = i == under ? glm::vec4(0.80f, 0.88f, 1.0f, 1.0f)
                             : i == drop->value ? glm::vec4(0.90f, 0.93f, 0.98f, 1.0f)
                                                : glm::vec4(0.98f, 0.98f, 0.98f, 1.0f);
        dl.AddRectFilled(iv(r.min), iv(r.max), rgba(fill));
        dl.AddLine(ImVec2(r.min.x, r.max.y), iv(r.max), rgba({0.8f, 0.8f, 0.82f, 1.0f}), 1.0f * s);
        const float size = r.size().y * 0.5f;
        addBoxedText(dl, font, size, ImVec2(r.min.x + 12.0f * s, (r.min.y + r.max.y - size) * 0.5f), rgba({0.1f, 0.1f, 0.12f, 1.0f}),
                     drop->options[static_cast<size_t>(i)].c_str(), r);
    }
    if (!drop->options.empty()) {
        const ScreenRect first = ui.optionRect(0), last = ui.optionRect(static_cast<int>(drop->options.size()) - 1);
        // Taking the min and max of the first and last rows frames the list whether its rows run
        // down or up the screen. The check for an empty list keeps the index from becoming -1.
        dl.AddRect(iv(glm::min(first.min, last.min)), iv(glm::max(first.max, last.max)), rgba({0.5f, 0.5f, 0.55f, 1.0f}), 0.0f, 0, 2.0f * s);
    }
}

std::vector<std::string> wrapText(std::string_view text, float width, const std::function<float(std::string_view)>& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Running up to and including the size gives an empty text one empty line, and a text ending
    // in a new line an empty last one. The result therefore always has at least one line.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        size_t at = 0;
        while (at <= paragraph.size()) {
            const size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string_view word = paragraph.substr(at, space - at);
            const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
            // With 10 units a letter and a width of 50, "aa bb cc" first joins "aa bb" at exactly
            // 50, which fits. Adding "cc" makes 80, so "aa bb" is stored and "cc" starts the next
            // line; the space at the break is dropped.
            if (!line.empty() && measure(joined) > width) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = joined;
            }
            at = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

namespace gui {
void label(glm::vec2 position, std::string_view text, glm::vec4 color, float size) {
    // ImGui has no foreground list to draw on without a context or before its first frame, so both
    // are checked before it is asked for.
    if (!ImGui::GetCurrentContext() || ImGui::GetFrameCount() <= 0) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    if (!dl) return;
    // A string_view need not end in a zero, and AddText reads up to one when it is given no end
    // pointer.
    const std::string s(text);
    dl->AddText(ImGui::GetFont(), size, iv(position), rgba(color), s.c_str());
}
}  // namespace gui

}  // namespace platform
