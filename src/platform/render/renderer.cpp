/*
 * Draws a scene in two halves: buildDrawList turns its components into lists of instances, culled
 * and sorted into batches by mesh and texturing, and Renderer::render sends those lists to GL. The
 * order within a frame carries meaning: opaque meshes, underlays, sky, blended meshes, particles,
 * then debug lines, each relying on the depth and blend state set before it. initGraphics has to
 * succeed on a current context before anything is drawn; until then render only updates the
 * visibility marks. The batch numbering, the instance layout and the four surface programs are
 * shared between both halves and must change together.
 */
#include "platform/render/renderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/render/debug_draw.h"
#include "platform/render/primitives.h"
#include "platform/scene.h"

namespace platform {

// Blob shadows count too, since they are stored as transparent instances; particles do not.
size_t DrawList::instanceCount() const {
    size_t n = 0;
    for (size_t i = 0; i < static_cast<size_t>(kBatches); ++i) n += opaque[i].size() + underlay[i].size() + transparent[i].size();
    return n;
}

namespace {

// Where each shape's levels of detail sit among the batches.
struct MeshTable {
    // The index of each shape's finest mesh. Its coarser levels follow directly, so shape and
    // detail together are just an offset from here.
    std::array<size_t, DrawList::kShapes> first{};
    std::array<PrimitiveShape, DrawList::kMeshes> shape{};
    std::array<int, DrawList::kMeshes> detail{};
    MeshTable() {
        size_t n = 0;
        for (int s = 0; s < DrawList::kShapes; ++s) {
            const auto ps = static_cast<PrimitiveShape>(s);
            first[static_cast<size_t>(s)] = n;
            // The check against kMeshes keeps the table from being written past its end should the
            // detail tables list more levels than the constant allows for.
            for (int d = 0; d < detailLevels(ps) && n < static_cast<size_t>(DrawList::kMeshes); ++d, ++n) {
                shape[n] = ps;
                detail[n] = d;
            }
        }
    }
};

const MeshTable& meshTable() {
    // Built on first use and shared from then on.
    static const MeshTable table;
    return table;
}

}  // namespace

// Out-of-range input lands on a valid mesh: detail 9 of a capsule becomes its last level, 2. The
// clamp matches the one in makePrimitive.
size_t DrawList::meshIndex(PrimitiveShape shape, int detail) {
    const int s = std::clamp(static_cast<int>(shape), 0, kShapes - 1);
    const int d = std::clamp(detail, 0, detailLevels(static_cast<PrimitiveShape>(s)) - 1);
    return meshTable().first[static_cast<size_t>(s)] + static_cast<size_t>(d);
}

// These two undo meshIndex. initGraphics uses them to build each mesh in the slot that instances
// will refer to.
PrimitiveShape DrawList::meshShape(size_t mesh) { return meshTable().shape[std::min(mesh, static_cast<size_t>(kMeshes - 1))]; }
int DrawList::meshDetail(size_t mesh) { return meshTable().detail[std::min(mesh, static_cast<size_t>(kMeshes - 1))]; }

namespace {

// The position in the name list is the layer in the texture array, because initGraphics uploads
// the patterns in that same order. Both an empty and an unknown name give -1, which sends the
// instance to an untextured batch.
int textureLayer(const std::string& name) {
    if (name.empty()) return -1;
    const auto& names = proceduralTextureNames();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// Frustum planes (inward normals) from a GL view-projection matrix.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // glm stores columns first, so a row has to be gathered from all four columns.
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // A point is inside when -w <= x <= w, and likewise for y and z. Each half of that is one
    // plane: w + x >= 0 is the row sum, w - x >= 0 the difference.
    std::array<glm::vec4, 6> p{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Dividing by the normal's length makes the plane's value a distance in world units, which
    // inFrustum compares with a radius.
    for (auto& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

// Rejects a sphere only when it lies wholly behind one plane. One near a corner of the frustum can
// pass although it is outside, which costs a draw but loses nothing visible.
bool inFrustum(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const auto& p : planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

// A renderer's world matrix and bounding sphere, from one walk up its parents.
struct Placed {
    glm::mat4 model;
    glm::vec4 sphere;
};

Placed place(const MeshRenderer& mr) {
    const glm::mat4 model = mr.transform().localToWorld();
    return {model, mr.boundingSphere()};
}

glm::mat3 normalMatrix(const glm::mat4& model) {
    const glm::mat3 m(model);
    // A flattened object has no normals of its own; any will do, it covers no pixel.
    if (std::abs(glm::determinant(m)) < 1e-20f) return glm::mat3(1.0f);
    // The inverse transpose keeps normals at right angles to surfaces under uneven scaling:
    // stretching x by 2 halves the normal's x. The result is not of unit length, so the shaders
    // normalize it.
    return glm::inverseTranspose(m);
}

}  // namespace

// Packs what the fragment shader needs to turn gl_FragCoord into a view ray with z = 1. At height
// 600 and a projection[1][1] of 1, the top pixel centre 599.5 becomes 599.5 × 2 / 600 - 1, about
// 0.998. The size must be that of the framebuffer being drawn to, and the projection must be
// centred, as its off-centre terms are not read.
glm::vec4 fogPixelRay(const glm::mat4& projection, int width, int height) {
    return {2.0f / static_cast<float>(std::max(width, 1)), 2.0f / static_cast<float>(std::max(height, 1)), 1.0f / projection[0][0],
            1.0f / projection[1][1]};
}

// Applies the same visibility test as buildDrawList without making a list, so code that reads
// isVisible sees the same marks on frames where nothing is drawn.
void markVisible(const Scene& scene, float aspect) {
    Camera* cam = Camera::active(scene);
    const auto planes = cam ? frustumPlanes(cam->projectionMatrix(aspect) * cam->viewMatrix()) : std::array<glm::vec4, 6>{};
    for (MeshRenderer* mr : scene.findAll<MeshRenderer>(true)) {
        // Cleared before the early exits, so a disabled renderer or a scene without a camera
        // leaves no stale mark.
        mr->isVisible = false;
        if (!cam || !mr->isActiveAndEnabled()) continue;
        const glm::vec4 s = mr->boundingSphere();
        mr->isVisible = inFrustum(planes, glm::vec3(s), s.w);
    }
}

// Refills out for one frame. viewportHeight is the height in pixels that will really be drawn, and
// serves only to pick levels of detail.
void buildDrawList(const Scene& scene, float aspect, DrawList& out, float viewportHeight) {
    // Clearing a vector keeps its memory, so a list reused from frame to frame soon stops
    // allocating.
    for (auto& v : out.opaque) v.clear();
    for (auto& v : out.underlay) v.clear();
    for (auto& v : out.transparent) v.clear();
    out.particles.clear();
    out.culled = 0;

    Camera* cam = Camera::active(scene);
    // Without a camera the view fields keep their former values, so a reader has to look at
    // haveCamera first, as render does.
    out.haveCamera = cam != nullptr;
    glm::vec3 forward{0, 0, 1};
    if (cam) {
        out.view = cam->viewMatrix();
        out.projection = cam->projectionMatrix(aspect);
        out.cameraPosition = cam->transform().position();
        const glm::quat r = cam->transform().rotation();
        out.cameraRight = r * glm::vec3(1, 0, 0);
        out.cameraUp = r * glm::vec3(0, 1, 0);
        // Forward is +z here; the view matrix, not the world, turns it into GL's -z.
        forward = r * glm::vec3(0, 0, 1);
        out.background = cam->backgroundColor;
    }
    const Sky* sky = scene.findFirst<Sky>();
    out.haveSky = sky && sky->enabled();
    // With no enabled sky the set is made from the background and a fixed bluish grey, and render
    // uses a fog density of 0.
    out.sky = out.haveSky ? sky->resolved() : Sky::Colors{glm::vec3(out.background), glm::vec3(out.background),
                                                          glm::vec3(out.background), {0.4f, 0.4f, 0.45f}, 0.0f};
    out.fogColor = out.haveSky ? sky->resolvedFogColor() : glm::vec3(out.background);
    out.lightOn = false;
    out.lightColor = glm::vec3(0.0f);
    // The first active light wins and the loop stops there. With none, the colour stays black, so
    // the direction has no effect on meshes or sun.
    for (Light* l : scene.findAll<Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        out.lightOn = true;
        out.lightDirection = glm::normalize(l->transform().forward());
        // A negative intensity counts as 0; otherwise the light would darken what it falls on.
        out.lightColor = l->color * std::max(l->intensity, 0.0f);
        break;
    }

    const auto planes = frustumPlanes(out.projection * out.view);
    // Pixels one unit covers at a depth of one unit.
    const float pixelsPerUnit = out.projection[1][1] * 0.5f * std::max(viewportHeight, 1.0f);
    for (MeshRenderer* mr : scene.findAll<MeshRenderer>(true)) {
        mr->isVisible = false;
        if (!cam || !mr->isActiveAndEnabled()) continue;
        const Placed p = place(*mr);
        const glm::vec3 centre(p.sphere);
        if (!inFrustum(planes, centre, p.sphere.w)) {
            ++out.culled;
            continue;
        }
        mr->isVisible = true;
        int detail = 0;
        if (detailLevels(mr->shape) > 1) {
            const float depth = glm::dot(centre - out.cameraPosition, forward);
            // With the eye inside the sphere, level with it or past it, the division has no useful
            // meaning, so the finest mesh stays.
            if (depth > p.sphere.w) detail = detailForScreenRadius(mr->shape, p.sphere.w * pixelsPerUnit / depth);
        }
        const Material& m = mr->material;
        const glm::mat3 n = normalMatrix(p.model);
        const int layer = textureLayer(m.mainTexture);
        // The values must follow the order of the vertex attributes 3 to 12: four model columns,
        // colour, emission with the lit flag in w, texture layer with offset and scale, then three
        // normal columns padded to four floats each.
        DrawList::Instance inst{p.model,
                                m.color,
                                glm::vec4(m.emission(), m.lit ? 1.0f : 0.0f),
                                glm::vec4(static_cast<float>(layer), m.mainTextureOffset.x,
                                          m.mainTextureOffset.y, m.mainTextureScale.x),
                                glm::vec4(n[0], 0.0f),
                                glm::vec4(n[1], 0.0f),
                                glm::vec4(n[2], 0.0f)};
        // The layer itself is instance data, so different patterns on one mesh still share a batch
        // and a draw call.
        const size_t batch = DrawList::batchIndex(DrawList::meshIndex(mr->shape, detail), layer >= 0);
        // A little below 1 still counts as opaque, so rounding in a colour does not push a solid
        // object into the blended pass.
        const bool opaque = m.color.a >= 0.999f;
        // An opaque object whose bounding sphere holds the camera is mostly something wide
        // underfoot, such as a ground of radius 500 seen from 2 units above. It goes to its own
        // list, drawn after the other opaque ones.
        const bool underlay = opaque && glm::distance(centre, out.cameraPosition) < p.sphere.w;
        (!opaque ? out.transparent : underlay ? out.underlay : out.opaque)[batch].push_back(inst);
    }

    // Nearest first: the depth test then turns away the hidden fragments of
    // what lies behind before they are shaded.
    if (cam) {
        const glm::vec3 eye = out.cameraPosition;
        auto distance = [eye](const DrawList::Instance& i) {
            const glm::vec3 d = glm::vec3(i.model[3]) - eye;
            // The squared distance sorts the same way as the distance and saves a root. It is
            // measured to the model's origin.
            return glm::dot(d, d);
        };
        for (auto& batch : out.opaque) {
            std::sort(batch.begin(), batch.end(), [&distance](const DrawList::Instance& a, const DrawList::Instance& b) {
                return distance(a) < distance(b);
            });
        }
        // By the model's axes: the longer they are, the bigger the shape.
        auto size = [](const DrawList::Instance& i) {
            return glm::dot(glm::vec3(i.model[0]), glm::vec3(i.model[0])) + glm::dot(glm::vec3(i.model[1]), glm::vec3(i.model[1])) +
                   glm::dot(glm::vec3(i.model[2]), glm::vec3(i.model[2]));
        };
        for (auto& batch : out.underlay) {
            // Smallest first: under GL_LESS the first to draw keeps a pixel on an exact tie, so
            // within a batch a small slab wins over a larger one at the same depth.
            std::sort(batch.begin(), batch.end(), [&size](const DrawList::Instance& a, const DrawList::Instance& b) { return size(a) < size(b); });
        }
    }

    // Shadows and particles need a view to be culled or turned towards, so without a camera they
    // are left out.
    if (!cam) return;
    // Shadows are flattened cylinders that join the transparent list, so they need no mesh or
    // program of their own.
    const size_t disc = DrawList::batchIndex(DrawList::meshIndex(PrimitiveShape::Cylinder), false);
    for (BlobShadow* b : scene.findAll<BlobShadow>()) {
        if (!b->isActiveAndEnabled()) continue;
        const float alpha = b->strength();
        const float r = std::max(b->radius, 0.0f);
        if (alpha <= 0.0f || r <= 0.0f) continue;
        // Just above the surface so depth testing keeps it over the road.
        const glm::vec3 p = b->transform().position();
        // The shadow sits at the given ground height, not at the object's own, so it stays down
        // when the object rises.
        const glm::vec3 centre{p.x, b->groundHeight + 0.03f, p.z};
        if (!inFrustum(planes, centre, r)) {
            ++out.culled;
            continue;
        }
        glm::mat4 model = glm::translate(glm::mat4(1.0f), centre);
        // The unit cylinder has radius 0.5 and height 2. Scaled, it gets radius r and a thickness
        // of 0.008, so it spans 0.026 to 0.034 above the ground height.
        model = glm::scale(model, glm::vec3(2.0f * r, 0.004f, 2.0f * r));
        const glm::mat3 n = normalMatrix(model);
        // The zero in emission.w turns lighting off, so the shadow stays black at its alpha before
        // fog. Layer -1 goes with the untextured batch chosen above.
        out.transparent[disc].push_back({model, glm::vec4(0.0f, 0.0f, 0.0f, alpha), glm::vec4(0.0f), glm::vec4(-1.0f, 0.0f, 0.0f, 1.0f),
                                         glm::vec4(n[0], 0.0f), glm::vec4(n[1], 0.0f), glm::vec4(n[2], 0.0f)});
    }
    for (ParticleSystem* ps : scene.findAll<ParticleSystem>()) {
        if (!ps->isActiveAndEnabled()) continue;
        for (const auto& p : ps->particles()) {
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            // Particles are not tested against the frustum, and the culled count does not include
            // them.
            out.particles.push_back({glm::vec4(p.position, p.size), glm::mix(ps->startColor, ps->endColor, t)});
        }
    }
}

// ---- GL ----------------------------------------------------------------------

namespace {

// One source, four programs: FLAT_FACES for meshes whose every triangle
// lies in one plane with one normal (boxes, planes), whose light is then the
// same at each of its pixels and is worked out once per vertex; TEXTURED for
// the batches that sample a texture. A software rasteriser runs every line of
// a fragment shader for every pixel, branches included, so what a batch does
// not need is left out of its program rather than skipped at run time.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iTex;
layout(location = 10) in vec3 iN0;
layout(location = 11) in vec3 iN1;
layout(location = 12) in vec3 iN2;
uniform mat4 uViewProj;
#ifdef FLAT_FACES
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
flat out vec4 vShade;  // rgb: the lit colour (times the texel when textured); a: alpha
#ifdef TEXTURED
flat out vec3 vGlow;
#endif
#else
out vec3 vNormal;
flat out vec4 vColor;
flat out vec4 vEmission;
#endif
#ifdef TEXTURED
out vec2 vUv;
flat out float vLayer;
#endif
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vec3 normal = mat3(iN0, iN1, iN2) * aNormal;
#ifdef FLAT_FACES
    vec3 light = vec3(1.0);
    if (iEmission.w > 0.5) {
        vec3 n = normalize(normal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        vec3 ambient = mix(uGround, uAmbient, n.y * 0.5 + 0.5);
        light = ambient + uLightColor * diffuse;
    }
#ifdef TEXTURED
    vShade = vec4(iColor.rgb * light, iColor.a);
    vGlow = iEmission.rgb;
#else
    vShade = vec4(iColor.rgb * light + iEmission.rgb, iColor.a);
#endif
#else
    vNormal = normal;
    vColor = iColor;
    vEmission = iEmission;
#endif
#ifdef TEXTURED
    vUv = aUv * iTex.w + iTex.yz;
    vLayer = iTex.x;
#endif
    gl_Position = uViewProj * w;
}
)";

// Like the vertex source, this has no #version line: initGraphics puts one in front, followed by
// the defines. Both stages must get the same defines, as their inputs and outputs change with
// them. Fog grows with distance from the eye: at density 0.01 and distance 100 it is 1 - exp(-1),
// about 0.63.
const char* kMeshFs = R"(
#ifdef FLAT_FACES
flat in vec4 vShade;
#ifdef TEXTURED
flat in vec3 vGlow;
#endif
#else
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
#endif
#ifdef TEXTURED
in vec2 vUv;
flat in float vLayer;
uniform sampler2DArray uTextures;
#endif
uniform vec3 uFogColor;
uniform float uFogDensity;
// xy: 2 / the viewport's size; zw: the projection's 1 / m00 and 1 / m11.
uniform vec4 uPixelRay;
out vec4 fragColor;
void main() {
#ifdef FLAT_FACES
#ifdef TEXTURED
    vec4 texel = texture(uTextures, vec3(vUv, vLayer));
    vec3 rgb = vShade.rgb * texel.rgb + vGlow;
    float alpha = vShade.a * texel.a;
#else
    vec3 rgb = vShade.rgb;
    float alpha = vShade.a;
#endif
#else
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTextures, vec3(vUv, vLayer));
#endif
    vec3 rgb = base.rgb;
    if (vEmission.w > 0.5) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        vec3 ambient = mix(uGround, uAmbient, n.y * 0.5 + 0.5);
        rgb = base.rgb * (ambient + uLightColor * diffuse);
    }
    rgb += vEmission.rgb;
    float alpha = base.a;
#endif
#ifdef NOFOG
    float fog = 0.0;
#else
    // The eye's distance from the pixel's depth along its ray, so no world
    // position need be carried to each pixel: the view is a rotation and a
    // translation, and 1 / gl_FragCoord.w is the depth in front of the eye.
    vec2 ray = (gl_FragCoord.xy * uPixelRay.xy - 1.0) * uPixelRay.zw;
    float distance = sqrt(1.0 + dot(ray, ray)) / gl_FragCoord.w;
    float fog = 1.0 - exp(-uFogDensity * distance);
#endif
    fragColor = vec4(mix(rgb, uFogColor, clamp(fog, 0.0, 1.0)), alpha);
}
)";

// A single triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole screen. Its
// corners come from gl_VertexID, so no vertex buffer is needed.
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
// The way from the eye to the far plane's point under each pixel, scaled by
// that point's homogeneous w: an affine function of the screen position, so
// the rasteriser's interpolation gives each pixel its own exactly and the
// fragments need no matrix and no division. w keeps one sign over the screen.
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = (far.xyz - uCameraPos * far.w) * sign(far.w);
    // On the far plane: drawn after the opaque meshes, it shades only the
    // pixels they left uncovered.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The horizon colour holds at height 0, and exponents below 1 make the change fastest there: at a
// height of 0.1 the blend has reached about 0.25 upwards and 0.45 downwards. uSunDir is the way
// the light travels, so its negation points at the sun; a black sun colour removes disc and glow.
const char* kSkyFs = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float t = dir.y;
    // One power for either half of the sky (both sides of a choice are worked out).
    bool up = t > 0.0;
    vec3 c = mix(uHorizon, up ? uTop : uGround, pow(abs(t), up ? 0.6 : 0.35));
    // The sun's disc and glow, sun^800 and sun^12, by squaring.
    float sun = max(dot(dir, -uSunDir), 0.0);
    float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    float s64 = s32 * s32, s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
    c += uSunColor * (s512 * s256 * s32 * 2.0 + s8 * s4 * 0.15);
    fragColor = vec4(c, 1.0);
}
)";

