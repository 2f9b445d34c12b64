/*
 * Answers spatial questions about the physics world: rays, sphere sweeps and sphere overlaps, plus
 * the ray that passes through a screen point. A cast first checks its input, brings the world up
 * to date with flush(), then hands Bullet a collector that maps raw hits back to colliders. The
 * collectors share one filter, applied coarsely per actor in the broadphase and exactly per
 * collider on each hit. The list queries then sort by distance with the serial as tie-break and
 * drop repeats, so their order does not depend on how Bullet walks the world.
 */
#include <algorithm>

#include <glm/mat4x4.hpp>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics/internal.h"

namespace platform {

using namespace physics_detail;

namespace {

struct QueryFilter {
    uint32_t mask;
    bool triggers;
    bool accept(const Collider& c) const { return layerInMask(c.object().layer(), mask) && (triggers || !c.isTrigger); }
    // Broadphase test: an actor of one collider is judged whole; the
    // colliders of a compound body are judged one by one later.
    bool mayAccept(const btBroadphaseProxy* proxy) const {
        // A null actor is skipped, and so is one without colliders, because front() on an empty
        // vector is undefined.
        const Actor* a = actorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!a || a->colliders.empty()) return false;
        // A compound passes here even if none of its colliders match, so each collector must call
        // accept() again on the collider it resolves.
        return a->colliders.size() > 1 || accept(*a->colliders.front());
    }
};

// One hit before conversion. The fraction runs from 0 to 1 along the cast segment, and the normal
// is already in world space.
struct RawHit {
    Collider* collider;
    float fraction;
    btVector3 normal;
};

class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(QueryFilter filter, bool closestOnly) : m_filter(filter), m_closestOnly(closestOnly) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return m_filter.mayAccept(proxy); }

    // A rejected hit leaves m_closestHitFraction alone, so a filtered collider never hides one
    // behind it: with a refused trigger at 0.2 and a wall at 0.6, the wall is still found.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Actor* a = actorOf(r.m_collisionObject);
        // A compound's child index arrives as the "triangle" index.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = a ? a->colliderAt(index) : nullptr;
        if (!c || !m_filter.accept(*c)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        if (m_closestOnly) {
            // Hits arrive in no set order, so a nearer one replaces what is held: reports at 0.7,
            // 0.3 and 0.5 leave only 0.3.
            if (r.m_hitFraction <= m_closestHitFraction) {
                hits.assign(1, RawHit{c, r.m_hitFraction, n});
                // Lowering the fraction also lets rayTest() drop farther boxes before they are
                // reported here.
                m_closestHitFraction = r.m_hitFraction;
            }
            return m_closestHitFraction;
        }
        hits.push_back({c, r.m_hitFraction, n});
        return m_closestHitFraction;  // stays 1: keep collecting
    }

    std::vector<RawHit> hits;

private:
    QueryFilter m_filter;
    bool m_closestOnly;
};

// Validates the ray and prepares it for casting. On success maxDistance is clamped in place and
// dir has unit length, so a direction of (0, 0, 5) becomes (0, 0, 1) and distances stay in world
// units. On failure dir is left unset and must not be used.
bool checkRay(const Ray& ray, float& maxDistance, glm::vec3& dir) {
    if (!finite(ray.origin) || !finite(ray.direction)) {
        Log::error("raycast: the ray's origin and direction must be finite; no hit");
        return false;
    }
    const float len = glm::length(ray.direction);
    if (!(len > 1e-8f)) {
        Log::error("raycast: the ray's direction is zero; no hit");
        return false;
    }
    // Infinity is accepted as "as far as possible", since the clamp below brings it down to
    // kMaxRayDistance. NaN needs its own test because it compares false with everything.
    if (std::isnan(maxDistance) || maxDistance <= 0.0f) {
        Log::error("raycast: max distance must be above 0; no hit");
        return false;
    }
    maxDistance = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
    dir = ray.direction / len;
    return true;
}

