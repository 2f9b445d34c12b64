/*
 * Draws the same streets twice from several viewpoints, first with the blocks marked as occluders
 * and then without, and requires the two pictures to match. Equal pictures alone would also come
 * from a renderer that hides nothing, so the count of occluded objects from the first pass is
 * checked as well. The drawing goes to an offscreen GL context, and the test is skipped where none
 * can be opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/components.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/scene.h"
#include "support/engine_fixture.h"
#include "support/offscreen_gl.h"

using namespace platform;

namespace {

class OcclusionPicture : public mdtest::EngineTest {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so no renderer is started without a
        // context.
        if (std::string why; !gl.open(kW, kH, why)) GTEST_SKIP() << why;
    }
    static constexpr int kW = 480, kH = 270;
    mdtest::OffscreenGl gl;
};

// A few streets of blocks with lamps, posts and road marks between them.
void buildStreets(Scene& s) {
    s.createObject("Sun").addComponent<Light>().transform().setEulerAngles({45, -30, 0});
    s.createObject("Sky").addComponent<Sky>();
    // Returns the renderer so that the caller can adjust it further; only the blocks use this, for
    // their texture and the occluder flag.
    auto add = [&s](const std::string& name, glm::vec3 at, PrimitiveShape shape, glm::vec3 scale, glm::vec4 colour) -> MeshRenderer& {
        Object& o = s.createObject(name);
        o.transform().setPosition(at);
        o.transform().setLocalScale(scale);
        auto& mr = o.addComponent<MeshRenderer>();
        mr.shape = shape;
        mr.material.color = colour;
        return mr;
    };
    add("Ground", {0, -0.5f, 0}, PrimitiveShape::Box, {200, 1, 200}, {0.4f, 0.5f, 0.3f, 1});
    for (int i = -3; i <= 3; ++i) {
        for (int j = -3; j <= 3; ++j) {
            // Seven by seven cells, 18 apart, put the centres from -54 to 54 on both axes.
            const float x = static_cast<float>(i) * 18.0f, z = static_cast<float>(j) * 18.0f;
            const float height = 8.0f + static_cast<float>((i * 7 + j * 3 + 21) % 5) * 6.0f;
            MeshRenderer& block = add("Block", {x, height * 0.5f, z}, PrimitiveShape::Box, {10, height, 10}, {0.6f, 0.55f, 0.5f, 1});
            block.material.mainTexture = "Windows";
            block.occludes = true;
            add("LampHead", {x + 7, 6, z + 7}, PrimitiveShape::Sphere, glm::vec3(0.7f), {1, 0.95f, 0.8f, 1});
            add("LampPost", {x + 7, 3, z + 7}, PrimitiveShape::Cylinder, {0.25f, 3, 0.25f}, {0.2f, 0.2f, 0.25f, 1});
            // 9 is half the spacing, which puts the mark midway between two neighbouring blocks.
            add("Dash", {x + 9, 0.03f, z}, PrimitiveShape::Box, {0.25f, 0.02f, 3}, {0.9f, 0.9f, 0.9f, 1});
            add("Tree", {x - 7, 4, z + 7}, PrimitiveShape::Sphere, {3, 3, 3}, {0.2f, 0.45f, 0.2f, 1});
        }
    }
}

}  // namespace

// The picture with the blocks hiding what is behind them is the picture
// drawn without, pixel for pixel, from the street and from above, while a
// good share of the props is left out.
TEST_F(OcclusionPicture, LeavingOutWhatBlocksHideChangesNoPixel) {
    addScene("Streets", [](Scene& s) {
        s.createObject("Cam").addComponent<Camera>();
        buildStreets(s);
    });
    Renderer renderer;
    ASSERT_TRUE(renderer.initGraphics());
    renderer.setViewport(kW, kH);
    engine.addSystem(renderer);
    engine.loadScene("Streets");
    Scene& s = scene();
    const struct {
        const char* where;
        glm::vec3 at, lookAt;
    } views[] = {{"the street", {9, 1.8f, -60}, {8, 3, 0}},
                 {"above", {-80, 45, -70}, {0, 5, 0}},
                 {"a corner", {-27, 2.5f, -27}, {30, 8, 20}}};
    for (const auto& v : views) {
        Transform& cam = s.find("Cam")->transform();
        cam.setPosition(v.at);
        cam.lookAt(v.lookAt);
        std::vector<PixelImage> shots;
        // Starts at -1 so that a count never filled in fails the check below.
        int occluded = -1;
        // The order fixes the indices: shots[0] is the picture with hiding, shots[1] the one
        // without.
        for (const bool hiding : {true, false}) {
            for (MeshRenderer* mr : s.findAll<MeshRenderer>(true)) {
                if (mr->object().name() == "Block") mr->occludes = hiding;
            }
            // The flags must be set before the step, and the draw list and pixels read before the
            // next one, so that they belong to the same frame.
            engine.step(kFrame);
            if (hiding) occluded = renderer.lastDrawList().occluded;
            shots.push_back(renderer.readPixels());
        }
        // An empty picture would have no differing pixels and pass, so the size is checked first.
        ASSERT_EQ(shots[0].width, kW);
        EXPECT_GT(occluded, 10) << "from " << v.where;
        size_t differing = 0;
        // Three bytes make a pixel, and one that differs in several channels counts once.
        for (size_t i = 0; i + 2 < shots[0].rgb.size(); i += 3) {
            if (shots[0].rgb[i] != shots[1].rgb[i] || shots[0].rgb[i + 1] != shots[1].rgb[i + 1] || shots[0].rgb[i + 2] != shots[1].rgb[i + 2]) ++differing;
        }
        EXPECT_EQ(differing, 0u) << "from " << v.where;
    }
    // The renderer is local to this test and the engine outlives it, so it has to be taken out
    // before it is destroyed.
    engine.removeSystem(renderer);
}
