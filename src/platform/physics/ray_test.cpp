// Ray tests through the broadphase, like btCollisionWorld::rayTest, with
// boxes answered exactly. Bullet casts a ray at a convex shape by iteration
// (GJK and its kin), and against a long box (a street's floor, four hundred
// metres of it) it now and then misses although the ray plainly crosses the
// top: a car's suspension then loses the road for a step at random and the
// car bucks, leans and wanders. Boxes are most of the world, so they get the
// slab test; every other shape still goes to Bullet. Sphere sweeps (the
// cameras' way of keeping clear of walls) meet boxes the same exact way.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/internal.h"

namespace platform::physics_detail {

namespace {

// Hands a compound child's hits on with the child's index, as Bullet's own
// compound ray test does: the ray's callback (Callback, LocalResult) is
// (RayResultCallback, LocalRayResult), the sweep's (ConvexResultCallback,
// LocalConvexResult).
template <class Callback, class LocalResult>
class ChildResult : public Callback {
public:
    ChildResult(Callback& parent, int child) : m_parent(parent) {
        m_info.m_shapePart = -1;
        m_info.m_triangleIndex = child;
        this->m_closestHitFraction = parent.m_closestHitFraction;
        if constexpr (requires { parent.m_flags; }) this->m_flags = parent.m_flags;
        this->m_collisionFilterGroup = parent.m_collisionFilterGroup;
        this->m_collisionFilterMask = parent.m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return m_parent.needsCollision(proxy); }
    btScalar addSingleResult(LocalResult& r, bool normalInWorldSpace) override {
        r.m_localShapeInfo = &m_info;
        const btScalar kept = m_parent.addSingleResult(r, normalInWorldSpace);
        this->m_closestHitFraction = m_parent.m_closestHitFraction;
        return kept;
    }

private:
    Callback& m_parent;
    btCollisionWorld::LocalShapeInfo m_info;
};

// What the ray and the sphere share on their way through the broadphase:
// each proxy the callback wants goes to the cast's test, and a compound is
// opened child by child, each child's hits handed on with its index. `Cast`
// answers a box exactly (testBox) and hands any other shape to Bullet
// (testOther); both return nothing and report to the callback given.
template <class Cast, class Callback, class LocalResult>
class ThroughWorld : public btBroadphaseRayCallback {
public:
    ThroughWorld(const btVector3& from, const btVector3& to, Callback& result) : m_from(from), m_to(to), m_result(result) {
        m_fromPose.setIdentity();
        m_fromPose.setOrigin(from);
        m_toPose.setIdentity();
        m_toPose.setOrigin(to);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (m_result.m_closestHitFraction == btScalar(0)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (m_result.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
            test(object, object->getCollisionShape(), object->getWorldTransform(), -1, m_result);
        return true;
    }

protected:
    // The broadphase walks the ray's box along the unit `dir` for `length`.
    void aim(const btVector3& dir, btScalar length) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1 : 0;
        }
        m_lambda_max = length;
    }

    btVector3 m_from, m_to;
    btTransform m_fromPose, m_toPose;

private:
    void test(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose, int child,
              Callback& result) {
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = -1;
            info.m_triangleIndex = child;
            static_cast<Cast*>(this)->testBox(object, static_cast<const btBoxShape*>(shape), pose, child >= 0 ? &info : nullptr,
                                              result);
            return;
        }
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                ChildResult<Callback, LocalResult> forChild(result, i);
                test(object, compound->getChildShape(i), pose * compound->getChildTransform(i), i, forChild);
                if (result.m_closestHitFraction == btScalar(0)) return;
            }
            return;
        }
        const btCollisionObjectWrapper wrap(nullptr, shape, object, pose, -1, child);
        static_cast<Cast*>(this)->testOther(wrap, result);
    }

    Callback& m_result;
};

// Where the segment a → b (in the box's own space) enters the box, as a
// fraction of its length, with the face's outward normal. A segment that
// starts inside does not hit, as with Bullet's casts.
bool enterBox(const btVector3& a, const btVector3& b, const btVector3& half, btScalar& fraction, btVector3& normal) {
    const btVector3 d = b - a;
    btScalar enter = -std::numeric_limits<btScalar>::infinity();
    btScalar leave = std::numeric_limits<btScalar>::infinity();
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        const btScalar t0 = (-half[i] - a[i]) / d[i];
        const btScalar t1 = (half[i] - a[i]) / d[i];
        const btScalar lo = std::min(t0, t1), hi = std::max(t0, t1);
        if (lo > enter) {
            enter = lo;
            axis = i;
            side = d[i] > 0 ? btScalar(-1) : btScalar(1);
        }
        leave = std::min(leave, hi);
    }
    if (axis < 0 || enter > leave || enter < 0 || enter > 1) return false;
    fraction = enter;
    normal.setZero();
    normal[axis] = side;
    return true;
}