// Needs the same dir and clamped maxDistance that the cast used, as the fraction is relative to
// that segment: 0.25 of 40 gives a distance of 10.
RaycastHit toHit(const RawHit& h, const glm::vec3& origin, const glm::vec3& dir, float maxDistance) {
    RaycastHit out;
    out.collider = Ref<Collider>(h.collider);
    out.rigidbody = Ref<Rigidbody>(h.collider->attachedRigidbody());
    out.object = Ref<Object>(&h.collider->object());
    out.distance = h.fraction * maxDistance;
    out.point = origin + dir * out.distance;
    out.normal = glm::normalize(toGlm(h.normal));
    return out;
}

// Has no closest-only mode: the fraction is never lowered, so the sweep reports everything along
// its path and sphereCastAll() sorts it out.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCollector(QueryFilter filter) : m_filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return m_filter.mayAccept(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const Actor* a = actorOf(r.m_hitCollisionObject);
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = a ? a->colliderAt(index) : nullptr;
        if (!c || !m_filter.accept(*c)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // In spite of its name, m_hitPointLocal holds a world-space point here, as the box test in
        // sphereSweep() fills it, so it is stored without a transform.
        hits.push_back({{c, r.m_hitFraction, n}, r.m_hitPointLocal});
        return m_closestHitFraction;  // stays 1: keep collecting
    }

    struct Hit {
        RawHit raw;
        btVector3 point;
    };
    std::vector<Hit> hits;

private:
    QueryFilter m_filter;
};

// Writes straight into the caller's vector, one entry per contact point, so the same collider can
// appear several times until overlapSphere() removes the repeats.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject* probe, QueryFilter filter, std::vector<Collider*>& out)
        : m_probe(probe), m_filter(filter), m_out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return m_filter.mayAccept(proxy); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;  // near, not touching
        // The probe may be on either side of the pair. The object and the child index must both
        // come from the other side, or the lookup would hit the probe itself.
        const bool probeFirst = w0->getCollisionObject() == m_probe;
        const Actor* a = actorOf((probeFirst ? w1 : w0)->getCollisionObject());
        Collider* c = a ? a->colliderAt(probeFirst ? index1 : index0) : nullptr;
        if (c && m_filter.accept(*c)) m_out.push_back(c);
        return 0;
    }

private:
    const btCollisionObject* m_probe;
    QueryFilter m_filter;
    std::vector<Collider*>& m_out;
};

}  // namespace

// Unprojects the same screen position at depths -1 and 1, the near and far ends of OpenGL clip
// space, and joins them. The origin therefore lies on the near plane, not at the eye.
Ray rayThroughScreenPoint(const glm::mat4& inverseViewProjection, const glm::vec2& ndc) {
    glm::vec4 nearPoint = inverseViewProjection * glm::vec4(ndc.x, ndc.y, -1.0f, 1.0f);
    glm::vec4 farPoint = inverseViewProjection * glm::vec4(ndc.x, ndc.y, 1.0f, 1.0f);
    if (std::fabs(nearPoint.w) < 1e-12f || std::fabs(farPoint.w) < 1e-12f) {
        Log::error("ray through screen point: the camera matrix cannot be inverted there; a zero ray");
        // The zero direction marks failure: checkRay() refuses it, so passing this ray on to a
        // cast gives no hit.
        return {glm::vec3(0.0f), glm::vec3(0.0f)};
    }
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    return {a, len > 0.0f ? d / len : glm::vec3(0.0f)};
}

// Returns the nearest accepted hit. checkRay() has to run first because both the end point and
// toHit() rely on the clamped distance.
std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                QueryTriggers triggers) {
    glm::vec3 dir;
    if (!checkRay(ray, maxDistance, dir)) return std::nullopt;
    flush();
    RayCollector cb({layerMask, triggers == QueryTriggers::Collide}, true);
    const glm::vec3 to = ray.origin + dir * maxDistance;
    rayTest(m_impl->world, toBt(ray.origin), toBt(to), cb);
    if (cb.hits.empty()) return std::nullopt;
    return toHit(cb.hits.front(), ray.origin, dir, maxDistance);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) {
    glm::vec3 dir;
    if (!checkRay(ray, maxDistance, dir)) return {};
    flush();
    RayCollector cb({layerMask, triggers == QueryTriggers::Collide}, false);
    const glm::vec3 to = ray.origin + dir * maxDistance;
    rayTest(m_impl->world, toBt(ray.origin), toBt(to), cb);
    auto& hits = cb.hits;
    std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->serial() < b.collider->serial();
    });
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    // A collider may be hit more than once. As the hits are sorted, the first seen is its nearest,
    // and later ones are skipped.
    std::vector<const Collider*> seen;
    for (const RawHit& h : hits) {
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        out.push_back(toHit(h, ray.origin, dir, maxDistance));
    }
    return out;
}