// Corners run from -0.5 to 0.5, so size is the full width of the billboard. Spreading them along
// the camera's right and up axes keeps the quad facing the view.
const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kParticleFs = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = smoothstep(0.5, 0.2, length(vCorner));
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

const char* kLineVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kLineFs = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Returns 0 after logging the driver's message, which is cut at the buffer's length. The caller
// tests for 0, a name GL does not give to a shader.
GLuint compile(GLenum type, const char* source, const char* what) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error(std::string("renderer: the ") + what + " shader does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint program(const char* vs, const char* fs, const char* what) {
    // Both stages are compiled before either result is tested, so errors in both reach the log in
    // one run.
    GLuint v = compile(GL_VERTEX_SHADER, vs, what), f = compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked by this and goes away with the program, so nothing needs
    // to keep its name.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::error(std::string("renderer: the ") + what + " shader does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Gives -1 for a uniform the program lacks, and GL ignores a value set at -1. That lets render set
// the same uniforms on each surface program though the variants differ in what they declare.
GLint loc(GLuint p, const char* name) { return glGetUniformLocation(p, name); }
// The two setters write to the program in use, so glUseProgram(p) has to come first.
void setVec3(GLuint p, const char* name, const glm::vec3& v) { glUniform3fv(loc(p, name), 1, glm::value_ptr(v)); }
void setMat4(GLuint p, const char* name, const glm::mat4& m) { glUniformMatrix4fv(loc(p, name), 1, GL_FALSE, glm::value_ptr(m)); }

}  // namespace

