/*
 * Gives box, sphere, capsule and cylinder components their Bullet shapes, their debug outlines and
 * the triangles navigation uses. Enabling a collider hands it to the physics world, and refresh()
 * detaches and reattaches it so edited fields count. Each shape multiplies its fields by the
 * object's absolute world scale, and buildShape() replaces sizes that are not finite and above
 * zero. Outlines are worked out from the live fields, triangles from the shape already built. The
 * registrations at the end expose the same fields and operations to scripts.
 */
#include <algorithm>
#include <atomic>
#include <cstdio>

#include <glm/gtc/constants.hpp>

#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/object.h"
#include "platform/physics/internal.h"
#include "platform/registry.h"

namespace platform {

using namespace physics_detail;

namespace {

// Stands in for an unusable extent. It is no lower limit: a valid 0.001 passes through unchanged.
constexpr float kMinExtent = 0.01f;

// Counting starts at 1, and the atomic keeps serials distinct even if colliders are created on
// several threads. pairKey() packs two serials into one 64-bit key, so they must stay unique.
std::atomic<uint32_t>& serials() {
    static std::atomic<uint32_t> next{1};
    return next;
}

std::string vecText(const glm::vec3& v) {
    return "(" + text::floatDefault(v.x) + ", " + text::floatDefault(v.y) + ", " + text::floatDefault(v.z) + ")";
}

// The isfinite test is needed for infinity, which would pass the comparison alone.
bool goodExtent(float v) { return std::isfinite(v) && v > 0.0f; }

float fixExtent(float v) { return goodExtent(v) ? v : kMinExtent; }

float maxAbs(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Local axes of a collider in the world: origin at the centre, unit axes.
struct Frame3 {
    glm::vec3 o, x, y, z;
};

// The axes carry rotation only. Scale is left out, so callers must multiply their sizes by
// worldScale() themselves.
Frame3 frameOf(const Collider& c) {
    const glm::quat q = c.transform().rotation();
    return {c.worldCenter(), q * glm::vec3(1, 0, 0), q * glm::vec3(0, 1, 0), q * glm::vec3(0, 0, 1)};
}

// u and v must be perpendicular unit vectors, or the circle comes out skewed. The last segment
// ends at a full turn, which closes the ring.
void ring(std::vector<DebugLine>& out, const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v, float r,
          int segments = 16) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        out.push_back({centre + r * (std::cos(a0) * u + std::sin(a0) * v), centre + r * (std::cos(a1) * u + std::sin(a1) * v)});
    }
}

void boxEdges(std::vector<DebugLine>& out, const Frame3& f, const glm::vec3& half) {
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index pick the positive side on x, y and z, so corner 5 (binary
        // 101) is +x, -y, +z.
        corner[i] = f.o + ((i & 1) ? half.x : -half.x) * f.x + ((i & 2) ? half.y : -half.y) * f.y +
                    ((i & 4) ? half.z : -half.z) * f.z;
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Two corners share an edge when their indices differ in one bit. Going only from the
            // clear bit to the set one yields each of the 12 edges once.
            if (!(i & bit)) out.push_back({corner[i], corner[i | bit]});
        }
    }
}

}  // namespace

Collider::Collider() : m_serial(serials().fetch_add(1)) {}

Collider::~Collider() {
    // Exits are not delivered here: the derived part of the collider is already destroyed by the
    // time this destructor runs.
    if (m_world) m_world->removeCollider(*this, false);
}

void Collider::onEnable() { PhysicsWorld::of(scene()).addCollider(*this); }

void Collider::onDisable() {
    if (m_world) m_world->removeCollider(*this);
}

void Collider::setMaterial(const PhysicMaterial& material) {
    PhysicMaterial m = material;
    if (!std::isfinite(m.friction) || m.friction < 0.0f) {
        Log::error(describe(*this) + ": friction must be 0 or more, got " + text::floatDefault(m.friction) + "; using 0");
        m.friction = 0.0f;
    }
    if (!std::isfinite(m.bounciness) || m.bounciness < 0.0f || m.bounciness > 1.0f) {
        Log::error(describe(*this) + ": bounciness must be within 0..1, got " + text::floatDefault(m.bounciness) + "; clamped");
        // An infinite or NaN bounciness becomes 0, while a finite one goes to the nearest limit,
        // so 1.5 becomes 1.
        m.bounciness = std::isfinite(m.bounciness) ? std::clamp(m.bounciness, 0.0f, 1.0f) : 0.0f;
    }
    m_material = m;
}

