#pragma once

#include <array>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/render/components.h"
#include "platform/render/image.h"

namespace platform {

// Everything one frame draws, gathered from the scene without touching GL, so
// culling and batching can be checked (and run) with no graphics at all.
struct DrawList {
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 emission;  // rgb; w is 1 for lit surfaces
        glm::vec4 texture;   // texture layer (-1 none), offset x, offset y, tiling
        // The model's inverse transpose (columns, w unused): worked out once
        // here rather than for every vertex, which a software driver does on the CPU.
        glm::vec4 normal0, normal1, normal2;
    };
    struct Billboard {
        glm::vec4 positionSize;
        glm::vec4 color;
    };
    static constexpr int kShapes = 5;
    // Each shape's levels of detail, in shape order.
    static constexpr int kMeshes = 10;
    static size_t meshIndex(PrimitiveShape shape, int detail = 0);
    static PrimitiveShape meshShape(size_t mesh);
    static int meshDetail(size_t mesh);
    // A batch per mesh and texturing, so the untextured pixels (most of a
    // street) run a program that samples nothing. Opaque batches draw in
    // drawOrder(): each mesh's textured batch before its plain one, as the
    // textured surfaces are the big walls that hide the most.
    static constexpr int kBatches = 2 * kMeshes;
    static size_t batchIndex(size_t mesh, bool textured) { return mesh * 2 + (textured ? 1 : 0); }
    static size_t batchMesh(size_t batch) { return batch / 2; }
    static bool batchTextured(size_t batch) { return batch % 2 == 1; }
    static size_t drawOrder(size_t i) { return i ^ 1u; }
    std::array<std::vector<Instance>, kBatches> opaque;
    // Opaque instances whose bounding sphere holds the eye (the ground, the
    // fields, the street underfoot): they lie under and behind everything
    // else, so they draw after the other opaque ones, smallest first.
    std::array<std::vector<Instance>, kBatches> underlay;
    std::array<std::vector<Instance>, kBatches> transparent;
    std::vector<Billboard> particles;

    bool haveCamera = false;
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 cameraPosition{0.0f}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
    glm::vec4 background{0, 0, 0, 1};
    bool haveSky = false;
    Sky::Colors sky{};
    glm::vec3 fogColor{0.0f};
    bool lightOn = false;
    glm::vec3 lightDirection{0, -1, 0};  // the way the light travels
    glm::vec3 lightColor{0.0f};
    int culled = 0;

    size_t instanceCount() const;
};

// Fills `out` from the scene as its active camera sees it at `aspect`, and
// marks each renderer's isVisible. Blob shadows join the transparent
// cylinders as flat unlit discs, so they cost no draw call of their own.
// Round shapes take the level of detail their size on a screen
// `viewportHeight` pixels high needs.
void buildDrawList(const Scene& scene, float aspect, DrawList& out, float viewportHeight = 720.0f);
// What the surface programs' fog needs to find each pixel's ray: 2 / the
// viewport's size, then the projection's 1 / m00 and 1 / m11 (uPixelRay).
glm::vec4 fogPixelRay(const glm::mat4& projection, int width, int height);
// Only the isVisible marks, for runs that draw nothing.
void markVisible(const Scene& scene, float aspect);

// Draws the active scene with OpenGL 3.3 core: sky, instanced primitives (one
// draw call per mesh and blend mode), billboard particles, debug lines. Until
// initGraphics() succeeds it only marks what the camera sees, so headless
// runs keep isVisible and build nothing to draw.
class Renderer : public System {
public:
    Renderer();
    ~Renderer() override;

    // Needs a current GL 3.3 context; false (and a log line) when it cannot start.
    bool initGraphics();
    void shutdownGraphics();
    bool graphicsReady() const { return m_gl != nullptr; }
    void setViewport(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The 3D scene's share of the window's pixels along each side (0.5 to 1):
    // drawn at that size and scaled up, for machines that cannot fill them all.
    void setRenderScale(float scale);
    float renderScale() const { return m_renderScale; }
    static constexpr float kMinRenderScale = 0.5f;
    // Asked each frame, after layout: true when something drawn later (an
    // opaque full-screen panel) hides the whole scene, which then is not drawn.
    void setCoverCheck(std::function<bool()> covered) { m_covered = std::move(covered); }

    void render(Scene& scene, const Frame& frame) override;

    struct Stats {
        int drawCalls = 0;
        size_t instances = 0;
        int culled = 0;
        size_t particles = 0;
    };
    const Stats& stats() const { return m_stats; }
    const DrawList& lastDrawList() const { return m_list; }

    // The current framebuffer as RGB24 (empty without graphics).
    PixelImage readPixels() const;

    // The GL objects frames draw with, for code that drives GL itself with
    // the same programs, meshes and textures (the benchmarks' floor); all
    // zero until initGraphics succeeds.
    struct GlObjects {
        // The surface programs, by programFor(batch).
        std::array<unsigned, 4> meshPrograms{};
        unsigned skyProgram = 0, skyVao = 0, textures = 0;
        unsigned particleProgram = 0, particleVao = 0, particleBuffer = 0;
        std::array<unsigned, DrawList::kMeshes> meshVao{}, instanceBuffer{};
        std::array<int, DrawList::kMeshes> indexCount{};
    };
    GlObjects glObjects() const;
    // Which surface program draws a batch: flat-faced meshes (boxes, planes)
    // light each triangle once, in the vertex stage; round ones per pixel.
    static size_t programFor(size_t batch);

private:
    struct Gl;
    std::unique_ptr<Gl> m_gl;
    DrawList m_list;
    Stats m_stats;
    int m_width = 1280;
    int m_height = 720;
    float m_renderScale = 1.0f;
    std::function<bool()> m_covered;
};

}  // namespace platform