// Owns the renderer's GL objects and deletes them in its destructor, which therefore needs the
// context current. Names start at 0, which GL's delete calls ignore, so a half-built set left by a
// failed initGraphics is cleaned up the same way.
struct Renderer::Gl {
    struct Mesh {
        // The vertex array remembers the other three buffers. The instance buffer is kept by name
        // as well, because it is refilled for each batch.
        GLuint vao = 0, vbo = 0, ebo = 0, instances = 0;
        GLsizei indexCount = 0;
    };
    std::array<Mesh, DrawList::kMeshes> meshes;
    // Uniform locations are looked up once at start, not by name in each frame.
    struct Surface {
        GLuint program = 0;
        GLint viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, ground = -1;
        GLint fogColor = -1, fogDensity = -1, pixelRay = -1, textures = -1;
    };
    // Indexed by programFor: bit 0 means textured, bit 1 means normals that vary over a face.
    // initGraphics fills them by the same bits.
    std::array<Surface, 4> surfaces;
    GLuint skyProgram = 0, particleProgram = 0, lineProgram = 0;
    GLuint skyVao = 0;
    GLuint particleVao = 0, particleCorners = 0, particleInstances = 0;
    GLuint lineVao = 0, lineVbo = 0;
    GLuint textures = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;

    // The framebuffer a scaled scene draws to, made or remade at this size.
    bool sceneTarget(int w, int h) {
        // Kept while the size is unchanged, so a steady render scale makes no new storage.
        if (sceneFbo && w == sceneWidth && h == sceneHeight) return true;
        dropSceneTarget();
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        // Renderbuffers are enough, as the result is only copied to the window and not sampled by
        // a shader.
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            Log::warning("renderer: no framebuffer for a scaled scene; drawing it at full size");
            // Zeroes the names again, so neither the test at the top nor render mistakes the
            // failed target for a usable one.
            dropSceneTarget();
            return false;
        }
        // Recorded only once the framebuffer is complete.
        sceneWidth = w;
        sceneHeight = h;
        return true;
    }
    // Can be called with no target present, and leaves the names and sizes at 0 so that the next
    // sceneTarget call starts afresh.
    void dropSceneTarget() {
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        GLuint rb[2] = {sceneColor, sceneDepth};
        glDeleteRenderbuffers(2, rb);
        sceneFbo = sceneColor = sceneDepth = 0;
        sceneWidth = sceneHeight = 0;
    }

    ~Gl() {
        dropSceneTarget();
        for (auto& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            GLuint b[3] = {m.vbo, m.ebo, m.instances};
            glDeleteBuffers(3, b);
        }
        GLuint b[4] = {particleCorners, particleInstances, lineVbo, 0};
        glDeleteBuffers(3, b);
        GLuint a[3] = {skyVao, particleVao, lineVao};
        glDeleteVertexArrays(3, a);
        glDeleteTextures(1, &textures);
        for (const Surface& s : surfaces) glDeleteProgram(s.program);
        for (GLuint p : {skyProgram, particleProgram, lineProgram}) glDeleteProgram(p);
    }
};

