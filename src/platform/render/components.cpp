/*
 * Does the calculations behind the drawable components: material properties, bounding spheres,
 * camera matrices, sky colours, shadow darkness and particles. Camera, sky and shadow results are
 * worked out from public fields and, where needed, the object's transform at each call, so a
 * changed field shows at the next one. Bounding spheres are cached instead, and particles carry
 * state from step to step: waking may start play, then each frame ages the living before emitting
 * more. The registrations at the end publish fields and methods under string names.
 */
#include "platform/render/components.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace platform {

// Setting "_EmissionColor" drops the alpha and does not enable the "_EMISSION" keyword, so
// emission() stays black until that is switched on separately.
bool Material::setColor(std::string_view property, const glm::vec4& c) {
    if (property == "_Color") {
        color = c;
    } else if (property == "_EmissionColor") {
        emissionColor = glm::vec3(c);
    } else {
        return false;
    }
    return true;
}

bool Material::setTextureOffset(std::string_view property, const glm::vec2& offset) {
    if (property != "_MainTex") return false;
    mainTextureOffset = offset;
    return true;
}

// An unknown property reads as zero, the same as an offset that was never set.
glm::vec2 Material::textureOffset(std::string_view property) const {
    return property == "_MainTex" ? mainTextureOffset : glm::vec2(0.0f);
}

// Returns the centre in xyz and the radius in w. The transform's world version stands for its
// position and scale, so the sphere is worked out again only when that version or the shape
// differs from the cached one.
glm::vec4 MeshRenderer::boundingSphere() const {
    const uint64_t version = transform().worldVersion();
    if (version != m_sphereVersion || shape != m_sphereShape) {
        m_sphere = {transform().position(), boundingRadius()};
        m_sphereVersion = version;
        m_sphereShape = shape;
    }
    return m_sphere;
}

// Values are rounded up so the sphere does not fall short of a corner: a box gives sqrt(3) / 2 =
// 0.86603, kept as 0.8661, and a cylinder sqrt(1 + 0.25) = 1.11803, kept as 1.1181.
float MeshRenderer::unitRadius(PrimitiveShape shape) {
    // Half the unit shape's diagonal.
    switch (shape) {
        case PrimitiveShape::Box: return 0.8661f;
        case PrimitiveShape::Sphere: return 0.5f;
        case PrimitiveShape::Cylinder: return 1.1181f;
        case PrimitiveShape::Capsule: return 1.0f;
        case PrimitiveShape::Plane: return 7.0711f;
    }
    return 0.8661f;
}

// Scaling the whole radius by the largest axis still encloses a stretched shape. A mirrored axis
// has a negative scale, hence the abs: a box scaled (2, -3, 1) gives 0.8661 * 3 = 2.598.
float MeshRenderer::boundingRadius() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    return unitRadius(shape) * std::max({s.x, s.y, s.z});
}