class RayThroughWorld
    : public ThroughWorld<RayThroughWorld, btCollisionWorld::RayResultCallback, btCollisionWorld::LocalRayResult> {
public:
    RayThroughWorld(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : ThroughWorld(from, to, result) {
        btVector3 dir = to - from;
        dir.normalize();
        aim(dir, dir.dot(to - from));
    }

    void testBox(const btCollisionObject* object, const btBoxShape* box, const btTransform& pose,
                 btCollisionWorld::LocalShapeInfo* child, btCollisionWorld::RayResultCallback& result) {
        const btTransform inverse = pose.inverse();
        btScalar fraction = 0;
        btVector3 normal;
        if (!enterBox(inverse(m_from), inverse(m_to), box->getHalfExtentsWithMargin(), fraction, normal)) return;
        if (fraction >= result.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult hit(object, child, pose.getBasis() * normal, fraction);
        result.addSingleResult(hit, true);
    }

    void testOther(const btCollisionObjectWrapper& wrap, btCollisionWorld::RayResultCallback& result) {
        btCollisionWorld::rayTestSingleInternal(m_fromPose, m_toPose, &wrap, result);
    }
};

// How far a sphere of `radius` moved from `a` along the unit `dir` (in the
// box's own space) gets before it touches the box, up to `length`: the
// box grown by the radius gives where to start, then the sphere is walked
// on by its gap to the box, which can never carry it in. A sphere that
// starts inside does not hit (the overlap test finds it).
bool sphereMeetsBox(const btVector3& a, const btVector3& dir, btScalar length, btScalar radius, const btVector3& half,
                    btScalar& travel, btVector3& point) {
    auto gap = [&](const btVector3& p, btVector3& nearest) {
        for (int i = 0; i < 3; ++i) nearest[i] = std::clamp(p[i], -half[i], half[i]);
        return (p - nearest).length() - radius;
    };
    btVector3 nearest;
    constexpr btScalar kTouch = btScalar(1e-4);
    const btScalar start = gap(a, nearest);
    // Well inside, the overlap test names it; just touching, it is a hit
    // at the start when the sweep moves in (a sweep stopped against a wall
    // and started again from there must not slip into it).
    if (start < -kTouch) return false;
    if (start <= kTouch) {
        if (dir.dot(a - nearest) >= 0) return false;
        travel = 0;
        point = nearest;
        return true;
    }
    const btVector3 grown = half + btVector3(radius, radius, radius);
    const auto outside = [&](const btVector3& p) {
        return std::fabs(p.x()) > grown.x() || std::fabs(p.y()) > grown.y() || std::fabs(p.z()) > grown.z();
    };
    btScalar t = 0;
    // Off the grown box the sweep starts where it enters it; in one of its
    // square corners (the sphere not yet touching) it starts where it is.
    if (outside(a)) {
        btScalar fraction = 0;
        btVector3 unused;
        if (!enterBox(a, a + dir * length, grown, fraction, unused)) return false;
        t = fraction * length;
    }
    for (int i = 0; i < 64; ++i) {
        const btScalar g = gap(a + dir * t, nearest);
        if (g <= kTouch) {
            travel = t;
            point = nearest;
            return true;
        }
        t += g;
        // Past the grown box's far side the sphere has gone by.
        if (t > length || outside(a + dir * t)) return false;
    }
    return false;
}

class SphereThroughWorld
    : public ThroughWorld<SphereThroughWorld, btCollisionWorld::ConvexResultCallback, btCollisionWorld::LocalConvexResult> {
public:
    SphereThroughWorld(const btVector3& from, const btVector3& to, btScalar radius,
                       btCollisionWorld::ConvexResultCallback& result)
        : ThroughWorld(from, to, result), m_radius(radius), m_sphere(radius) {
        m_length = (to - from).length();
        m_dir = (to - from) / m_length;
        aim(m_dir, m_length);
    }

    void testBox(const btCollisionObject* object, const btBoxShape* box, const btTransform& pose,
                 btCollisionWorld::LocalShapeInfo* child, btCollisionWorld::ConvexResultCallback& result) {
        const btTransform inverse = pose.inverse();
        btScalar travel = 0;
        btVector3 point;
        if (!sphereMeetsBox(inverse(m_from), inverse.getBasis() * m_dir, m_length, m_radius, box->getHalfExtentsWithMargin(),
                            travel, point))
            return;
        const btScalar fraction = travel / m_length;
        if (fraction >= result.m_closestHitFraction) return;
        const btVector3 centre = m_from + m_dir * travel;
        const btVector3 at = pose(point);
        btVector3 normal = centre - at;
        normal = normal.length2() > btScalar(1e-12) ? normal.normalized() : -m_dir;
        btCollisionWorld::LocalConvexResult hit(object, child, normal, at, fraction);
        result.addSingleResult(hit, true);
    }

    void testOther(const btCollisionObjectWrapper& wrap, btCollisionWorld::ConvexResultCallback& result) {
        btCollisionWorld::objectQuerySingleInternal(&m_sphere, m_fromPose, m_toPose, &wrap, result, 0);
    }

private:
    btVector3 m_dir;
    btScalar m_length = 0, m_radius;
    btSphereShape m_sphere;
};

}  // namespace

void sphereSweep(btCollisionWorld& world, const btVector3& from, const btVector3& to, btScalar radius,
                 btCollisionWorld::ConvexResultCallback& result) {
    if ((to - from).length2() <= btScalar(0) || !(radius > 0)) return;
    SphereThroughWorld through(from, to, radius, result);
    const btVector3 grow(radius, radius, radius);
    world.getBroadphase()->rayTest(from, to, through, -grow, grow);
}

void rayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    RayThroughWorld through(from, to, result);
    world.getBroadphase()->rayTest(from, to, through);
}

}  // namespace platform::physics_detail