Renderer::Renderer() = default;
// Defined below Gl, because deleting through a std::unique_ptr needs the complete type.
Renderer::~Renderer() = default;

// Has to run while the context still exists. Afterwards render goes back to marking visibility
// only, until initGraphics succeeds again.
void Renderer::shutdownGraphics() { m_gl.reset(); }

void Renderer::setViewport(int width, int height) {
    // A minimised window can report 0, which would break the aspect ratio.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

// Builds everything in a local Gl and stores it in m_gl only at the very end. On a failure the
// local one is destroyed with what it made, and an earlier m_gl stays in place.
bool Renderer::initGraphics() {
    // GL returns null here when no context is current, so this doubles as the test for one.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        Log::error("renderer: no GL context is current");
        return false;
    }
    auto gl = std::make_unique<Gl>();
    bool surfacesOk = true;
    for (size_t v = 0; v < gl->surfaces.size(); ++v) {
        // GLSL wants #version before anything but comments and blank space, so the defines come
        // after it.
        std::string defines = "#version 330 core\n";
        // Variant 0 is flat and untextured, 1 flat and textured, 2 smooth and untextured, 3 smooth
        // and textured. programFor computes the same numbers.
        if (v & 1) defines += "#define TEXTURED 1\n";
        if (!(v & 2)) defines += "#define FLAT_FACES 1\n";
        const std::string vs = defines + kMeshVs, fs = defines + kMeshFs;
        auto& surface = gl->surfaces[v];
        surface.program = program(vs.c_str(), fs.c_str(), "surface");
        if (!surface.program) {
            surfacesOk = false;
            // Goes on to the other variants so that their errors are logged too before giving up.
            continue;
        }
        const GLuint p = surface.program;
        surface.viewProj = loc(p, "uViewProj");
        surface.lightDir = loc(p, "uLightDir");
        surface.lightColor = loc(p, "uLightColor");
        surface.ambient = loc(p, "uAmbient");
        surface.ground = loc(p, "uGround");
        surface.fogColor = loc(p, "uFogColor");
        surface.fogDensity = loc(p, "uFogDensity");
        surface.pixelRay = loc(p, "uPixelRay");
        surface.textures = loc(p, "uTextures");
    }
    gl->skyProgram = program(kSkyVs, kSkyFs, "sky");
    gl->particleProgram = program(kParticleVs, kParticleFs, "particle");
    gl->lineProgram = program(kLineVs, kLineFs, "debug line");
    if (!surfacesOk || !gl->skyProgram || !gl->particleProgram || !gl->lineProgram) return false;

    for (size_t s = 0; s < static_cast<size_t>(DrawList::kMeshes); ++s) {
        // Slot s holds exactly the shape and level that meshIndex maps to s, so a batch number
        // leads straight to its mesh.
        const MeshData data = makePrimitive(DrawList::meshShape(s), DrawList::meshDetail(s));
        auto& m = gl->meshes[s];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        using V = MeshData::Vertex;
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
        glGenBuffers(1, &m.ebo);
        // The element buffer binding is part of the vertex array's state, so it has to be made
        // while that array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        glGenBuffers(1, &m.instances);
        // The attribute pointers set next refer to whichever array buffer is bound at the time, so
        // the instance buffer must replace the vertex buffer first.
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        using I = DrawList::Instance;
        // An instance is read as ten slots of four floats, feeding attributes 3 to 12. Slot 7, the
        // first normal column, is attribute 10 at byte 112; from there on only three floats are
        // read and the padding is skipped.
        for (int c = 0; c < 10; ++c) {
            const GLuint attr = static_cast<GLuint>(3 + c);
            glEnableVertexAttribArray(attr);
            glVertexAttribPointer(attr, c < 7 ? 4 : 3, GL_FLOAT, GL_FALSE, sizeof(I), reinterpret_cast<void*>(sizeof(glm::vec4) * static_cast<size_t>(c)));
            // A divisor of 1 moves to the next value per instance instead of per vertex.
            glVertexAttribDivisor(attr, 1);
        }
    }

    // Empty, but the core profile refuses to draw with no vertex array bound.
    glGenVertexArrays(1, &gl->skyVao);

    glGenVertexArrays(1, &gl->particleVao);
    glBindVertexArray(gl->particleVao);
    // Two triangles making a unit square around the origin, as the particle shader expects.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenBuffers(1, &gl->particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, gl->particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &gl->particleInstances);
    glBindBuffer(GL_ARRAY_BUFFER, gl->particleInstances);
    for (GLuint a = 1; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        // Attribute 1 is position and size, attribute 2 the colour, in the order buildDrawList
        // writes them.
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(DrawList::Billboard), reinterpret_cast<void*>(sizeof(glm::vec4) * (a - 1)));
        glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &gl->lineVao);
    glBindVertexArray(gl->lineVao);
    glGenBuffers(1, &gl->lineVbo);
    glBindBuffer(GL_ARRAY_BUFFER, gl->lineVbo);
    glEnableVertexAttribArray(0);
    // Seven floats a vertex, three of position and four of colour, matching what render packs for
    // the debug lines.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    const int size = 64;
    const auto& names = proceduralTextureNames();
    glGenTextures(1, &gl->textures);
    glBindTexture(GL_TEXTURE_2D_ARRAY, gl->textures);
    // Reserves all layers at once without data; the loop then fills them in one by one.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, static_cast<GLsizei>(names.size()), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    for (size_t i = 0; i < names.size(); ++i) {
        const auto px = proceduralTexture(names[i], size);
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(i), size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    // Has to follow the uploads, since the smaller levels are computed from level 0 as it stands.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Scales and offsets take the coordinates beyond 0 to 1, where the pattern is meant to repeat.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // GL keeps an error until it is asked for, so one raised by earlier calls on this context also
    // ends the start here.
    if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
        Log::error("renderer: GL error " + std::to_string(err) + " while starting");
        return false;
    }
    m_gl = std::move(gl);
    Log::info(std::string("renderer: ") + version + " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// Draws one frame into the window's framebuffer. The depth, blend and culling state set along the
// way is passed from step to step, so a moved or added step has to leave behind what the next one
// expects.
void Renderer::render(Scene& scene, const Frame&) {
    // Taken from the window rather than the scaled size, so rounding at small scales does not
    // stretch the picture.
    const float aspect = static_cast<float>(m_width) / static_cast<float>(m_height);
    // Without graphics this is false, which keeps the GL calls below from running with no context
    // set up.
    const bool covered = m_gl && m_covered && m_covered();
    if (!m_gl || covered) {
        // Nothing draws (or nothing would show): the marks are all that is needed.
        markVisible(scene, aspect);
        // Lines are collected afresh for each frame; without this they would pile up while nothing
        // draws.
        DebugDraw::clear();
        m_stats = {};
        if (covered) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, m_width, m_height);
            glDisable(GL_SCISSOR_TEST);
            // glClear obeys the depth mask, so with writing left off the depth buffer would keep
            // its old contents.
            glDepthMask(GL_TRUE);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        return;
    }
    // At scale 0.75 a 1280 by 720 window gives 960 by 540. The lower bound of 1 keeps a tiny
    // window from asking for an empty target.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_width) * m_renderScale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_height) * m_renderScale)));
    // Passing the scaled height makes levels of detail follow the pixels really drawn, so a
    // smaller picture also gets coarser meshes.
    buildDrawList(scene, aspect, m_list, static_cast<float>(sceneHeight));
    m_stats = {};
    m_stats.instances = m_list.instanceCount();
    m_stats.culled = m_list.culled;
    m_stats.particles = m_list.particles.size();
    Gl& gl = *m_gl;
    const DrawList& d = m_list;

    // A scene drawn smaller goes to a framebuffer of its own and is scaled
    // up to the window afterwards; the HUD then draws over it at full size.
    const bool scaled = sceneWidth != m_width || sceneHeight != m_height;
    // On failure the scale is set back to 1, so toTarget turns false for this frame and later
    // frames do not retry until setRenderScale is called again.
    if (scaled && !gl.sceneTarget(sceneWidth, sceneHeight)) m_renderScale = 1.0f;
    const bool toTarget = scaled && gl.sceneFbo != 0 && m_renderScale < 1.0f;
    const int viewW = toTarget ? sceneWidth : m_width, viewH = toTarget ? sceneHeight : m_height;
    // Copies the scaled scene to the window when render returns, by whichever path. The early
    // return without a camera therefore still shows its cleared picture.
    struct Present {
        Gl& gl;
        bool active;
        int w, h, fw, fh;
        ~Present() {
            if (!active) return;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.sceneFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // Only colour is copied: linear filtering is not allowed for depth, and the sizes
            // differ. The scissor test would clip the copy too, so it has to be off by then.
            glBlitFramebuffer(0, 0, w, h, 0, 0, fw, fh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    } present{gl, toTarget, viewW, viewH, m_width, m_height};

    glBindFramebuffer(GL_FRAMEBUFFER, toTarget ? gl.sceneFbo : 0);
    glViewport(0, 0, viewW, viewH);
    // The scissor test also limits glClear, so it must be off before the clear below.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const glm::vec4 clear = d.haveCamera ? d.background : glm::vec4(0, 0, 0, 1);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!d.haveCamera) {
        DebugDraw::clear();
        return;
    }
    const glm::mat4 viewProj = d.projection * d.view;
    // Black when no light is on, which removes both the diffuse term and the sun in the sky.
    const glm::vec3 sunColor = d.lightOn ? d.lightColor : glm::vec3(0.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Triangles wind outwards in our left-handed world; the view's Z flip
    // mirrors them, so front faces arrive clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // The ambient light for faces looking down; the shader blends towards the full ambient as the
    // normal turns up, so a wall gets the halfway mix. Ambient 0.4 and ground 0.5 give 0.22 + 0.1
    // = 0.32.
    const glm::vec3 ground = d.sky.ambient * 0.55f + d.sky.ground * 0.2f;
    const float fogDensity = d.haveSky ? d.sky.fog : 0.0f;
    // Uses the size of the framebuffer in use, because gl_FragCoord counts its pixels and not the
    // window's.
    const glm::vec4 pixelRay = fogPixelRay(d.projection, viewW, viewH);
    // Uniform values stay with their program, so setting them once here lets drawBatch switch
    // programs freely.
    for (const Gl::Surface& s : gl.surfaces) {
        glUseProgram(s.program);
        glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(s.lightDir, 1, glm::value_ptr(d.lightDirection));
        glUniform3fv(s.lightColor, 1, glm::value_ptr(sunColor));
        glUniform3fv(s.ambient, 1, glm::value_ptr(d.sky.ambient));
        glUniform3fv(s.ground, 1, glm::value_ptr(ground));
        glUniform3fv(s.fogColor, 1, glm::value_ptr(d.fogColor));
        glUniform1f(s.fogDensity, fogDensity);
        glUniform4fv(s.pixelRay, 1, glm::value_ptr(pixelRay));
        glUniform1i(s.textures, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, gl.textures);
    // Remembers the program in use to save needless switches; 0 means that it must be set again.
    GLuint current = 0;
    // Draws one batch with a single instanced call, or nothing when it is empty.
    auto drawBatch = [&](size_t b, const std::vector<DrawList::Instance>& batch) {
        if (batch.empty()) return;
        const GLuint p = gl.surfaces[programFor(b)].program;
        if (p != current) {
            glUseProgram(p);
            current = p;
        }
        const auto& m = gl.meshes[DrawList::batchMesh(b)];
        glBindVertexArray(m.vao);
        // The vertex array does not restore this binding, so the upload has to name its buffer
        // itself.
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        // Replacing the whole store lets the driver hand out fresh memory instead of waiting for a
        // draw that still reads the old data.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(DrawList::Instance)), batch.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.size()));
        ++m_stats.drawCalls;
    };
    glDisable(GL_BLEND);
    // Opaque batches need no particular order to look right, since the depth test settles that;
    // drawOrder and the sorting affect only how much is shaded in vain.
    for (size_t i = 0; i < DrawList::kBatches; ++i) drawBatch(DrawList::drawOrder(i), d.opaque[DrawList::drawOrder(i)]);
    // Pushed a little deeper, so what lies on them (markings, kerbs) wins
    // the near ties that far away depth cannot tell apart.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    for (size_t i = 0; i < DrawList::kBatches; ++i) drawBatch(DrawList::drawOrder(i), d.underlay[DrawList::drawOrder(i)]);
    // Switched off again so that the blended meshes, blob shadows among them, are tested at their
    // true depth.
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (d.haveSky) {
        // After the opaque meshes and before the blended ones, so a software
        // rasteriser runs the sky's shader only where the sky shows.
        glDisable(GL_CULL_FACE);
        // The sky lies at depth 1 exactly, the value the buffer was cleared to, so GL_LESS would
        // reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        glUseProgram(gl.skyProgram);
        setMat4(gl.skyProgram, "uInvViewProj", glm::inverse(viewProj));
        setVec3(gl.skyProgram, "uCameraPos", d.cameraPosition);
        setVec3(gl.skyProgram, "uTop", d.sky.top);
        setVec3(gl.skyProgram, "uHorizon", d.sky.horizon);
        setVec3(gl.skyProgram, "uGround", d.sky.ground);
        setVec3(gl.skyProgram, "uSunDir", d.lightDirection);
        setVec3(gl.skyProgram, "uSunColor", sunColor);
        glBindVertexArray(gl.skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++m_stats.drawCalls;
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        // The sky's program is bound now. Without this reset, drawBatch could take the last mesh
        // program to be still in use and skip the switch.
        current = 0;
        glBindTexture(GL_TEXTURE_2D_ARRAY, gl.textures);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but do not write their own, so
    // one does not cut out another behind it.
    glDepthMask(GL_FALSE);
    // Shadows go in here with the other transparent instances, before the particles, which blend
    // over them.
    for (size_t b = 0; b < DrawList::kBatches; ++b) drawBatch(b, d.transparent[b]);

    glDisable(GL_CULL_FACE);
    if (!d.particles.empty()) {
        glUseProgram(gl.particleProgram);
        setMat4(gl.particleProgram, "uViewProj", viewProj);
        setVec3(gl.particleProgram, "uRight", d.cameraRight);
        setVec3(gl.particleProgram, "uUp", d.cameraUp);
        glBindVertexArray(gl.particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, gl.particleInstances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.particles.size() * sizeof(DrawList::Billboard)),
                     d.particles.data(), GL_STREAM_DRAW);
        // Six corners for each instance, with position, size and colour advancing once per
        // particle.
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(d.particles.size()));
        ++m_stats.drawCalls;
    }

    const auto& lines = DebugDraw::lines();
    if (!lines.empty()) {
        std::vector<float> v;
        // Two ends of seven floats each make 14 per line.
        v.reserve(lines.size() * 14);
        for (const auto& l : lines) {
            for (const glm::vec3& p : {l.a, l.b}) v.insert(v.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
        }
        // Debug lines show through everything, so they are drawn last and without a depth test.
        glDisable(GL_DEPTH_TEST);
        glUseProgram(gl.lineProgram);
        setMat4(gl.lineProgram, "uViewProj", viewProj);
        glBindVertexArray(gl.lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, gl.lineVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
        ++m_stats.drawCalls;
        DebugDraw::clear();
    }
    // Puts back the plain state for whatever draws after the scene, and leaves depth writing on so
    // that the next clear takes effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Hands out names only; the objects still belong to m_gl, so the names go stale at
// shutdownGraphics. Before graphics start the result is a default one.
Renderer::GlObjects Renderer::glObjects() const {
    GlObjects o;
    if (!m_gl) return o;
    for (size_t v = 0; v < o.meshPrograms.size(); ++v) o.meshPrograms[v] = m_gl->surfaces[v].program;
    o.skyProgram = m_gl->skyProgram;
    o.skyVao = m_gl->skyVao;
    o.textures = m_gl->textures;
    o.particleProgram = m_gl->particleProgram;
    o.particleVao = m_gl->particleVao;
    // This is the buffer refilled each frame, not the fixed corner square.
    o.particleBuffer = m_gl->particleInstances;
    for (size_t s = 0; s < DrawList::kMeshes; ++s) {
        o.meshVao[s] = m_gl->meshes[s].vao;
        o.instanceBuffer[s] = m_gl->meshes[s].instances;
        o.indexCount[s] = m_gl->meshes[s].indexCount;
    }
    return o;
}

// A textured box gives 1 and an untextured sphere 2. Cylinders count as smooth because their side
// curves, although their caps are flat.
size_t Renderer::programFor(size_t batch) {
    const PrimitiveShape shape = DrawList::meshShape(DrawList::batchMesh(batch));
    const bool flatFaces = shape == PrimitiveShape::Box || shape == PrimitiveShape::Plane;
    return (flatFaces ? 0u : 2u) + (DrawList::batchTextured(batch) ? 1u : 0u);
}

void Renderer::setRenderScale(float scale) {
    // The check comes first because std::clamp passes a NaN through unchanged. Anything not finite
    // means full size.
    m_renderScale = std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : 1.0f;
}

// Reads the window's framebuffer, so the picture has the window's size whatever the render scale.
// Without graphics it is empty.
PixelImage Renderer::readPixels() const {
    PixelImage img;
    if (!m_gl) return img;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    img.width = m_width;
    img.height = m_height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 3);
    // By default GL pads rows to four bytes: a width of 5 would take 16 bytes instead of 15 and
    // overrun the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    img.rgb.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(m_width) * 3;
    for (int y = 0; y < m_height; ++y) {
        // GL returns the bottom row first while the image starts at the top, so row 0 is copied
        // from row m_height - 1.
        std::copy_n(&bottomUp[static_cast<size_t>(m_height - 1 - y) * row], row, &img.rgb[static_cast<size_t>(y) * row]);
    }
    return img;
}

}  // namespace platform