// Lists colliders the sphere already overlaps at its start first, then those met on the way by
// distance. There is no flush() here because the overlapSphere() call does it, so that call must
// stay ahead of the sweep.
std::vector<RaycastHit> PhysicsWorld::sphereCastAll(const Ray& ray, float radius, float maxDistance,
                                                    uint32_t layerMask, QueryTriggers triggers) {
    glm::vec3 dir;
    if (!checkRay(ray, maxDistance, dir)) return {};
    if (!std::isfinite(radius) || radius <= 0.0f) {
        Log::error("sphere cast: the radius must be above 0; no hit");
        return {};
    }
    // A sweep does not see what it starts inside, so those come from an overlap.
    std::vector<RaycastHit> out;
    std::vector<const Collider*> seen;
    for (Collider* c : overlapSphere(ray.origin, radius, layerMask, triggers)) {
        RaycastHit hit;
        hit.collider = Ref<Collider>(c);
        hit.rigidbody = Ref<Rigidbody>(c->attachedRigidbody());
        hit.object = Ref<Object>(&c->object());
        // An overlap has no entry point or face, so the ray origin and the reversed direction
        // stand in for them.
        hit.point = ray.origin;
        hit.normal = -dir;
        out.push_back(hit);
        // A collider just touching at the start can turn up in the sweep too; noting it here keeps
        // it from being listed twice.
        seen.push_back(c);
    }

    SweepCollector cb({layerMask, triggers == QueryTriggers::Collide});
    sphereSweep(m_impl->world, toBt(ray.origin), toBt(ray.origin + dir * maxDistance), radius, cb);
    auto& hits = cb.hits;
    std::sort(hits.begin(), hits.end(), [](const SweepCollector::Hit& a, const SweepCollector::Hit& b) {
        if (a.raw.fraction != b.raw.fraction) return a.raw.fraction < b.raw.fraction;
        return a.raw.collider->serial() < b.raw.collider->serial();
    });
    for (const SweepCollector::Hit& h : hits) {
        if (std::find(seen.begin(), seen.end(), h.raw.collider) != seen.end()) continue;
        seen.push_back(h.raw.collider);
        RaycastHit hit = toHit(h.raw, ray.origin, dir, maxDistance);
        // toHit() computes where the sphere's centre stops, so the point is replaced by the
        // contact. With radius 0.5 and a wall 10 ahead, the distance is 9.5 and the point lies at
        // 10.
        hit.point = toGlm(h.point);
        out.push_back(hit);
    }
    return out;
}

// Fills a vector the caller can reuse between calls. It is cleared before the input is checked, so
// old results never survive a failed call.
size_t PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                   uint32_t layerMask, QueryTriggers triggers) {
    out.clear();
    if (!finite(center) || !std::isfinite(radius) || radius <= 0.0f) {
        Log::error("overlapSphere: needs a finite centre and a radius above 0; nothing found");
        return 0;
    }
    flush();
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest() needs only its shape and pose, so both
    // can live on the stack.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCollector cb(&probe, {layerMask, triggers == QueryTriggers::Collide}, out);
    m_impl->world.contactTest(&probe, cb);

    // The documented order: nearest centre first, then the older collider.
    struct Keyed {
        float distance;
        uint32_t serial;
        Collider* c;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(out.size());
    // Distance is measured to the collider's centre, not its surface: a touching floor centred 50
    // away sorts after a crate centred 2 away.
    for (Collider* c : out) keyed.push_back({glm::length(c->worldCenter() - center), c->serial(), c});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.serial < b.serial;
    });
    out.clear();
    for (const Keyed& k : keyed) {
        // Entries for one collider share distance and serial, so sorting puts them side by side
        // and comparing with the last one kept is enough.
        if (out.empty() || out.back() != k.c) out.push_back(k.c);
    }
    return out.size();
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> out;
    overlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

}  // namespace platform