void Collider::removeMaterial() { m_material.reset(); }

Rigidbody* Collider::attachedRigidbody() const { return m_actor ? m_actor->attached() : nullptr; }

// Does nothing outside a world. The stale mark has to be set before attach(), so that the old
// shape is not taken for a current one.
void Collider::refresh() {
    if (!m_world) return;
    m_world->m_impl->detach(*this);
    m_shapeStale = true;
    m_world->m_impl->attach(*this);
}

glm::vec3 Collider::worldCenter() const { return transform().transformPoint(center); }

// The absolute value keeps mirrored objects, with a negative scale, from producing negative sizes.
glm::vec3 Collider::worldScale() const { return glm::abs(transform().lossyScale()); }

// Every shape is approximated by its bounding box, taken in the collider's own space and then
// turned into the world, so a sphere yields a cube. Without a built shape nothing is appended.
void Collider::appendTriangles(std::vector<float>& vertices, std::vector<int>& indices) const {
    if (!m_shape) return;
    btVector3 lo, hi;
    m_shape->getAabb(btTransform::getIdentity(), lo, hi);
    const Frame3 f = frameOf(*this);
    const glm::vec3 mid = toGlm((lo + hi) * 0.5f), half = toGlm((hi - lo) * 0.5f);
    // Vertices take three floats each, so with 24 floats already present the new indices start at
    // 8.
    const int base = static_cast<int>(vertices.size() / 3);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p = f.o + (mid.x + ((i & 1) ? half.x : -half.x)) * f.x +
                            (mid.y + ((i & 2) ? half.y : -half.y)) * f.y + (mid.z + ((i & 4) ? half.z : -half.z)) * f.z;
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
    }
    // Counter-clockwise seen from outside, so Recast sees the top as walkable.
    static const int kFaces[12][3] = {{0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4},
                                      {2, 6, 7}, {2, 7, 3}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& tri : kFaces) {
        for (int k : tri) indices.push_back(base + k);
    }
}

// ---- shapes ---------------------------------------------------------------------

std::unique_ptr<btCollisionShape> BoxCollider::buildShape() const {
    const glm::vec3 dims = size * worldScale();
    glm::vec3 fixed(fixExtent(dims.x), fixExtent(dims.y), fixExtent(dims.z));
    if (fixed != dims) {
        Log::error(describe(*this) + ": size " + vecText(size) + " must be above 0 on every axis; using " + vecText(fixed));
    }
    return std::make_unique<btBoxShape>(toBt(fixed * 0.5f));
}

