#pragma once

// Shared between the physics sources only: how our components map onto
// Bullet objects.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/physics.h"

namespace platform::physics_detail {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

std::string describe(const Component& c);  // `Rigidbody on "Crate"` for log lines

// btCollisionWorld::rayTest with boxes answered exactly (ray_test.cpp says why).
void rayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result);
// A sphere swept from `from` to `to`, boxes met exactly, the rest by Bullet.
void sphereSweep(btCollisionWorld& world, const btVector3& from, const btVector3& to, btScalar radius,
                 btCollisionWorld::ConvexResultCallback& result);

// One Bullet object. A body actor carries a Rigidbody and the solid
// colliders that make its shape (child index = index in `colliders`); a
// loose actor carries one collider on its own: static scenery, or a trigger
// riding along with a body (`follows`).
struct Actor {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;
    Rigidbody* rb = nullptr;
    Collider* loose = nullptr;
    Rigidbody* follows = nullptr;
    std::vector<Collider*> colliders;
    bool dirty = false;
    bool inWorld = false;

    Collider* colliderAt(int index) const {
        if (colliders.size() == 1) return colliders.front();
        if (index < 0 || static_cast<size_t>(index) >= colliders.size()) return nullptr;
        return colliders[static_cast<size_t>(index)];
    }
    Rigidbody* attached() const { return rb ? rb : follows; }
    bool dynamic() const;
    bool moves() const { return rb != nullptr || follows != nullptr; }
    int layer() const;
};

inline Actor* actorOf(const btCollisionObject* o) { return o ? static_cast<Actor*>(o->getUserPointer()) : nullptr; }

inline bool layerInMask(int layer, uint32_t mask) {
    if (layer < 0 || layer > 31) layer = 0;
    return (mask >> layer) & 1u;
}

// A touching pair, lower serial first.
struct ContactRecord {
    uint64_t key = 0;
    Ref<Collider> a, b;
    bool trigger = false;
    glm::vec3 point{0.0f};
    glm::vec3 normalOnA{0.0f, 1.0f, 0.0f};
    float relativeSpeed = 0.0f;
    bool announced = false;  // its enter went out, so its exit must too
};

inline uint64_t pairKey(const Collider& a, const Collider& b) {
    const uint64_t x = a.serial(), y = b.serial();
    return x < y ? (x << 32 | y) : (y << 32 | x);
}

class WorldImpl : public btOverlapFilterCallback {
public:
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl() override;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    bool mayTouch(const Actor& a, const Actor& b) const;

    void markDirty(Actor& a);
    void forgetDirty(Actor& a);
    void removeFromWorld(Actor& a);
    void rebuild(Actor& a);
    void buildBody(Actor& a);
    void buildLoose(Actor& a);
    void configureBody(Rigidbody& rb);
    void placeLoose(Actor& a);
    void wakeTouching(const Actor& a);

    // Attaching colliders to the actor they belong in.
    Rigidbody* bodyFor(const Collider& c) const;
    void attach(Collider& c);
    void detach(Collider& c);

    void syncBodyIn(Rigidbody& rb);   // fields and transform → Bullet
    void syncBodyOut(Rigidbody& rb);  // Bullet → transform and fields
    void gatherContacts();
    void dispatch(std::vector<ContactRecord>& exits, std::vector<ContactRecord>& enters,
                  std::vector<ContactRecord>& stays);
    void exitAllOf(Collider& c, bool deliver);
    static glm::vec3 velocityOf(const Actor& a);

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::vector<Actor*> dirty;
    std::vector<Actor*> followers;
    std::vector<uint64_t> ignored;  // sorted pair keys
    std::vector<ContactRecord> contacts;  // sorted by key
    std::vector<ContactRecord> scratch;
};

}  // namespace platform::physics_detail
