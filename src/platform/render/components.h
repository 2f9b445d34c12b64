#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace platform {

class Scene;

// What a surface looks like. Keywords switch features on the way artists
// expect: emission only glows with "_EMISSION" enabled. The main texture is
// one of the procedural patterns (see proceduralTextureNames()).
struct Material {
    glm::vec4 color{1.0f};
    glm::vec3 emissionColor{0.0f};
    std::string mainTexture;          // "" for none
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    bool lit = true;
    std::set<std::string, std::less<>> keywords;

    void enableKeyword(std::string_view k) { keywords.emplace(k); }
    void disableKeyword(std::string_view k) {
        if (auto it = keywords.find(k); it != keywords.end()) keywords.erase(it);
    }
    bool isKeywordEnabled(std::string_view k) const { return keywords.find(k) != keywords.end(); }
    // The named-property form content uses ("_Color", "_EmissionColor";
    // "_MainTex" for offsets). False for a property this material lacks.
    bool setColor(std::string_view property, const glm::vec4& c);
    bool setTextureOffset(std::string_view property, const glm::vec2& offset);
    glm::vec2 textureOffset(std::string_view property) const;
    // The colour the surface emits this frame (black unless "_EMISSION" is on).
    glm::vec3 emission() const { return isKeywordEnabled("_EMISSION") ? emissionColor : glm::vec3(0.0f); }
};

enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Plane };

// A primitive drawn with a material. Sizes follow the object's scale: a box is
// 1 unit a side, a sphere 1 across, a cylinder and a capsule 2 tall and 1
// across, a plane 10 × 10 facing up.
class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Material material;
    // Whether the last rendered frame's camera could see it: in its view,
    // whether or not something nearer hides it.
    bool isVisible = false;
    // A big solid box (a building) the renderer may leave what it hides out
    // behind; only opaque boxes count.
    bool occludes = false;

    void setColor(float r, float g, float b, float a) { material.color = {r, g, b, a}; }
    void setEmission(float r, float g, float b) {
        material.emissionColor = {r, g, b};
        material.enableKeyword("_EMISSION");
    }
    void setTextureOffset(float x, float y) { material.mainTextureOffset = {x, y}; }
    void setMainTexture(std::string name) { material.mainTexture = std::move(name); }
    void enableKeyword(std::string k) { material.enableKeyword(k); }
    void disableKeyword(std::string k) { material.disableKeyword(k); }
    bool isKeywordEnabled(std::string k) const { return material.isKeywordEnabled(k); }
    // World-space bounding sphere, for culling.
    glm::vec4 boundingSphere() const;
    float boundingRadius() const;
    // The radius of a shape's unit primitive's bounding sphere.
    static float unitRadius(PrimitiveShape shape);

private:
    // The last sphere worked out, kept while the transform and shape stay.
    mutable glm::vec4 m_sphere{0.0f};
    mutable uint64_t m_sphereVersion = 0;
    mutable PrimitiveShape m_sphereShape = PrimitiveShape::Box;
};

// A perspective camera. The active one is the enabled camera, active in the
// hierarchy, with the highest depth (the first such in scene order on a tie).
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // where the scene has no sky

    static Camera* active(const Scene& scene);
    // View (our left-handed world to GL's right-handed eye space) and projection.
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // A world point to pixels from the bottom-left of a width × height screen;
    // z is the distance in front of the camera (negative: behind).
    glm::vec3 worldToScreenPoint(const glm::vec3& world, float width, float height) const;
};

// The directional light: shines along its object's forward axis.
class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    void setColor(float r, float g, float b) { color = {r, g, b}; }
};

// The scene's sky and ambient light. A named sky material picks a preset;
// "Custom" uses the colours as set.
class Sky : public Component {
public:
    std::string material = "Day";
    glm::vec3 topColor{0.25f, 0.45f, 0.85f};
    glm::vec3 horizonColor{0.75f, 0.85f, 0.95f};
    glm::vec3 groundColor{0.35f, 0.33f, 0.30f};
    glm::vec3 ambientColor{0.45f, 0.48f, 0.55f};
    float fogDensity = 0.004f;
    // What distance fades into; while its alpha is 0 the horizon's colour,
    // so far buildings melt into the sky behind them.
    glm::vec4 fogColor{0.0f};

    struct Colors {
        glm::vec3 top, horizon, ground, ambient;
        float fog;
    };
    // The colours this sky draws with (the preset's, or the fields for "Custom").
    Colors resolved() const;
    // The colour fog fades to (fogColor when set, else the resolved horizon).
    glm::vec3 resolvedFogColor() const;
    static const std::vector<std::string>& materialNames();
    void setMaterial(std::string name) { material = std::move(name); }
};

// A soft dark disc on the ground under a mover, so a car or a robot reads as
// standing on the street instead of floating over it. The disc lies at
// groundHeight below the object and fades out as the object rises.
class BlobShadow : public Component {
public:
    float radius = 1.0f;        // of the disc, at ground contact
    float opacity = 0.45f;      // darkness at ground contact
    float groundHeight = 0.0f;  // world height of the surface the disc lies on
    float fadeHeight = 8.0f;    // height above the ground where the disc is gone

    // How dark the disc is with the object where it is now: opacity at the
    // ground, falling linearly to 0 at fadeHeight; 0 below the ground.
    float strength() const;
};

// Billboard particles simulated on the game clock. Emits while playing;
// stop() ends emission and lets live particles finish.
class ParticleSystem : public Behaviour {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
    };
    float emissionRate = 20.0f;  // particles per second
    float startLifetime = 1.5f;
    float startSpeed = 3.0f;
    float startSize = 0.3f;
    float spread = 25.0f;        // cone half-angle around the object's up axis, degrees
    float gravity = 0.0f;        // units per second², downwards
    glm::vec4 startColor{1.0f, 0.8f, 0.3f, 1.0f};
    glm::vec4 endColor{1.0f, 0.2f, 0.0f, 0.0f};
    float duration = 0.0f;       // seconds of emission per play; 0 emits until stopped
    bool playOnAwake = true;
    int maxParticles = 1000;

    void play();
    void stop();
    void clear() { m_particles.clear(); }
    void emit(int count);
    bool isPlaying() const { return m_playing; }
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // Advances the simulation by dt seconds (the frame hook calls it).
    void simulate(float dt);

protected:
    void onAwake() override;
    void onFrame(const Frame& frame) override;

private:
    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_emitDebt = 0.0f;
    float m_playTime = 0.0f;
    uint32_t m_seed = 0x9e3779b9u;
};

}  // namespace platform
