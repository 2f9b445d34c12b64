#pragma once

#include <array>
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
    };
    struct Billboard {
        glm::vec4 positionSize;
        glm::vec4 color;
    };
    static constexpr int kShapes = 5;
    std::array<std::vector<Instance>, kShapes> opaque;
    std::array<std::vector<Instance>, kShapes> transparent;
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
void buildDrawList(const Scene& scene, float aspect, DrawList& out);

// Draws the active scene with OpenGL 3.3 core: sky, instanced primitives (one
// draw call per shape and blend mode), billboard particles, debug lines. Until
// initGraphics() succeeds it only culls, so headless runs keep isVisible.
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
        unsigned meshProgram = 0, skyProgram = 0, skyVao = 0, textures = 0;
        std::array<unsigned, DrawList::kShapes> meshVao{}, instanceBuffer{};
        std::array<int, DrawList::kShapes> indexCount{};
    };
    GlObjects glObjects() const;

private:
    struct Gl;
    std::unique_ptr<Gl> m_gl;
    DrawList m_list;
    Stats m_stats;
    int m_width = 1280;
    int m_height = 720;
};

}  // namespace platform