// Returns null when no camera qualifies.
Camera* Camera::active(const Scene& scene) {
    Camera* best = nullptr;
    for (Camera* c : scene.findAll<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        // Strictly greater, so on equal depth the camera found first stays.
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

// Undoes the object's position, then its rotation; the conjugate equals the inverse because a
// rotation is a unit quaternion. Scale is left out, so a scaled camera object does not stretch the
// view.
glm::mat4 Camera::viewMatrix() const {
    const glm::quat r = transform().rotation();
    const glm::vec3 p = transform().position();
    const glm::mat4 worldToCamera = glm::mat4_cast(glm::conjugate(r)) * glm::translate(glm::mat4(1.0f), -p);
    // Our forward is +Z; GL looks down -Z. Flipping Z also turns the
    // left-handed world into GL's right-handed eye space.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

// The limits keep the planes apart and the angle short of 0 and 180 degrees, where the matrix
// breaks down. Near and far both set to 0 become 0.001 and 0.002.
glm::mat4 Camera::projectionMatrix(float aspect) const {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float n = std::max(nearClipPlane, 1e-3f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, n, f);
}

// Behind the camera w is negative, which mirrors x and y, so check z before using the pixel
// position. A point 5 units straight ahead on an 800 × 600 screen gives (400, 300, 5).
glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, float width, float height) const {
    const glm::vec4 eye = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(width / height) * eye;
    // A point level with the camera has w near 0, which must not reach the divisions below.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {(clip.x / w * 0.5f + 0.5f) * width, (clip.y / w * 0.5f + 0.5f) * height, -eye.z};
}

namespace {
struct SkyPreset {
    const char* name;
    Sky::Colors colors;
};
// Each row fills Sky::Colors in declaration order: top, horizon, ground, ambient, fog. A new row
// is picked up by both resolved() and materialNames().
const SkyPreset kSkies[] = {
    {"Day", {{0.22f, 0.42f, 0.82f}, {0.72f, 0.83f, 0.95f}, {0.36f, 0.34f, 0.31f}, {0.45f, 0.48f, 0.55f}, 0.004f}},
    {"Sunset", {{0.20f, 0.18f, 0.45f}, {0.98f, 0.55f, 0.30f}, {0.25f, 0.18f, 0.16f}, {0.55f, 0.40f, 0.35f}, 0.006f}},
    {"Night", {{0.01f, 0.02f, 0.06f}, {0.08f, 0.10f, 0.20f}, {0.03f, 0.03f, 0.04f}, {0.12f, 0.14f, 0.22f}, 0.008f}},
    {"Overcast", {{0.55f, 0.58f, 0.62f}, {0.75f, 0.76f, 0.78f}, {0.40f, 0.40f, 0.40f}, {0.55f, 0.55f, 0.57f}, 0.012f}},
    {"Space", {{0.00f, 0.00f, 0.02f}, {0.02f, 0.02f, 0.06f}, {0.00f, 0.00f, 0.00f}, {0.20f, 0.20f, 0.25f}, 0.0f}},
};
}  // namespace

// Any name without a preset, not just "Custom", falls through to the sky's own fields.
Sky::Colors Sky::resolved() const {
    for (const auto& p : kSkies) {
        if (material == p.name) return p.colors;
    }
    return {topColor, horizonColor, groundColor, ambientColor, fogDensity};
}

// Alpha is a switch here, not a blend weight: at 0.01 the fog already takes fogColor's RGB in
// full.
glm::vec3 Sky::resolvedFogColor() const { return fogColor.a > 0.0f ? glm::vec3(fogColor) : resolved().horizon; }

// With opacity 0.45 and fadeHeight 8, an object 2 units up gives 0.45 * (1 - 2 / 8) = 0.3375.
float BlobShadow::strength() const {
    const float h = transform().position().y - groundHeight;
    // Dipping up to 0.05 below the ground still counts as contact, and the clamp holds that at
    // full opacity. The second test also keeps the division below from a zero fadeHeight.
    if (h < -0.05f || fadeHeight <= 0.0f) return 0.0f;
    return std::clamp(opacity, 0.0f, 1.0f) * std::clamp(1.0f - h / fadeHeight, 0.0f, 1.0f);
}

const std::vector<std::string>& Sky::materialNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& p : kSkies) n.emplace_back(p.name);
        n.emplace_back("Custom");
        return n;
    }();
    return names;
}

// ---- particles ---------------------------------------------------------------

void ParticleSystem::onAwake() {
    if (playOnAwake) play();
}

void ParticleSystem::onFrame(const Frame& frame) { simulate(frame.dt); }

// Calling this while already playing restarts the duration clock; live particles stay.
void ParticleSystem::play() {
    m_playing = true;
    m_playTime = 0.0f;
}

void ParticleSystem::stop() {
    m_playing = false;
    // Drops the unspent fraction of a particle so the next play() starts from nothing owed.
    m_emitDebt = 0.0f;
}

