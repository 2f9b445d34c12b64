#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/components.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/scene.h"
#include "support/offscreen_gl.h"

using namespace platform;

namespace {

// The test scenes sit at build index 100 and up; the showcase is named too so
// it stays covered wherever it moves in the catalog.
std::vector<std::string> testScenes() {
    std::vector<std::string> names;
    for (const auto& entry : SceneCatalog::global().entries()) {
        if (entry.buildIndex >= 100 || entry.name == "Showcase") names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Drawing for real, on a hidden window's GL context.
class SceneScreenshot : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (std::string why; !m_gl.open(kW, kH, why)) GTEST_SKIP() << why;
    }
    static constexpr int kW = 480, kH = 270;

private:
    mdtest::OffscreenGl m_gl;
};

// Pixels further than `tolerance` in some channel from the top-left one.
size_t pixelsUnlikeTheCorner(const PixelImage& image, int tolerance) {
    const PixelImage::Rgb corner = image.at(0, 0);
    size_t count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const PixelImage::Rgb p = image.at(x, y);
            if (std::abs(p.r - corner.r) > tolerance || std::abs(p.g - corner.g) > tolerance ||
                std::abs(p.b - corner.b) > tolerance) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace

TEST(SceneCatalogOfTests, HoldsEveryTestScene) {
    const std::vector<std::string> names = testScenes();
    for (const char* expected : {"AnimationSandbox", "CityPreview", "KitsSandbox", "MatchSandbox", "PhysicsSandbox", "Sandbox", "SandboxB", "ServicesSandbox", "Showcase"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
}

// Each scene is the pattern the game's scenes copy: a camera, a light and
// something in view, so its picture is never one flat colour.
TEST_P(SceneScreenshot, HasACameraALightAndSomethingInView) {
    // The renderer outlives the engine, which unloads the scene it watches.
    Renderer renderer;
    Engine engine;
    ASSERT_TRUE(renderer.initGraphics());
    renderer.setViewport(kW, kH);
    engine.addSystem(renderer);
    ASSERT_TRUE(engine.loadScene(GetParam()));
    for (int i = 0; i < 3; ++i) engine.step(1.0 / 60.0);
    const PixelImage shot = renderer.readPixels();

    Scene& scene = *engine.activeScene();
    EXPECT_NE(Camera::active(scene), nullptr) << "no camera";
    bool lit = false, seen = false;
    scene.visit([&](Object& o) {
        if (o.getComponent<Light>()) lit = true;
        if (const auto* mr = o.getComponent<MeshRenderer>(); mr && mr->isVisible) seen = true;
    });
    EXPECT_TRUE(lit) << "no light";
    EXPECT_TRUE(seen) << "no mesh in the camera's view";
    EXPECT_GT(renderer.stats().instances, 0u);

    ASSERT_EQ(shot.width, kW);
    ASSERT_EQ(shot.height, kH);
    EXPECT_TRUE(writePng(shot, std::string(MECHDRIVE_SCREENSHOT_DIR) + "/" + GetParam() + ".png"));
    // Far more than antialiasing noise must differ from the corner's colour.
    EXPECT_GT(pixelsUnlikeTheCorner(shot, 24), static_cast<size_t>(kW * kH / 20)) << "the picture is one flat colour";
}

INSTANTIATE_TEST_SUITE_P(TestScenes, SceneScreenshot, ::testing::ValuesIn(testScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