// Reads the fields as they are now, so an edited size shows here even before refresh().
void BoxCollider::appendOutline(std::vector<DebugLine>& out) const {
    boxEdges(out, frameOf(*this), 0.5f * size * worldScale());
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape() const {
    // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 3, 2)
    // gives 1.5.
    float r = radius * maxAbs(worldScale());
    if (!goodExtent(r)) {
        Log::error(describe(*this) + ": radius " + text::floatDefault(radius) + " must be above 0; using " + text::floatDefault(kMinExtent));
        r = kMinExtent;
    }
    return std::make_unique<btSphereShape>(r);
}

void SphereCollider::appendOutline(std::vector<DebugLine>& out) const {
    const Frame3 f = frameOf(*this);
    const float r = radius * maxAbs(worldScale());
    ring(out, f.o, f.x, f.y, r);
    ring(out, f.o, f.y, f.z, r);
    ring(out, f.o, f.z, f.x, r);
}

namespace {
// Falls back to Y without logging, so the shape and the outline agree on the axis while only
// buildShape() reports the bad value.
int axisOf(int direction) { return (direction >= 0 && direction <= 2) ? direction : 1; }
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape() const {
    if (direction < 0 || direction > 2) {
        Log::error(describe(*this) + ": direction must be 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(direction) +
                   "; using Y");
    }
    const int axis = axisOf(direction);
    const glm::vec3 s = worldScale();
    // The two axes across the capsule follow cyclically; for Y they are Z and X. The larger scale
    // sets the radius, keeping the cross-section round.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = radius * across;
    float h = height * s[axis];
    if (!goodExtent(r) || !goodExtent(h)) {
        Log::error(describe(*this) + ": radius " + text::floatDefault(radius) + " and height " + text::floatDefault(height) +
                   " must be above 0; bad ones set to " + text::floatDefault(kMinExtent));
        r = fixExtent(r);
        h = fixExtent(h);
    }
    // Bullet wants the distance between the cap centres, not the full height: height 2 with radius
    // 0.5 leaves 1. If the caps alone exceed the height, the result is 0 and the capsule becomes a
    // sphere of radius r.
    const float cylinder = std::max(0.0f, h - 2.0f * r);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

void CapsuleCollider::appendOutline(std::vector<DebugLine>& out) const {
    const Frame3 f = frameOf(*this);
    const int axis = axisOf(direction);
    const glm::vec3 axes[3] = {f.x, f.y, f.z};
    const glm::vec3 up = axes[axis], u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
    const glm::vec3 s = worldScale();
    const float r = radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Half the distance between the cap centres, matching the cylinder length in buildShape().
    const float half = std::max(0.0f, 0.5f * height * s[axis] - r);
    for (float side : {-1.0f, 1.0f}) {
        ring(out, f.o + side * half * up, u, v, r);
        // Draws full circles through each cap, so half of each one lies inside the capsule's body.
        ring(out, f.o + side * half * up, u, up, r, 16);
        ring(out, f.o + side * half * up, v, up, r, 16);
    }
    for (const glm::vec3& d : {u, -u, v, -v}) out.push_back({f.o - half * up + r * d, f.o + half * up + r * d});
}

std::unique_ptr<btCollisionShape> CylinderCollider::buildShape() const {
    const glm::vec3 s = worldScale();
    float r = radius * std::max(s.x, s.z);
    float h = height * s.y;
    if (!goodExtent(r) || !goodExtent(h)) {
        Log::error(describe(*this) + ": radius " + text::floatDefault(radius) + " and height " + text::floatDefault(height) +
                   " must be above 0; bad ones set to " + text::floatDefault(kMinExtent));
        r = fixExtent(r);
        h = fixExtent(h);
    }
    // Bullet takes half extents here, so the height is halved but the radius is not.
    return std::make_unique<btCylinderShape>(btVector3(r, 0.5f * h, r));
}

void CylinderCollider::appendOutline(std::vector<DebugLine>& out) const {
    const Frame3 f = frameOf(*this);
    const glm::vec3 s = worldScale();
    const float r = radius * std::max(s.x, s.z);
    const float half = 0.5f * height * s.y;
    ring(out, f.o - half * f.y, f.x, f.z, r);
    ring(out, f.o + half * f.y, f.x, f.z, r);
    for (const glm::vec3& d : {f.x, -f.x, f.z, -f.z}) out.push_back({f.o - half * f.y + r * d, f.o + half * f.y + r * d});
}

// ---- registry ---------------------------------------------------------------------

MECHDRIVE_CLASS(Collider) {
    cls.field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .op("SetMaterial", [](Collider& c, float friction, float bounciness) { c.setMaterial({friction, bounciness}); })
        .op("RemoveMaterial", &Collider::removeMaterial)
        .op("Refresh", &Collider::refresh);
}

MECHDRIVE_CLASS(BoxCollider) { cls.base<Collider>().field("size", &BoxCollider::size); }

MECHDRIVE_CLASS(SphereCollider) { cls.base<Collider>().field("radius", &SphereCollider::radius); }

// The fields are registered as plain members; the checks on direction, radius and height sit in
// buildShape().
MECHDRIVE_CLASS(CapsuleCollider) {
    cls.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

MECHDRIVE_CLASS(CylinderCollider) {
    cls.base<Collider>().field("radius", &CylinderCollider::radius).field("height", &CylinderCollider::height);
}

}  // namespace platform

namespace platform {

// What a ray query found, readable by scripts where a behaviour keeps one.
MECHDRIVE_CLASS(RaycastHit) {
    cls.field("collider", &RaycastHit::collider)
        .field("rigidbody", &RaycastHit::rigidbody)
        .field("object", &RaycastHit::object)
        .field("point", &RaycastHit::point)
        .field("normal", &RaycastHit::normal)
        .field("distance", &RaycastHit::distance);
}

}  // namespace platform
