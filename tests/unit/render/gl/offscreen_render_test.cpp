/*
 * Draws small scenes through a real OpenGL context and judges the result by the colours of pixels
 * read back from it. The fixture opens the context, the test adds a Renderer to the engine as a
 * system, and engine.step() then draws the loaded scene. Where there is a UI, ImGui draws it over
 * the finished scene before readPixels() takes the picture. The objects are unlit and in pure
 * colours, so a sampled pixel says directly which object is there. The renderer is taken out of
 * the engine again before the expectations run.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cstdlib>
#include <vector>

#include "platform/engine.h"
#include "platform/render/components.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/scene.h"
#include "platform/ui/painter.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"
#include "support/offscreen_gl.h"

using namespace platform;

namespace {

// Drawing for real, on a hidden window's GL context.
class Offscreen : public mdtest::EngineTest {
protected:
    // A machine that can't give a context skips the test with the reason: GTEST_SKIP returns from
    // SetUp, and gtest then doesn't run the body.
    void SetUp() override {
        if (std::string why; !gl.open(kW, kH, why)) GTEST_SKIP() << why;
    }
    // The window is a sixth of 1920 wide, and the UI badge's expected size in pixels rests on
    // that.
    static constexpr int kW = 320, kH = 200;
    mdtest::OffscreenGl gl;
};

// The tolerance holds for each channel on its own and includes its limit: with 12, a red of 243
// still passes for 255 and 242 does not.
bool near(PixelImage::Rgb p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

}  // namespace

TEST_F(Offscreen, DrawsSkyUnlitPrimitivesAndTheUiWhereTheyBelong) {
    addScene("Demo", [](Scene& s) {
        s.createObject("Cam").addComponent<Camera>();
        auto& sky = s.createObject("Sky").addComponent<Sky>();
        sky.material = "Custom";
        // One blue for all three parts of the sky makes the expected colour the same wherever the
        // sky is sampled.
        sky.topColor = sky.horizonColor = sky.groundColor = {0.0f, 0.0f, 1.0f};
        // Without fog the boxes keep their own colours at any distance.
        sky.fogDensity = 0.0f;
        auto box = [&](const char* name, glm::vec3 at, glm::vec4 colour) {
            Object& o = s.createObject(name);
            o.transform().setPosition(at);
            auto& mr = o.addComponent<MeshRenderer>();
            mr.material.color = colour;
            // The scene has no light, so the boxes must show their plain colour without one.
            mr.material.lit = false;
        };
        box("Red", {0, 0, 5}, {1, 0, 0, 1});
        box("Green", {-3, 0, 5}, {0, 1, 0, 1});
        Object& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        Object& badge = s.createObject("Badge", &canvas);
        badge.addComponent<RectLayout>().place(1, 1, 0, 0, 300, 300);  // top-right corner
        badge.addComponent<Image>().color = {1, 1, 0, 1};
    });
    Renderer renderer;
    ASSERT_TRUE(renderer.initGraphics());
    renderer.setViewport(kW, kH);
    UiSystem ui(engine);
    ui.setScreenSize(kW, kH);
    engine.addSystem(renderer);
    engine.addSystem(ui);
    engine.loadScene("Demo");

    ImGui::CreateContext();
    // With no ini file name ImGui neither reads nor writes saved window settings, so runs don't
    // affect each other.
    ImGui::GetIO().IniFilename = nullptr;
    // No platform backend runs here to tell ImGui the window's size, which NewFrame() needs.
    ImGui::GetIO().DisplaySize = ImVec2(kW, kH);
    ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330"));
    UiPainter painter;
    painter.loadFont();

    // The step draws the scene first; the ImGui pass that follows paints the UI over it.
    engine.step(1.0 / 60.0);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    painter.draw(ui, *ImGui::GetBackgroundDrawList(), {-1, -1});
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Read after ImGui has drawn, so that the picture holds both scene and UI.
    const PixelImage shot = renderer.readPixels();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
    // The engine belongs to the fixture and outlives these two locals, so they are taken out
    // before the asserts below, which can leave the function early.
    engine.removeSystem(renderer);
    engine.removeSystem(ui);

    ASSERT_EQ(shot.width, kW);
    ASSERT_EQ(shot.height, kH);
    // Just the two boxes count as instances; the sky and the UI badge don't.
    EXPECT_EQ(renderer.stats().instances, 2u);
    EXPECT_TRUE(near(shot.at(kW / 2, kH / 2), 255, 0, 0)) << "the red box fills the centre";
    EXPECT_TRUE(near(shot.at(10, kH - 10), 0, 0, 255)) << "sky at the bottom-left";
    // The green box sits left of centre (our +X is screen right).
    bool greenLeft = false, greenRight = false;
    for (int x = 0; x < kW; ++x) {
        // The conditional picks which of the two flags to set: x = 100 sets greenLeft, x = 200
        // sets greenRight.
        if (near(shot.at(x, kH / 2), 0, 255, 0)) (x < kW / 2 ? greenLeft : greenRight) = true;
    }
    EXPECT_TRUE(greenLeft);
    EXPECT_FALSE(greenRight);
    // A 300-unit badge at a 1920×1080 reference is 50 px here (scale 1/6).
    EXPECT_TRUE(near(shot.at(kW - 10, 10), 255, 255, 0)) << "the UI badge in the top-right corner";
    // The badge covers x from 270 and y up to 50, so the pixel at (260, 60) lies just outside it.
    EXPECT_FALSE(near(shot.at(kW - 60, 60), 255, 255, 0));
    // What is read back survives PNG encoding unchanged.
    const PixelImage back = decodePng(encodePng(shot));
    EXPECT_EQ(back.rgb, shot.rgb);
}

// At half scale the scene fills the whole window all the same (scaled up,
// the box still in the centre, the sky at the edge); a scene that a panel
// covers whole is not drawn at all, though what the camera sees stays marked.
TEST_F(Offscreen, AScaledSceneStillFillsTheWindowAndACoveredOneIsNotDrawn) {
    addScene("Demo", [](Scene& s) {
        s.createObject("Cam").addComponent<Camera>();
        auto& sky = s.createObject("Sky").addComponent<Sky>();
        sky.material = "Custom";
        sky.topColor = sky.horizonColor = sky.groundColor = {0.0f, 0.0f, 1.0f};
        sky.fogDensity = 0.0f;
        Object& o = s.createObject("Red");
        o.transform().setPosition({0, 0, 5});
        auto& mr = o.addComponent<MeshRenderer>();
        mr.material.color = {1, 0, 0, 1};
        mr.material.lit = false;
    });
    Renderer renderer;
    ASSERT_TRUE(renderer.initGraphics());
    renderer.setViewport(kW, kH);
    engine.addSystem(renderer);
    engine.loadScene("Demo");
    std::vector<PixelImage> shots;
    for (float scale : {1.0f, 0.5f}) {
        renderer.setRenderScale(scale);
        // A new scale shows from the next step on, so each picture is taken after a step of its
        // own.
        engine.step(1.0 / 60.0);
        shots.push_back(renderer.readPixels());
    }
    EXPECT_EQ(renderer.renderScale(), 0.5f);
    renderer.setRenderScale(0.1f);
    EXPECT_EQ(renderer.renderScale(), Renderer::kMinRenderScale) << "kept to its range";
    bool covered = true;
    // Set after both visible pictures are taken; from here on the renderer is told that the scene
    // is covered.
    renderer.setCoverCheck([&covered] { return covered; });
    engine.step(1.0 / 60.0);
    const PixelImage hidden = renderer.readPixels();
    const size_t drawnWhenHidden = renderer.stats().instances;
    const bool markedWhenHidden = engine.activeScene()->find("Red")->getComponent<MeshRenderer>()->isVisible;
    engine.removeSystem(renderer);

    for (const PixelImage& shot : shots) {
        ASSERT_EQ(shot.width, kW);
        EXPECT_TRUE(near(shot.at(kW / 2, kH / 2), 255, 0, 0));
        // These are opposite corners. A half-scale picture left at 160×100 could reach just one of
        // them.
        EXPECT_TRUE(near(shot.at(2, 2), 0, 0, 255));
        EXPECT_TRUE(near(shot.at(kW - 3, kH - 3), 0, 0, 255));
    }
    // Guards against a scale that is stored but has no effect on the drawing.
    EXPECT_NE(shots[0].rgb, shots[1].rgb) << "the half-scale picture is a coarser one";
    EXPECT_EQ(drawnWhenHidden, 0u);
    // Black, not red: neither the scene nor the picture from the step before is left in the
    // window.
    EXPECT_TRUE(near(hidden.at(kW / 2, kH / 2), 0, 0, 0));
    EXPECT_TRUE(markedWhenHidden);
}
