/*
 * Tests what the renderer works out before anything reaches the graphics card, so no window or GL
 * context is needed. One group checks the building blocks on their own: primitive meshes,
 * procedural textures, PNG coding and material properties. The other loads a scene on the engine
 * fixture and runs it through buildDrawList(), which sorts visible objects into batches, sets
 * isVisible on the mesh renderers and gathers light, sky and fog. The tests then read the DrawList
 * back. Several build into the same list twice, so a build must replace what the last one left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <string>

#include "platform/render/components.h"
#include "platform/render/image.h"
#include "platform/render/models.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/scene.h"
#include "support/engine_fixture.h"

using namespace platform;

// Instances of a shape over all its levels of detail.
static size_t countOf(const std::array<std::vector<DrawList::Instance>, DrawList::kBatches>& batches, PrimitiveShape shape) {
    // A batch stands for one mesh, either textured or plain, and a mesh for one level of one
    // shape. Going back from batch to shape lets a test count balls without knowing which level
    // was picked for them.
    size_t n = 0;
    for (size_t b = 0; b < batches.size(); ++b) {
        if (DrawList::meshShape(DrawList::batchMesh(b)) == shape) n += batches[b].size();
    }
    return n;
}

TEST(Primitives, AreClosedOutwardWoundMeshesOfTheirDocumentedSize) {
    struct Case {
        PrimitiveShape shape;
        glm::vec3 halfExtent;
    };
    // Half extents from the origin: box and sphere are 1 across, cylinder and capsule 1 across and
    // 2 tall, the plane 10 by 10 with no height. Other tests here scale objects on the strength of
    // these sizes.
    const Case cases[] = {{PrimitiveShape::Box, {0.5f, 0.5f, 0.5f}},
                          {PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}},
                          {PrimitiveShape::Cylinder, {0.5f, 1.0f, 0.5f}},
                          {PrimitiveShape::Capsule, {0.5f, 1.0f, 0.5f}},
                          {PrimitiveShape::Plane, {5.0f, 0.0f, 5.0f}}};
    for (const auto& c : cases) {
      // Each level has to keep the full size, or an object would shrink or grow when its level
      // changes with distance.
      for (int detail = 0; detail < detailLevels(c.shape); ++detail) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.shape)) + " detail " + std::to_string(detail));
        const MeshData m = makePrimitive(c.shape, detail);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Starts inside out, so that the first vertex sets both corners.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        EXPECT_LT(glm::length(hi - c.halfExtent), 1e-4f);
        // The low corner must be the exact negative of the half extent, which also proves the mesh
        // is centred: a cylinder from -1 to 1 passes, one from 0 to 2 does not.
        EXPECT_LT(glm::length(lo + c.halfExtent), 1e-4f);
        int inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            // Checked before the three vertices are read, since an index past the end would read
            // outside the array.
            ASSERT_LT(std::max({m.indices[i], m.indices[i + 1], m.indices[i + 2]}), m.vertices.size());
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& d = m.vertices[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // The cross product gives the side the triangle faces by its winding, and it must
            // agree with the normal stored at its first corner. Triangles of almost no area have
            // no usable direction and are passed over.
            if (glm::length(face) > 1e-7f && glm::dot(face, a.normal) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0);
      }
    }
}

// Each coarser level has fewer triangles, is chosen only for a smaller
// screen size, and every batch the renderer keeps is one level of one shape.
TEST(Primitives, DetailLevelsThinOutAsTheScreenSizeShrinks) {
    EXPECT_EQ(detailLevels(PrimitiveShape::Box), 1);
    // With a single level the screen size has no say.
    EXPECT_EQ(detailForScreenRadius(PrimitiveShape::Box, 0.5f), 0);
    for (PrimitiveShape shape : {PrimitiveShape::Sphere, PrimitiveShape::Capsule}) {
        SCOPED_TRACE(static_cast<int>(shape));
        ASSERT_GT(detailLevels(shape), 1);
        EXPECT_EQ(detailForScreenRadius(shape, 500.0f), 0) << "close up it is the finest";
        EXPECT_EQ(detailForScreenRadius(shape, 1.0f), detailLevels(shape) - 1) << "a dot is the coarsest";
        int last = 0;
        // Goes down in steps of a fifth (400, 320, 256 and so on); the level may stay or get
        // coarser on the way but must not turn finer again.
        for (float px = 400.0f; px > 0.5f; px *= 0.8f) {
            const int d = detailForScreenRadius(shape, px);
            EXPECT_GE(d, last) << px;
            last = d;
        }
        for (int d = 1; d < detailLevels(shape); ++d) {
            EXPECT_LT(makePrimitive(shape, d).indices.size(), makePrimitive(shape, d - 1).indices.size());
        }
    }
    // Counted up in the inner loop below, once for each level of each shape.
    int meshes = 0;
    for (int s = 0; s < DrawList::kShapes; ++s) {
        const auto shape = static_cast<PrimitiveShape>(s);
        for (int d = 0; d < detailLevels(shape); ++d, ++meshes) {
            const size_t m = DrawList::meshIndex(shape, d);
            // meshShape() and meshDetail() must undo meshIndex(), because code that walks the
            // batches has just the index to go by.
            EXPECT_EQ(DrawList::meshShape(m), shape);
            EXPECT_EQ(DrawList::meshDetail(m), d);
        }
    }
    // Ties the constant to the real number of levels: a shape given one more level without a
    // change to kMeshes fails here.
    EXPECT_EQ(meshes, DrawList::kMeshes);
}

TEST(Primitives, ProceduralTexturesHaveAPatternAndUnknownNamesNone) {
    for (const auto& name : proceduralTextureNames()) {
        SCOPED_TRACE(name);
        const auto px = proceduralTexture(name, 32);
        // Four bytes a pixel, red, green, blue and alpha: 4096 for a 32 by 32 texture.
        ASSERT_EQ(px.size(), 32u * 32u * 4u);
        uint8_t lo = 255, hi = 0;
        // Steps from pixel to pixel and looks at the red byte for the pattern; the alpha beside it
        // has to be opaque throughout.
        for (size_t i = 0; i < px.size(); i += 4) {
            lo = std::min(lo, px[i]);
            hi = std::max(hi, px[i]);
            EXPECT_EQ(px[i + 3], 255);
        }
        // A flat texture would give 0 here.
        EXPECT_GT(hi - lo, 40);
    }
    // An empty result is how a caller learns that there is no such texture.
    EXPECT_TRUE(proceduralTexture("NoSuchPattern", 32).empty());
}

TEST(Png, RoundTripsPixelsAndRefusesAnEmptyImage) {
    PixelImage img;
    img.width = 3;
    img.height = 2;
    // Two rows of three pixels. The third pixel of the top row is 0, 0, 255, and the bottom row
    // starts at the tenth byte with 10, so the two lookups below would catch swapped rows.
    img.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    const auto bytes = encodePng(img);
    ASSERT_GT(bytes.size(), 8u);
    // A PNG opens with an eight-byte signature whose second to fourth bytes spell PNG.
    EXPECT_EQ(bytes[1], 'P');
    const PixelImage back = decodePng(bytes);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgb, img.rgb);
    EXPECT_EQ(back.at(2, 0).b, 255);  // rows stay top-first
    EXPECT_EQ(back.at(0, 1).r, 10);
    // With no pixels there is nothing to encode, and the caller gets no bytes instead of a broken
    // file.
    EXPECT_TRUE(encodePng(PixelImage{}).empty());
}

TEST(Material, EmissionNeedsItsKeywordAndPropertiesGoByName) {
    Material m;
    m.emissionColor = {1, 0.5f, 0};
    // The colour is set, yet nothing glows until the keyword is on.
    EXPECT_EQ(m.emission(), glm::vec3(0.0f));
    m.enableKeyword("_EMISSION");
    EXPECT_EQ(m.emission(), glm::vec3(1, 0.5f, 0));
    m.disableKeyword("_EMISSION");
    EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(m.setColor("_Color", {0, 1, 0, 1}));
    EXPECT_EQ(m.color, glm::vec4(0, 1, 0, 1));
    // The setters report an unknown property by returning false, so a misspelt name can be
    // noticed.
    EXPECT_FALSE(m.setColor("_NoSuchColor", {1, 1, 1, 1}));
    EXPECT_TRUE(m.setTextureOffset("_MainTex", {0.25f, 0.5f}));
    EXPECT_EQ(m.textureOffset("_MainTex"), glm::vec2(0.25f, 0.5f));
    // Offsets are taken for the main texture but refused for this name.
    EXPECT_FALSE(m.setTextureOffset("_BumpMap", {1, 1}));
}

namespace {
// A scene built by each test on the engine fixture.
class RenderScene : public mdtest::EngineTest {};

// An alpha below 1 is what makes the object a blended one, which moves it from the opaque batches
// to the transparent ones.
Object& withMesh(Scene& s, const char* name, glm::vec3 at, PrimitiveShape shape = PrimitiveShape::Box, float alpha = 1.0f) {
    Object& o = s.createObject(name);
    o.transform().setPosition(at);
    auto& mr = o.addComponent<MeshRenderer>();
    mr.shape = shape;
    mr.material.color.a = alpha;
    return o;
}
}  // namespace

TEST_F(RenderScene, CameraProjectsRightAsRightAndUpAsUp) {
    load([](Scene& s) { s.createObject("Cam").addComponent<Camera>(); });
    Camera* cam = Camera::active(scene());
    ASSERT_NE(cam, nullptr);
    // Straight ahead lands in the middle of the 800 by 600 screen; z is the distance ahead in
    // world units, not a depth-buffer value.
    const glm::vec3 ahead = cam->worldToScreenPoint({0, 0, 10}, 800, 600);
    EXPECT_NEAR(ahead.x, 400, 0.5f);
    EXPECT_NEAR(ahead.y, 300, 0.5f);
    EXPECT_NEAR(ahead.z, 10, 1e-3f);
    EXPECT_GT(cam->worldToScreenPoint({2, 0, 10}, 800, 600).x, 400);
    // Screen y grows upward here, unlike the rows of a PixelImage, which run from the top down.
    EXPECT_GT(cam->worldToScreenPoint({0, 2, 10}, 800, 600).y, 300);
    // A negative z is how callers can tell that a point lies behind the camera; x and y alone
    // don't show it.
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -10}, 800, 600).z, 0);
    // Turned to face +X, a point on +X is straight ahead.
    cam->transform().setEulerAngles({0, 90, 0});
    const glm::vec3 side = cam->worldToScreenPoint({10, 0, 0}, 800, 600);
    EXPECT_NEAR(side.x, 400, 0.5f);
    EXPECT_NEAR(side.z, 10, 1e-3f);
}

TEST_F(RenderScene, CameraTheActiveOneIsTheEnabledWithTheHighestDepth) {
    load([](Scene& s) {
        s.createObject("Low").addComponent<Camera>().depth = -1;
        s.createObject("High").addComponent<Camera>().depth = 5;
        // Has the highest depth of the three, so it would win if disabled cameras were not passed
        // over.
        s.createObject("Off").addComponent<Camera>().depth = 9;
        s.find("Off")->getComponent<Camera>()->setEnabled(false);
    });
    EXPECT_EQ(Camera::active(scene())->object().name(), "High");
    // Switching off the whole object counts as much as disabling the camera, and a negative depth
    // is still good enough when no other camera is left.
    scene().find("High")->setActive(false);
    EXPECT_EQ(Camera::active(scene())->object().name(), "Low");
}

// A texture the renderer has sends its mesh to the textured batch, whose
// program samples; a name it does not know draws plain, in the batch that does not.
TEST_F(RenderScene, TexturedMeshesBatchApartFromPlainOnes) {
    load([](Scene& s) {
        s.createObject("Cam").addComponent<Camera>();
        withMesh(s, "Plain", {0, 0, 10});
        withMesh(s, "Bricks", {1, 0, 10}).getComponent<MeshRenderer>()->material.mainTexture = "Bricks";
        // No texture goes by this name, so the box has to end up beside "Plain".
        withMesh(s, "Unknown", {-1, 0, 10}).getComponent<MeshRenderer>()->material.mainTexture = "Marble";
        withMesh(s, "BrickBall", {0, 1, 10}, PrimitiveShape::Sphere).getComponent<MeshRenderer>()->material.mainTexture = "Bricks";
    });
    DrawList list;
    buildDrawList(scene(), 16.0f / 9.0f, list);
    const size_t box = DrawList::meshIndex(PrimitiveShape::Box), ball = DrawList::meshIndex(PrimitiveShape::Sphere);
    const auto& textured = list.opaque[DrawList::batchIndex(box, true)];
    ASSERT_EQ(textured.size(), 1u);
    EXPECT_EQ(textured[0].texture.x, 3.0f);  // Bricks' layer
    // "Plain" and "Unknown" share this batch, both with the layer -1 that stands for no texture.
    EXPECT_EQ(list.opaque[DrawList::batchIndex(box, false)].size(), 2u);
    size_t texturedBalls = 0;
    // The ball's level depends on its size on screen, so the batches of all sphere levels are
    // searched instead of a fixed one.
    for (size_t b = 0; b < list.opaque.size(); ++b) {
        if (DrawList::meshShape(DrawList::batchMesh(b)) == PrimitiveShape::Sphere && DrawList::batchTextured(b)) texturedBalls += list.opaque[b].size();
    }
    EXPECT_EQ(texturedBalls, 1u);
    for (const auto& i : list.opaque[DrawList::batchIndex(box, false)]) EXPECT_EQ(i.texture.x, -1.0f);
    // Boxes light per face, round meshes per pixel; texturing picks the rest.
    EXPECT_NE(Renderer::programFor(DrawList::batchIndex(box, true)), Renderer::programFor(DrawList::batchIndex(box, false)));
    EXPECT_NE(Renderer::programFor(DrawList::batchIndex(box, true)), Renderer::programFor(DrawList::batchIndex(ball, true)));
}

// What lies under everything (a ground round the eye) draws after the rest,
// so the rest's depth turns its hidden pixels away before they are shaded.
TEST_F(RenderScene, OpaqueShapesRoundTheEyeDrawLastSmallestFirst) {
    load([](Scene& s) {
        s.createObject("Cam").addComponent<Camera>();
        // What counts is whether the sphere round the box holds the eye, here at the origin. Half
        // the diagonal is about 2828 for the fields and 200 for the street, so both hold it. The
        // wall's is about 21 at a distance of 40, so it doesn't.
        withMesh(s, "Fields", {0, -2, 0}).transform().setLocalScale({4000.0f, 1.0f, 4000.0f});
        withMesh(s, "Street", {0, -1, 0}).transform().setLocalScale({10.0f, 0.1f, 400.0f});
        withMesh(s, "Wall", {0, 0, 40}).transform().setLocalScale({30.0f, 30.0f, 1.0f});
        // Its sphere holds the eye as well, but being see-through it must stay with the
        // transparent shapes.
        withMesh(s, "Pane", {0, 0, 0.1f}, PrimitiveShape::Box, 0.5f).transform().setLocalScale({10.0f, 10.0f, 1.0f});
    });
    DrawList list;
    buildDrawList(scene(), 16.0f / 9.0f, list);
    const auto& under = list.underlay[DrawList::batchIndex(DrawList::meshIndex(PrimitiveShape::Box), false)];
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(under[0].model[3].y, -1.0f);  // the street before the fields
    EXPECT_EQ(under[1].model[3].y, -2.0f);
    EXPECT_EQ(countOf(list.opaque, PrimitiveShape::Box), 1u);       // the wall, in front of the eye
    EXPECT_EQ(countOf(list.transparent, PrimitiveShape::Box), 1u);  // blended ones keep their pass
    // The total takes in all three lists: two under, one opaque, one transparent.
    EXPECT_EQ(list.instanceCount(), 4u);
    // Every batch draws once, a mesh's textured batch first.
    std::vector<size_t> order;
    for (size_t i = 0; i < DrawList::kBatches; ++i) order.push_back(DrawList::drawOrder(i));
    EXPECT_TRUE(DrawList::batchTextured(order[0]));
    // A mesh's two batches follow each other, so the same mesh serves both draws in a row.
    EXPECT_EQ(DrawList::batchMesh(order[0]), DrawList::batchMesh(order[1]));
    std::sort(order.begin(), order.end());
    // Sorted, the order must read 0, 1, 2 and so on; a batch left out or drawn twice would break
    // the row.
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
}

TEST_F(RenderScene, DrawListCullsToTheCameraAndBatchesByShapeAndBlend) {
    load([](Scene& s) {
        auto& cam = s.createObject("Cam").addComponent<Camera>();
        // Puts "FarAway", at 500, beyond the far plane while the other distances stay within it.
        cam.farClipPlane = 100.0f;
        withMesh(s, "Ahead", {0, 0, 10});
        withMesh(s, "AheadToo", {1, 0, 12});
        withMesh(s, "Ball", {-1, 0, 8}, PrimitiveShape::Sphere);
        withMesh(s, "Glass", {0, 1, 9}, PrimitiveShape::Box, 0.5f);
        withMesh(s, "Behind", {0, 0, -10});
        withMesh(s, "FarAway", {0, 0, 500});
        withMesh(s, "WayLeft", {-200, 0, 10});
        withMesh(s, "Off", {0, 0, 10}).getComponent<MeshRenderer>()->setEnabled(false);
    });
    DrawList list;
    buildDrawList(scene(), 16.0f / 9.0f, list);
    EXPECT_EQ(countOf(list.opaque, PrimitiveShape::Box), 2u);
    EXPECT_EQ(countOf(list.opaque, PrimitiveShape::Sphere), 1u);
    EXPECT_EQ(countOf(list.transparent, PrimitiveShape::Box), 1u);
    EXPECT_EQ(list.instanceCount(), 4u);
    // "Behind", "FarAway" and "WayLeft". The disabled "Off" was never a candidate, so it isn't
    // counted as culled.
    EXPECT_EQ(list.culled, 3);
    const struct {
        const char* name;
        bool visible;
    } expect[] = {{"Ahead", true}, {"Ball", true}, {"Glass", true}, {"Behind", false}, {"FarAway", false}, {"WayLeft", false}, {"Off", false}};
    for (const auto& e : expect) {
        EXPECT_EQ(scene().find(e.name)->getComponent<MeshRenderer>()->isVisible, e.visible) << e.name;
    }
    scene().find("Cam")->setActive(false);
    // Built into the list that still holds the last frame: without a camera it has to come out
    // empty, and objects marked visible before must lose the mark.
    buildDrawList(scene(), 1.0f, list);
    EXPECT_FALSE(list.haveCamera);
    EXPECT_EQ(list.instanceCount(), 0u);
    EXPECT_FALSE(scene().find("Ahead")->getComponent<MeshRenderer>()->isVisible);
}

// A prop far away is drawn with a coarse mesh, close up with the fine one,
// and a bigger screen asks for more detail at the same distance; the normal
// matrix travels with each instance.
TEST_F(RenderScene, RoundPropsTakeTheirScreenSizesDetailAndCarryTheirNormalMatrix) {
    load([](Scene& s) {
        s.createObject("Cam").addComponent<Camera>().farClipPlane = 1000.0f;
        withMesh(s, "Near", {0, 0, 3}, PrimitiveShape::Sphere);
        withMesh(s, "Mid", {0, 0, 30}, PrimitiveShape::Sphere);
        withMesh(s, "Far", {0, 0, 400}, PrimitiveShape::Sphere);
        Object& slab = withMesh(s, "Slab", {3, 0, 10});
        slab.transform().setLocalScale({4.0f, 1.0f, 2.0f});
        slab.transform().setEulerAngles({10.0f, 30.0f, 0.0f});
    });
    // Finds an object by its distance, which is different for each one in this scene, and tells
    // which level its batch stands for; -1 means it was not drawn.
    auto detailOf = [](const DrawList& list, float z) {
        for (size_t m = 0; m < list.opaque.size(); ++m) {
            for (const auto& i : list.opaque[m]) {
                if (std::abs(i.model[3].z - z) < 1e-3f) return DrawList::meshDetail(DrawList::batchMesh(m));
            }
        }
        return -1;
    };
    DrawList small, large;
    // The last argument is the screen size in pixels; the second list is built for one three times
    // as large.
    buildDrawList(scene(), 16.0f / 9.0f, small, 720.0f);
    buildDrawList(scene(), 16.0f / 9.0f, large, 2160.0f);
    EXPECT_EQ(detailOf(small, 3.0f), 0);
    EXPECT_EQ(detailOf(small, 400.0f), detailLevels(PrimitiveShape::Sphere) - 1);
    const int mid = detailOf(small, 30.0f);
    // The middle ball has to be past the finest level on the small screen, or the larger one could
    // not show a finer level below.
    EXPECT_GT(mid, 0);
    EXPECT_LT(detailOf(large, 30.0f), mid);

    const auto& boxes = small.opaque[DrawList::batchIndex(DrawList::meshIndex(PrimitiveShape::Box), false)];
    ASSERT_EQ(boxes.size(), 1u);
    // Under an uneven scale such as 4, 1, 2 the model matrix would tilt the normals, so they need
    // its inverse transpose. It travels as three columns, which are put together again here.
    const glm::mat3 expected = glm::inverseTranspose(glm::mat3(boxes[0].model));
    const glm::mat3 carried(glm::vec3(boxes[0].normal0), glm::vec3(boxes[0].normal1), glm::vec3(boxes[0].normal2));
    for (int c = 0; c < 3; ++c) EXPECT_LT(glm::length(carried[c] - expected[c]), 1e-4f) << c;
    // The slab's top stays square to its faces even though it is stretched.
    const glm::vec3 side = glm::normalize(carried * glm::vec3(1, 0, 0));
    // The third column of the model matrix is the slab's own z axis in the world. It runs along
    // the side face, so the side's normal must stand at right angles to it.
    const glm::vec3 along = glm::vec3(boxes[0].model[2]);
    EXPECT_LT(std::abs(glm::dot(side, glm::normalize(along))), 1e-4f);
}

TEST_F(RenderScene, DrawListTakesTheLightAndTheSkyPreset) {
    load([](Scene& s) {
        s.createObject("Cam").addComponent<Camera>();
        Object& sun = s.createObject("Sun");
        sun.transform().setEulerAngles({90, 0, 0});  // straight down
        sun.addComponent<Light>().intensity = 2.0f;
        s.createObject("Sky").addComponent<Sky>().material = "Night";
    });
    DrawList list;
    buildDrawList(scene(), 1.0f, list);
    EXPECT_TRUE(list.lightOn);
    EXPECT_NEAR(list.lightDirection.y, -1.0f, 1e-4f);
    // The "Night" preset brings its own dark colours, although the sky component sets none here.
    EXPECT_LT(list.sky.top.b, 0.1f);
    scene().find("Sun")->getComponent<Light>()->setEnabled(false);
    // With "Custom" the component's own colours count in place of a preset's.
    scene().find("Sky")->getComponent<Sky>()->material = "Custom";
    scene().find("Sky")->getComponent<Sky>()->topColor = {1, 0, 1};
    buildDrawList(scene(), 1.0f, list);
    EXPECT_FALSE(list.lightOn);
    EXPECT_EQ(list.sky.top, glm::vec3(1, 0, 1));
}

TEST_F(RenderScene, ParticlesEmitAtTheirRateStopEmittingAndDieOut) {
    load([](Scene& s) {
        auto& ps = s.createObject("Fx").addComponent<ParticleSystem>();
        ps.emissionRate = 30.0f;
        ps.startLifetime = 0.5f;
    });
    auto* ps = scene().findFirst<ParticleSystem>();
    ASSERT_TRUE(ps->isPlaying());
    frames(15);  // 0.25 s
    // 30 a second for a quarter of a second is 7.5, so 7 or 8 are right, with some room for where
    // in a frame the first one appears.
    EXPECT_NEAR(ps->particleCount(), 7, 1);
    frames(45);  // lifetime caps the count at rate × lifetime
    // 30 a second times a life of 0.5 s is 15: from then on as many die as are born.
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    ps->stop();
    // 40 frames are about 0.67 s, longer than the 0.5 s the last particle can live.
    frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
    ps->duration = 0.2f;
    ps->play();
    // Half a second, well past the duration of 0.2 s, so the system has to stop by itself.
    frames(30);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderScene, ModelsBuildNamedPartsUnderTheRoot) {
    load(nullptr);
    // The index serves both as the Model value and as the place in modelNames(), so the two have
    // to stay in the same order.
    for (size_t i = 0; i < modelNames().size(); ++i) {
        Object& root = spawnModel(scene(), static_cast<Model>(i), {1, 0, 0, 1});
        EXPECT_EQ(root.name(), modelNames()[i]);
        EXPECT_GE(root.childCount(), 5u);
        // As many meshes as children: a part that lost its mesh would make the counts differ.
        EXPECT_EQ(root.getComponentsInChildren<MeshRenderer>().size(), root.childCount());
    }
    // Other code can reach a part by its path from the root, so these names must not change.
    EXPECT_NE(scene().find("Tank/Turret"), nullptr);
    EXPECT_NE(scene().find("Helicopter/Rotor"), nullptr);
}

TEST_F(RenderScene, BlobShadowsLieFlatOnTheGroundAndFadeWithHeight) {
    struct Case {
        const char* name;
        float height;          // of the object above the shadow's ground
        bool enabled;
        float expectedAlpha;   // 0: no disc drawn
    } const cases[] = {
        {"OnTheGround", 0.0f, true, 0.5f},
        {"HalfWayUp", 4.0f, true, 0.25f},
        {"TooHigh", 9.0f, true, 0.0f},
        {"BelowTheGround", -2.0f, true, 0.0f},
        {"SwitchedOff", 0.0f, false, 0.0f},
    };
    // A scene of its own for each case, so nothing is left over from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load([&](Scene& s) {
            Object& cam = s.createObject("Cam");
            cam.transform().setPosition({0, 10, -10});
            cam.transform().lookAt({0, 0, 10});
            cam.addComponent<Camera>();
            Object& mover = s.createObject("Mover");
            // The ground lies at 1.5, so the case's height is added to that and not to zero.
            mover.transform().setPosition({2.0f, 1.5f + c.height, 10.0f});
            auto& shadow = mover.addComponent<BlobShadow>();
            shadow.radius = 1.5f;
            shadow.opacity = 0.5f;
            shadow.groundHeight = 1.5f;
            // The opacity falls in a straight line to zero at this height: 4 up gives 0.5 * (1 - 4
            // / 8) = 0.25, and 9 up is past the end.
            shadow.fadeHeight = 8.0f;
            shadow.setEnabled(c.enabled);
        }, c.name);
        DrawList list;
        buildDrawList(scene(), 1.0f, list);
        // The shadow is drawn as a flattened cylinder without a texture, and as a blended shape
        // even at full strength.
        const auto& discs = list.transparent[DrawList::batchIndex(DrawList::meshIndex(PrimitiveShape::Cylinder), false)];
        if (c.expectedAlpha == 0.0f) {
            EXPECT_TRUE(discs.empty());
            continue;
        }
        ASSERT_EQ(discs.size(), 1u);
        const DrawList::Instance& disc = discs[0];
        EXPECT_NEAR(disc.color.a, c.expectedAlpha, 1e-4f);
        EXPECT_EQ(glm::vec3(disc.color), glm::vec3(0.0f));
        EXPECT_EQ(disc.emission.w, 0.0f) << "a shadow is not lit by the sun";
        EXPECT_EQ(disc.texture.x, -1.0f);
        // Under the object, on its ground, as wide as its radius says and flat.
        const glm::vec3 centre(disc.model[3]);
        EXPECT_NEAR(centre.x, 2.0f, 1e-4f);
        EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
        EXPECT_NEAR(centre.y, 1.5f, 0.05f);
        // It lies a little above the ground, by less than 0.05, since at the very same height the
        // two surfaces would fight over the same depth.
        EXPECT_GT(centre.y, 1.5f);
        // The cylinder mesh is 1 across, so the scale is the diameter, twice the radius of 1.5.
        EXPECT_NEAR(glm::length(glm::vec3(disc.model[0])), 3.0f, 1e-4f);
        EXPECT_LT(glm::length(glm::vec3(disc.model[1])), 0.01f);
    }
}

TEST_F(RenderScene, BlobShadowsOutOfViewAreCulled) {
    load([](Scene& s) {
        s.createObject("Cam").addComponent<Camera>();
        s.createObject("Behind").addComponent<BlobShadow>();
        s.find("Behind")->transform().setPosition({0, 0, -20});
    });
    DrawList list;
    buildDrawList(scene(), 1.0f, list);
    EXPECT_EQ(list.instanceCount(), 0u);
    // Shadows are tested against the view like meshes and show up in the same count.
    EXPECT_EQ(list.culled, 1);
}

TEST_F(RenderScene, FogFadesToTheHorizonUnlessTheSkyNamesAColour) {
    load([](Scene& s) {
        s.createObject("Cam").addComponent<Camera>().backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
        auto& sky = s.createObject("Sky").addComponent<Sky>();
        sky.material = "Custom";
        sky.horizonColor = {0.7f, 0.8f, 0.9f};
        sky.fogDensity = 0.01f;
    });
    DrawList list;
    buildDrawList(scene(), 1.0f, list);
    // With no fog colour set on the sky, distant things fade to the horizon's colour and so blend
    // into the sky behind them.
    EXPECT_EQ(list.fogColor, glm::vec3(0.7f, 0.8f, 0.9f));
    EXPECT_FLOAT_EQ(list.sky.fog, 0.01f);
    Sky* sky = scene().find("Sky")->getComponent<Sky>();
    sky->fogColor = {0.5f, 0.5f, 0.55f, 1.0f};
    buildDrawList(scene(), 1.0f, list);
    // A fog colour set on the sky wins over the horizon.
    EXPECT_EQ(list.fogColor, glm::vec3(0.5f, 0.5f, 0.55f));
    // With no sky there is no fog, and the colour is the camera's background.
    sky->setEnabled(false);
    buildDrawList(scene(), 1.0f, list);
    EXPECT_FALSE(list.haveSky);
    EXPECT_EQ(list.fogColor, glm::vec3(0.1f, 0.2f, 0.3f));
}
