/*
 * Lays out a small UI scene, paints it into ImGui's background draw list and checks the vertices,
 * triangles and draw commands that come out. The tests add controls to a PaintWorld, take a
 * laid-out rectangle from rectOf() where they need one to compare with, then call paint() and find
 * shapes by colour, so each shape under test needs a colour of its own. A world that is painted
 * more than once needs endFrame() between the paints. The blending tests replay the triangles on
 * the CPU through colourAt(), while wrapText and combineShades are called directly with no world
 * at all.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui/painter.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// The painter's output for one frame, read back from the draw list: which
// pixels each colour's vertices span. No GL: ImGui builds its font atlas on
// the CPU, and the draw list is all the painter makes.
struct PaintWorld {
    // Declaration order matters: engine is built from catalog and ui from engine, and they are
    // torn down in the reverse order.
    SceneCatalog catalog;
    Engine engine{catalog};
    UiSystem ui{engine};
    Object* canvas = nullptr;

    PaintWorld() {
        catalog.add("Paint", 0, nullptr);
        engine.loadScene("Paint");
        canvas = &engine.activeScene()->createObject("Canvas");
        canvas->addComponent<Canvas>();
        // This size and ImGui's DisplaySize below have to agree. The tests compare layout numbers
        // directly with vertex positions, so one layout unit must be one pixel.
        ui.setScreenSize(1920, 1080);
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // With no file name ImGui neither loads nor saves window settings, so a run leaves nothing
        // on disk for the next one.
        io.IniFilename = nullptr;
        // No platform backend feeds ImGui here, so the display size and frame time it expects
        // before NewFrame are set by hand.
        io.DisplaySize = ImVec2(1920, 1080);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // The pixels go unused; asking for them is what builds the font atlas, which must exist
        // before the first NewFrame and before text can become glyph quads.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~PaintWorld() {
        // Most tests read the list and return with the frame still open, so it is ended here
        // before its context goes.
        if (inFrame) ImGui::EndFrame();
        ImGui::DestroyContext();
    }
    // The destructor destroys the ImGui context, so a copy would destroy it a second time.
    PaintWorld(const PaintWorld&) = delete;
    PaintWorld& operator=(const PaintWorld&) = delete;
    bool inFrame = false;

    // The layout's y axis points up from the top-left anchor, hence -y for a distance measured
    // down the screen. Controls added later are drawn over earlier ones, which the stacking tests
    // rely on.
    Object& add(const char* name, float x, float y, float w, float h) {
        Object& o = engine.activeScene()->createObject(name, canvas);
        o.addComponent<RectLayout>().place(0, 1, x, -y, w, h);
        return o;
    }
    // Lays the scene out first, so the answer reflects changes made just before the call. A
    // control the UI has no entry for gives a default rectangle.
    ScreenRect rectOf(const Object& o) {
        ui.layout(*engine.activeScene());
        const auto* e = ui.find(o);
        return e ? e->rect : ScreenRect{};
    }
    // Does its own layout, so rectOf() need not come first. The list belongs to ImGui and is
    // refilled in the next frame, so measure it before painting again.
    const ImDrawList& paint() {
        ui.layout(*engine.activeScene());
        ImGui::NewFrame();
        inFrame = true;
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        painter.draw(ui, *list, {-1.0f, -1.0f});
        return *list;
    }
    // Ends the frame paint() began, so the next paint() starts a new one.
    void endFrame() {
        ImGui::EndFrame();
        // Keeps the destructor from ending the same frame twice.
        inFrame = false;
    }
    UiPainter painter;
};

// The bounds start inside out, so the first matching vertex sets both corners. With no vertices
// they mean nothing, which is why the tests assert the count before they compare edges.
struct Span {
    int vertices = 0;
    glm::vec2 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
};

// Matches the packed colour exactly: both sides go through the same 8-bit rounding, an alpha of
// 0.8 becoming 204. The outer fringe ImGui adds for anti-aliasing has alpha zero, so it does not
// widen the span of a visible colour.
Span spanOf(const ImDrawList& list, glm::vec4 colour) {
    const ImU32 c = ImGui::ColorConvertFloat4ToU32(ImVec4(colour.r, colour.g, colour.b, colour.a));
    Span s;
    for (const ImDrawVert& v : list.VtxBuffer) {
        if (v.col != c) continue;
        ++s.vertices;
        s.min = glm::min(s.min, glm::vec2(v.pos.x, v.pos.y));
        s.max = glm::max(s.max, glm::vec2(v.pos.x, v.pos.y));
    }
    return s;
}

constexpr glm::vec4 kFill{0.9f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kTrack{0.1f, 0.1f, 0.12f, 0.8f};

}  // namespace

TEST(Painter, AnImageBackgroundIsTheWholeTrackBehindTheFill) {
    const struct Case {
        const char* what;
        std::string sprite;
        Image::FillMethod method;
        float fill;
        bool track;
    } cases[] = {
        {"a bar at a quarter", "", Image::FillMethod::Horizontal, 0.25f, true},
        {"an empty bar still shows its track", "", Image::FillMethod::Horizontal, 0.0f, true},
        {"a radial cooldown", "Circle", Image::FillMethod::Radial, 0.4f, true},
        {"no background: no track", "", Image::FillMethod::Horizontal, 0.25f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintWorld world;
        Object& o = world.add("Bar", 100, 100, 400, 400);
        auto& image = o.addComponent<Image>();
        image.sprite = c.sprite;
        image.fillMethod = c.method;
        image.fillAmount = c.fill;
        image.color = kFill;
        if (c.track) image.background = kTrack;
        // The bar's whole rectangle, whatever the fill amount: the track has to reach all four of
        // its sides even at a fill of 0.
        const ScreenRect r = world.rectOf(o);
        const ImDrawList& list = world.paint();

        const Span track = spanOf(list, kTrack);
        if (!c.track) {
            EXPECT_EQ(track.vertices, 0);
            continue;
        }
        ASSERT_GT(track.vertices, 0);
        EXPECT_NEAR(track.min.x, r.min.x, 1.0f);
        EXPECT_NEAR(track.max.x, r.max.x, 1.0f);
        EXPECT_NEAR(track.min.y, r.min.y, 1.0f);
        EXPECT_NEAR(track.max.y, r.max.y, 1.0f);
        // The fill goes on top of the track, never under it.
        const ImU32 fill = ImGui::ColorConvertFloat4ToU32(ImVec4(kFill.r, kFill.g, kFill.b, kFill.a));
        const ImU32 back = ImGui::ColorConvertFloat4ToU32(ImVec4(kTrack.r, kTrack.g, kTrack.b, kTrack.a));
        // Vertices are appended in drawing order, so if the last track vertex comes before the
        // first fill vertex, the whole track lies beneath the fill. An index of -1 means none was
        // found.
        int firstFill = -1, lastTrack = -1;
        for (int i = 0; i < list.VtxBuffer.Size; ++i) {
            if (list.VtxBuffer[i].col == fill && firstFill < 0) firstFill = i;
            if (list.VtxBuffer[i].col == back) lastTrack = i;
        }
        if (c.fill > 0.0f) {
            ASSERT_GE(firstFill, 0);
            EXPECT_LT(lastTrack, firstFill);
        } else {
            // At a fill of 0 no fill vertex may appear, so the index is still -1.
            EXPECT_LT(firstFill, 0);
        }
    }
}

TEST(Painter, ATextOutlineRimsEveryGlyphOnAllSides) {
    constexpr glm::vec4 ink{1.0f, 0.85f, 0.3f, 1.0f};
    constexpr glm::vec4 rim{0.1f, 0.05f, 0.0f, 0.9f};
    for (const bool outlined : {true, false}) {
        SCOPED_TRACE(outlined ? "outlined" : "plain");
        PaintWorld world;
        auto& text = world.add("Coins", 100, 100, 400, 100).addComponent<Text>();
        text.text = "1500";
        text.fontSize = 54;
        text.color = ink;
        if (outlined) text.outline = rim;
        const ImDrawList& list = world.paint();
        const Span glyphs = spanOf(list, ink), edge = spanOf(list, rim);
        ASSERT_GT(glyphs.vertices, 0);
        if (!outlined) {
            EXPECT_EQ(edge.vertices, 0);
            continue;
        }
        // Each visible glyph is a quad of four vertices, so the four digits make 16 in the ink
        // colour and 64 in the rim colour.
        EXPECT_EQ(edge.vertices, glyphs.vertices * 4) << "four copies round the glyphs";
        // The rim reaches past the glyphs by the same width on every side.
        const float w = glyphs.min.x - edge.min.x;
        // The left side gives the width that the other three sides are then held to.
        EXPECT_GE(w, 1.0f);
        EXPECT_NEAR(edge.max.x - glyphs.max.x, w, 0.01f);
        EXPECT_NEAR(glyphs.min.y - edge.min.y, w, 0.01f);
        EXPECT_NEAR(edge.max.y - glyphs.max.y, w, 0.01f);
    }
}

// Traced at ten characters a line: "reach the" is 9 and fits, but with " beacon" it would be 16.
// "the harbour" is 11, one too many, so those words part as well. "one two" and "three" would fit
// together in 300, so only the new line splits them. A word longer than the width stays whole on
// its own line, and an empty text gives one empty line rather than none.
TEST(Painter, WrapBreaksAtSpacesAndNewLinesWithinTheWidth) {
    // Ten units a character, so a width of 100 holds ten.
    const auto measure = [](std::string_view t) { return 10.0f * static_cast<float>(t.size()); };
    const struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"short", 100.0f, {"short"}},
        {"reach the beacon in the harbour", 100.0f, {"reach the", "beacon in", "the", "harbour"}},
        {"one two\nthree", 300.0f, {"one two", "three"}},
        {"an unbreakableword stays", 100.0f, {"an", "unbreakableword", "stays"}},
        {"", 100.0f, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrapText(c.text, c.width, measure), c.lines);
    }
}

TEST(Painter, ALongTextInATallBoxStaysInsideItsWidth) {
    constexpr glm::vec4 ink{0.9f, 0.95f, 1.0f, 1.0f};
    for (const bool tall : {true, false}) {
        SCOPED_TRACE(tall ? "tall box: wrapped" : "one-line box: as it is");
        PaintWorld world;
        // Only the height differs between the two runs, so it alone decides whether the text
        // wraps: 60 has room for one line of size 40, 400 for several.
        Object& o = world.add("Mission", 100, 100, 500, tall ? 400.0f : 60.0f);
        auto& text = o.addComponent<Text>();
        text.text = "Transform, drive, fight: clear two waypoints downtown against the clock.";
        text.fontSize = 40;
        text.color = ink;
        const ScreenRect r = world.rectOf(o);
        const Span glyphs = spanOf(world.paint(), ink);
        ASSERT_GT(glyphs.vertices, 0);
        if (tall) {
            EXPECT_GE(glyphs.min.x, r.min.x - 1.0f);
            EXPECT_LE(glyphs.max.x, r.max.x + 1.0f);
            // Two lines of size 40 span about 80 pixels, so a greater height takes at least a
            // third line.
            EXPECT_GT(glyphs.max.y - glyphs.min.y, 2.0f * 40.0f) << "more than two lines";
        } else {
            EXPECT_GT(glyphs.max.x - glyphs.min.x, r.size().x) << "a one-line label is never broken";
        }
    }
}

// The lines a long text breaks into are kept from frame to frame, yet a new
// text or a resized box is wrapped afresh.
TEST(Painter, AWrappedTextFollowsItsTextAndItsBox) {
    constexpr glm::vec4 ink{0.9f, 0.95f, 1.0f, 1.0f};
    PaintWorld world;
    Object& o = world.add("Mission", 100, 100, 500, 600);
    auto& text = o.addComponent<Text>();
    text.text = "Clear two waypoints downtown against the clock.";
    text.fontSize = 40;
    text.color = ink;
    text.alignment = Text::Alignment::UpperCenter;
    // Paints a whole frame and ends it, so it can be called again and again. The span is a copy,
    // so it outlives the frame; its height grows with each further line.
    const auto height = [&] {
        const Span glyphs = spanOf(world.paint(), ink);
        world.endFrame();
        return glyphs.max.y - glyphs.min.y;
    };
    const float twoLines = height();
    EXPECT_EQ(height(), twoLines) << "the same text, the same lines";
    text.text = "Transform, drive, fight: clear two waypoints downtown against the clock, then the harbour.";
    const float more = height();
    // The margin of 30 is less than one line of size 40: an extra line clears it, while a taller
    // letter or a descender does not.
    EXPECT_GT(more, twoLines + 30.0f) << "a longer text takes more lines";
    // The text stays as it was and only the width changes, so fewer lines can only come from
    // wrapping again for the new box.
    o.getComponent<RectLayout>()->setSize(1500, 600);
    EXPECT_LT(height(), more - 30.0f) << "a wider box takes fewer";
}

TEST(Painter, TheFocusRingRimsTheFocusedControlAndNothingElse) {
    PaintWorld world;
    Object& play = world.add("Play", 100, 100, 300, 100);
    play.addComponent<Button>();
    world.add("Shop", 600, 100, 300, 100).addComponent<Button>();
    EXPECT_EQ(spanOf(world.paint(), UiPainter::kFocusRing).vertices, 0) << "no ring before a key is used";
    world.endFrame();

    ASSERT_TRUE(world.ui.focusControl(play));
    const ScreenRect r = world.rectOf(play);
    const Span ring = spanOf(world.paint(), UiPainter::kFocusRing);
    ASSERT_GT(ring.vertices, 0);
    // Just outside the control on every side, and nowhere near the other one.
    for (const float gap : {r.min.x - ring.min.x, r.min.y - ring.min.y, ring.max.x - r.max.x, ring.max.y - r.max.y}) {
        // Play ends at x 400 and Shop starts at 600, so a ring round Shop as well would push the
        // right-hand gap far beyond 15.
        EXPECT_GT(gap, 2.0f);
        EXPECT_LT(gap, 15.0f);
    }
}

// A panel under an opaque full-screen one is not painted; one that only
// nearly covers, is see-through, is rounded, or is a button leaves what is
// under it painted, and whatever is drawn after the cover still is.
TEST(Painter, WhatAnOpaqueFullScreenPanelHidesIsNotPainted) {
    constexpr glm::vec4 kUnder{0.2f, 0.6f, 0.3f, 1.0f}, kCover{0.05f, 0.05f, 0.1f, 1.0f}, kOver{0.9f, 0.8f, 0.1f, 1.0f};
    const struct Case {
        const char* what;
        float width;
        float alpha;
        std::string sprite;
        bool button;
        bool hidden;
    } cases[] = {
        {"opaque over the whole screen", 1920.0f, 1.0f, "", false, true},
        {"a pixel short of the screen", 1919.0f, 1.0f, "", false, false},
        {"see-through", 1920.0f, 0.9f, "", false, false},
        {"rounded", 1920.0f, 1.0f, "Rounded", false, false},
        {"a button", 1920.0f, 1.0f, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintWorld world;
        // Lies wholly beneath even the 1919-wide cover, so being covered is not enough to drop it:
        // the cover must also fill the screen.
        world.add("Under", 100, 100, 400, 400).addComponent<Image>().color = kUnder;
        Object& cover = world.add("Cover", 0, 0, c.width, 1080);
        auto& image = cover.addComponent<Image>();
        image.color = glm::vec4(glm::vec3(kCover), c.alpha);
        image.sprite = c.sprite;
        if (c.button) cover.addComponent<Button>();
        world.add("Over", 200, 200, 100, 100).addComponent<Image>().color = kOver;
        const ImDrawList& list = world.paint();
        EXPECT_EQ(spanOf(list, kUnder).vertices == 0, c.hidden);
        EXPECT_GT(spanOf(list, kOver).vertices, 0);
    }
}

// One shade of the combined colour blends over any backdrop as the two in
// turn would, 8-bit rounding aside.
TEST(Painter, CombinedShadesBlendAsTheTwoInTurn) {
    // Ordinary source-alpha blending of one shade onto what is already there.
    const auto over = [](glm::vec3 dst, glm::vec4 src) { return glm::vec3(src) * src.a + dst * (1.0f - src.a); };
    const glm::vec4 pairs[][2] = {
        {{0.02f, 0.03f, 0.06f, 0.78f}, {0.02f, 0.03f, 0.06f, 0.78f}},
        {{0.9f, 0.1f, 0.1f, 0.5f}, {0.1f, 0.2f, 0.9f, 0.3f}},
        {{0.5f, 0.5f, 0.5f, 0.0f}, {0.1f, 0.7f, 0.2f, 0.6f}},
        {{0.1f, 0.7f, 0.2f, 0.6f}, {0.3f, 0.3f, 0.3f, 1.0f}},
    };
    for (const auto& p : pairs) {
        // The lower shade comes first. For alphas 0.5 and 0.3 the backdrop keeps 0.5 × 0.7 = 0.35,
        // so the combined alpha is 0.65. Red over black in turn gives 0.9 × 0.5 × 0.7 + 0.1 × 0.3
        // = 0.345, so the combined red must be 0.345 / 0.65, about 0.53.
        const glm::vec4 one = combineShades(p[0], p[1]);
        // Blending is linear in the backdrop, so a shade that agrees over black and over white
        // agrees over the greys between; the third backdrop gives each channel a value of its own.
        for (const glm::vec3 backdrop : {glm::vec3(0.0f), glm::vec3(1.0f), glm::vec3(0.2f, 0.8f, 0.5f)}) {
            const glm::vec3 inTurn = over(over(backdrop, p[0]), p[1]), once = over(backdrop, one);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(once[c], inTurn[c], 1e-5f) << "shades " << p[0].a << " then " << p[1].a << ", channel " << c;
            }
        }
    }
}

// What the draw list leaves at a pixel centre over a backdrop: every
// triangle that covers it blended in turn, as GL does (source alpha).
glm::vec3 colourAt(const ImDrawList& list, glm::vec2 p, glm::vec3 backdrop) {
    glm::vec3 c = backdrop;
    // Index order is drawing order, and blending depends on it. Clip rectangles and textures are
    // not considered, so this suits plain coloured shapes.
    for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
        const ImDrawVert& v0 = list.VtxBuffer[list.IdxBuffer[i]];
        const ImVec2 a = v0.pos, b = list.VtxBuffer[list.IdxBuffer[i + 1]].pos, d = list.VtxBuffer[list.IdxBuffer[i + 2]].pos;
        const auto side = [&](ImVec2 u, ImVec2 w) { return (w.x - u.x) * (p.y - u.y) - (w.y - u.y) * (p.x - u.x); };
        const float s0 = side(a, b), s1 = side(b, d), s2 = side(d, a);
        // Either winding counts as covering the point. So does lying exactly on an edge, which
        // means a point on the diagonal shared by two triangles would be blended twice; sample
        // points have to keep off such lines.
        if (!((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0))) continue;
        // One corner's colour stands for the whole triangle, so samples should also avoid
        // anti-aliased fringes, where the corners differ.
        const ImVec4 col = ImGui::ColorConvertU32ToFloat4(v0.col);
        c = glm::vec3(col.x, col.y, col.z) * col.w + c * (1.0f - col.w);
    }
    return c;
}

// Adds up triangle areas whatever their colour or alpha, counting overlaps each time. One
// full-screen rectangle is two triangles of 1,036,800 square pixels, so a total above 2,073,600
// means some pixels are painted more than once.
float paintedArea(const ImDrawList& list) {
    float area = 0.0f;
    for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
        const ImVec2 a = list.VtxBuffer[list.IdxBuffer[i]].pos, b = list.VtxBuffer[list.IdxBuffer[i + 1]].pos,
                     d = list.VtxBuffer[list.IdxBuffer[i + 2]].pos;
        area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Full-screen shades stacked one over another blend each pixel once where
// nothing lies between them, and every pixel still ends as the shades in
// turn would leave it: over the card between them and round it alike.
TEST(Painter, StackedShadesBlendOnceWhereNothingLiesBetween) {
    constexpr glm::vec4 kFirst{0.02f, 0.03f, 0.06f, 0.78f}, kSecond{0.6f, 0.3f, 0.1f, 0.5f}, kCard{0.9f, 0.8f, 0.1f, 0.8f};
    constexpr glm::vec3 kBackdrop{0.3f, 0.7f, 0.9f};
    const auto over = [](glm::vec3 dst, glm::vec4 src) { return glm::vec3(src) * src.a + dst * (1.0f - src.a); };
    // The limits show what must merge. The band covers over a quarter of the screen yet is allowed
    // no extra area, so it cannot be a layer of its own. The card is about 2% of the screen, and
    // 1.1 leaves room to paint it and the shades over it separately. A second shade 1800 wide
    // makes 1 + 1800 / 1920, about 1.94, when nothing merges.
    const struct Case {
        const char* what;
        const char* between;  // "", "clear" (a press catcher), "card", "band" (a plain rectangle)
        float secondWidth;
        float mostArea;  // of the screen, what is painted at most
    } cases[] = {
        {"two in a row", "", 1920.0f, 1.0f},
        {"a clear press catcher between", "clear", 1920.0f, 1.0f},
        {"a card between", "card", 1920.0f, 1.1f},
        {"a plain band on the first", "band", 1920.0f, 1.0f},
        {"the second short of the screen", "", 1800.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintWorld world;
        world.add("First", 0, 0, 1920, 1080).addComponent<Image>().color = kFirst;
        const std::string between = c.between;
        // Even invisible triangles count in paintedArea(), so this case passes only if the clear
        // image adds none.
        if (between == "clear") world.add("Catch", 0, 0, 1920, 1080).addComponent<Image>().color = glm::vec4(0.0f);
        if (between == "card") {
            auto& card = world.add("Card", 300, 300, 200, 200).addComponent<Image>();
            card.color = kCard;
            card.sprite = "Rounded";
        }
        if (between == "band") world.add("Band", 250, 350, 1450, 400).addComponent<Image>().color = kCard;
        world.add("Second", 0, 0, c.secondWidth, 1080).addComponent<Image>().color = kSecond;
        const ImDrawList& list = world.paint();
        EXPECT_LE(paintedArea(list), c.mostArea * 1920.0f * 1080.0f + 1.0f);
        const auto inside = [](glm::vec2 p, glm::vec2 lo, glm::vec2 hi) { return p.x > lo.x && p.y > lo.y && p.x < hi.x && p.y < hi.y; };
        // Pixel centres chosen around the borders: 299.5 and 500.5 lie just outside the card's
        // sides and 400.5, 500.5 just below it, (1699.5, 749.5) is the band's last pixel, and x
        // 1900.5 is past the end of the shorter second shade.
        for (const glm::vec2 at : {glm::vec2(407.5f, 391.5f), glm::vec2(1000.5f, 800.5f), glm::vec2(0.5f, 0.5f), glm::vec2(299.5f, 400.5f),
                                   glm::vec2(500.5f, 400.5f), glm::vec2(400.5f, 500.5f), glm::vec2(1900.5f, 50.5f), glm::vec2(1699.5f, 749.5f)}) {
            // The expected colour blends the layers one by one in the order they were added, each
            // only where it covers the point.
            glm::vec3 want = over(kBackdrop, kFirst);
            if (between == "card" && inside(at, {300, 300}, {500, 500})) want = over(want, kCard);
            if (between == "band" && inside(at, {250, 350}, {1700, 750})) want = over(want, kCard);
            if (at.x < c.secondWidth) want = over(want, kSecond);
            const glm::vec3 got = colourAt(list, at, kBackdrop);
            for (int k = 0; k < 3; ++k) {
                // The tolerance leaves room for colours and alphas packed to 8 bits: 0.78, for
                // one, is stored as 199 / 255.
                EXPECT_NEAR(got[k], want[k], 2.5f / 255.0f) << "at " << at.x << "," << at.y << " channel " << k;
            }
        }
    }
}

// A field's text that fits draws in the same call as everything else; one
// too long for the field is cut at its edge.
TEST(Painter, OnlyTextThatOverflowsItsFieldIsClipped) {
    for (const bool overflows : {false, true}) {
        SCOPED_TRACE(overflows ? "too long: clipped" : "fits: one draw call");
        PaintWorld world;
        Object& o = world.add("Name", 100, 100, 600, 90);
        o.addComponent<InputField>().text = overflows ? "Commander of the twelfth mechanised harbour division" : "Ace";
        const ScreenRect r = world.rectOf(o);
        const ImDrawList& list = world.paint();
        int calls = 0;
        bool cutAtTheField = false;
        // ImGui starts a new draw command when the clip rectangle changes, so text cut at the
        // field shows up as a command carrying the field's own rectangle.
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // A command without elements draws nothing and would spoil the count.
            if (cmd.ElemCount == 0) continue;
            ++calls;
            // ClipRect holds the minimum corner in x and y and the maximum corner in z and w, not
            // a width and height.
            cutAtTheField |= cmd.ClipRect.x == r.min.x && cmd.ClipRect.y == r.min.y && cmd.ClipRect.z == r.max.x && cmd.ClipRect.w == r.max.y;
        }
        EXPECT_EQ(cutAtTheField, overflows);
        if (!overflows) {
            EXPECT_EQ(calls, 1);
        }
    }
}