// Works whether or not the system is playing. Particles beyond maxParticles are dropped, not
// postponed, and a count of 0 or less does nothing.
void ParticleSystem::emit(int count) {
    auto rnd = [this] {
        // The unsigned state wraps on overflow by design. Its top 24 bits fit a float exactly,
        // giving a value from 0 up to but not including 1.
        m_seed = m_seed * 1664525u + 1013904223u;
        return static_cast<float>(m_seed >> 8) / static_cast<float>(1u << 24);
    };
    const glm::vec3 origin = transform().position();
    const glm::quat rot = transform().rotation();
    // Spread 0 sends everything along local up; 180 makes cos(cone) -1, so cosT covers the whole
    // sphere.
    const float cone = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) {
        // A direction inside the cone around local up, uniform over its cap.
        const float cosT = 1.0f - rnd() * (1.0f - std::cos(cone));
        const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const float phi = rnd() * 6.2831853f;
        const glm::vec3 local{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
        // Position and velocity are stored in world space, so moving the emitter later does not
        // drag live particles along.
        m_particles.push_back({origin, rot * local * startSpeed, 0.0f, std::max(startLifetime, 0.01f), startSize});
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0.0f) return;
    for (auto& p : m_particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!m_playing) return;
    m_playTime += dt;
    // The debt carries fractions between steps: at rate 20 and dt 0.016 each step adds 0.32, so
    // the fourth reaches 1.28, emits one and keeps 0.28.
    m_emitDebt += std::max(emissionRate, 0.0f) * dt;
    const int whole = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(whole);
    emit(whole);
    // Checked after emitting, so the step that reaches the duration still emits its share.
    if (duration > 0.0f && m_playTime >= duration) stop();
}

}  // namespace platform

using namespace platform;

// A renderer's material reads as a record, so a script can check the colour a
// skin painted ("material.color").
MECHDRIVE_CLASS(Material) {
    // Keywords are not published here; the renderer's keyword methods below reach them.
    cls.field("color", &Material::color)
        .field("emissionColor", &Material::emissionColor)
        .field("mainTexture", &Material::mainTexture)
        .field("mainTextureOffset", &Material::mainTextureOffset)
        .field("mainTextureScale", &Material::mainTextureScale)
        .field("lit", &Material::lit);
}

// SetEmission also enables "_EMISSION", unlike writing the material's emissionColor alone.
MECHDRIVE_CLASS(MeshRenderer) {
    cls.field("shape", &MeshRenderer::shape)
        .field("material", &MeshRenderer::material)
        .field("isVisible", &MeshRenderer::isVisible)
        .field("occludes", &MeshRenderer::occludes)
        .op("SetColor", &MeshRenderer::setColor)
        .op("SetEmission", &MeshRenderer::setEmission)
        .op("SetTextureOffset", &MeshRenderer::setTextureOffset)
        .op("SetMainTexture", &MeshRenderer::setMainTexture)
        .op("EnableKeyword", &MeshRenderer::enableKeyword)
        .op("DisableKeyword", &MeshRenderer::disableKeyword)
        .op("IsKeywordEnabled", &MeshRenderer::isKeywordEnabled);
}
MECHDRIVE_CLASS(Camera) {
    cls.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth);
}
MECHDRIVE_CLASS(Light) { cls.field("color", &Light::color).field("intensity", &Light::intensity).op("SetColor", &Light::setColor); }
// The four colours and fogDensity count only while material names no preset; fogColor applies with
// any material.
MECHDRIVE_CLASS(Sky) {
    cls.field("material", &Sky::material)
        .field("topColor", &Sky::topColor)
        .field("horizonColor", &Sky::horizonColor)
        .field("groundColor", &Sky::groundColor)
        .field("ambientColor", &Sky::ambientColor)
        .field("fogDensity", &Sky::fogDensity)
        .field("fogColor", &Sky::fogColor)
        .op("SetMaterial", &Sky::setMaterial);
}
MECHDRIVE_CLASS(BlobShadow) {
    cls.field("radius", &BlobShadow::radius)
        .field("opacity", &BlobShadow::opacity)
        .field("groundHeight", &BlobShadow::groundHeight)
        .field("fadeHeight", &BlobShadow::fadeHeight)
        .op("Strength", &BlobShadow::strength);
}
// Clear removes live particles without ending emission, while Stop does the reverse.
MECHDRIVE_CLASS(ParticleSystem) {
    cls.field("emissionRate", &ParticleSystem::emissionRate)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("spread", &ParticleSystem::spread)
        .field("gravity", &ParticleSystem::gravity)
        .field("duration", &ParticleSystem::duration)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .op("Clear", &ParticleSystem::clear)
        .op("Emit", &ParticleSystem::emit)
        .op("IsPlaying", &ParticleSystem::isPlaying)
        .op("ParticleCount", &ParticleSystem::particleCount);
}
