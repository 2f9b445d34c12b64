#pragma once

// Rigid bodies, colliders, contacts and queries on top of Bullet. Everything a
// behaviour needs is here; Bullet itself stays behind this header.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/handle.h"

class btCollisionShape;
class btRigidBody;
class btDiscreteDynamicsWorld;

namespace platform {

class Rigidbody;
class PhysicsWorld;
class Vehicle;
namespace physics_detail {
struct Actor;
class WorldImpl;
}  // namespace physics_detail

constexpr uint32_t kAllLayers = 0xffffffffu;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bit values of Rigidbody::constraints.
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// How two touching colliders' values are combined. When the two colliders ask
// for different rules, the one listed later wins.
enum class MaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;
    MaterialCombine frictionCombine = MaterialCombine::Average;
    MaterialCombine bounceCombine = MaterialCombine::Average;
};

// What a collision hook learns, seen from the collider receiving it:
// `collider`, `rigidbody` and `object` are the other side's.
struct Collision {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<Object> object;
    Ref<Collider> thisCollider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // points away from the other collider, towards this one
    float relativeSpeed = 0.0f;           // of the two bodies just before the step that made the contact
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// A ray from a camera through a point of the screen: `inverseViewProjection`
// is the camera's (projection * view) inverted, `ndc` the point in normalised
// device coordinates (-1..1, y up).
Ray rayThroughScreenPoint(const glm::mat4& inverseViewProjection, const glm::vec2& ndc);

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<Object> object;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

enum class QueryTriggers { Ignore, Collide };

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
};

// ---------------------------------------------------------------------------
// Colliders. A collider on an object with a Rigidbody, or below one, belongs to
// that body's shape; any other collider is static scenery. Size, centre,
// isTrigger and the shape's fields are read when the collider joins the
// world (at the next step or query after it is enabled); after changing them
// (or the object's scale, or a child's pose in a body) later, call refresh().
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f};

    void setMaterial(const PhysicMaterial& material);
    void removeMaterial();
    const std::optional<PhysicMaterial>& material() const { return m_material; }
    // The material contacts use: this collider's own, or the default one.
    PhysicMaterial effectiveMaterial() const { return m_material.value_or(PhysicMaterial{}); }

    // The body this collider belongs to (nullptr for static scenery).
    Rigidbody* attachedRigidbody() const;
    bool inWorld() const { return m_world != nullptr; }
    void refresh();

    // The collider's centre in the world (the transform's point at `center`).
    glm::vec3 worldCenter() const;
    // Outline edges in the world, for the debug view.
    virtual void appendOutline(std::vector<DebugLine>& out) const = 0;
    // Triangles of a solid approximating the collider in the world (the
    // navigation mesh builder walks on these).
    virtual void appendTriangles(std::vector<float>& vertices, std::vector<int>& indices) const;
    // Serial number given at creation, increasing: the tie-breaker of query order.
    uint32_t serial() const { return m_serial; }

protected:
    void onEnable() override;
    void onDisable() override;
    // Builds the Bullet shape in the collider's own space, scaled by the
    // object's scale, with the centre left out. Bad sizes are logged and clamped.
    virtual std::unique_ptr<btCollisionShape> buildShape() const = 0;
    glm::vec3 worldScale() const;

private:
    friend class PhysicsWorld;
    friend class physics_detail::WorldImpl;
    PhysicsWorld* m_world = nullptr;
    physics_detail::Actor* m_actor = nullptr;  // the actor whose shape holds this collider
    std::unique_ptr<btCollisionShape> m_shape;
    bool m_shapeStale = true;
    std::unique_ptr<physics_detail::Actor> m_ownActor;  // when the collider stands alone
    std::optional<PhysicMaterial> m_material;
    uint32_t m_serial = 0;
    int m_worldIndex = -1;
};

class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f};
    void appendOutline(std::vector<DebugLine>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> buildShape() const override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    void appendOutline(std::vector<DebugLine>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> buildShape() const override;
};

// `direction`: 0 = X, 1 = Y, 2 = Z. `height` includes both caps.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    void appendOutline(std::vector<DebugLine>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> buildShape() const override;
};

// Upright (along Y) cylinder.
class CylinderCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    void appendOutline(std::vector<DebugLine>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> buildShape() const override;
};

// ---------------------------------------------------------------------------
// A simulated body. Its shape is made of the colliders on its object and on
// children that do not have a body of their own. The public fields may be
// written at any time (a script, the inspector); they take effect at the next
// step, and a bad value is logged and put back. velocity and angularVelocity
// always read the body's current state.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;          // 1/s; velocity shrinks by 1/(1 + drag*dt) each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = FreezeNone;  // RigidbodyConstraints bits, world axes
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // radians per second, world axes

    void setVelocity(const glm::vec3& v);
    void setAngularVelocity(const glm::vec3& w);
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `center` falling off linearly to nothing at `radius`
    // (radius 0: no falloff) from the body's centre. The direction is taken
    // from a point `upwardsModifier` below the centre, so a positive modifier
    // lifts bodies as well as pushing them.
    void addExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    // Kinematic bodies: where to be after the next step (they push what is in the way).
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);

    bool isSleeping() const;
    void sleep();
    void wakeUp();
    // True once the body fell below the world's kill height and was taken
    // out of the simulation; teleporting it back above brings it back.
    bool fellOut() const { return m_fellOut; }
    glm::vec3 position() const;  // the body's pose in the world
    glm::quat rotation() const;
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

    bool inWorld() const { return m_world != nullptr; }
    btRigidBody* bulletBody() const;  // for the vehicle and tools; nullptr when not simulated

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class physics_detail::WorldImpl;
    friend class Vehicle;
    enum class Change { None, Configure, Rebuild };
    Change applySettings();  // validates field writes; what the world must redo
    btRigidBody* liveBody();  // in the world, pending changes applied; nullptr when not simulated
    PhysicsWorld* m_world = nullptr;
    std::unique_ptr<physics_detail::Actor> m_actor;
    int m_worldIndex = -1;
    // What the world last applied, to spot field writes.
    float m_appliedMass = 1.0f, m_appliedDrag = 0.0f, m_appliedAngularDrag = 0.05f;
    bool m_appliedGravity = true, m_appliedKinematic = false;
    int m_appliedConstraints = FreezeNone;
    glm::vec3 m_syncedVelocity{0.0f}, m_syncedAngular{0.0f};
    // The transform's world pose as the world last left it, to spot teleports.
    glm::vec3 m_syncedPosition{0.0f};
    glm::quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_preStepVelocity{0.0f};
    bool m_fellOut = false;
    bool m_wasActive = true;
};

// ---------------------------------------------------------------------------
// The simulated world of one engine. Install one with engine.addSystem (it
// must outlive the engine's scenes), or let the first collider or body create
// the engine's own through PhysicsWorld::of.
class PhysicsWorld : public System {
public:
    static constexpr float kMaxRayDistance = 100000.0f;
    static constexpr float kDefaultKillHeight = -1000.0f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& of(Engine& engine);
    static PhysicsWorld& of(Scene& scene);

    glm::vec3 gravity() const { return m_gravity; }
    void setGravity(const glm::vec3& gravity);
    float killHeight() const { return m_killHeight; }
    void setKillHeight(float y);

    // The layer collision matrix (all pairs collide at first).
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    // Pairs that pass through each other (and raise no events). A body made
    // of several colliders passes through `b` once all of them are ignored
    // against it.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool collisionIgnored(const Collider& a, const Collider& b) const;

    // ---- queries: they see bodies where the last step left them, and
    // colliders enabled since then. ----
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kMaxRayDistance,
                                      uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider the ray crosses, nearest first (one hit per collider).
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kMaxRayDistance,
                                       uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider a sphere of `radius` meets when it is swept along the
    // ray, nearest first (one hit per collider): `distance` is how far its
    // centre travels before it touches, `point` where it touches. Colliders
    // the sphere already touches at the origin come first, at distance 0,
    // with the normal against the sweep.
    std::vector<RaycastHit> sphereCastAll(const Ray& ray, float radius, float maxDistance = kMaxRayDistance,
                                          uint32_t layerMask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Collide);
    // Colliders touching the sphere, ordered by the distance from `center`
    // to each collider's worldCenter(), ties by serial(). Returns how many
    // were written to `out` (which is cleared first).
    size_t overlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                         uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);

    // Takes in colliders and bodies enabled or changed since the last step
    // (steps and queries do this themselves).
    void flush();
    // flush(), then puts bodies where their transforms say (each step does this first).
    void syncTransforms();
    // One step of `dt` seconds outside the engine's loop (tools, tests of the world itself).
    void simulate(Scene& scene, float dt);

    void debugLines(std::vector<DebugLine>& out);
    // A hash of every body's pose and velocities, in the order bodies joined.
    uint64_t stateHash() const;
    size_t bodyCount() const { return m_bodies.size(); }
    size_t colliderCount() const { return m_colliders.size(); }
    const std::vector<Collider*>& colliders() const { return m_colliders; }
    // Colliders without a body, triggers left out: what navigation walks on.
    std::vector<Collider*> staticColliders() const;
    size_t touchingPairs() const;
    btDiscreteDynamicsWorld& bullet();

    void sceneLoaded(Scene&) override;
    void sceneUnloading(Scene&) override;
    void physicsStep(Scene& scene, const Frame& step) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Vehicle;
    friend class physics_detail::WorldImpl;
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool deliverExits = true);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addVehicle(Vehicle& v);
    void removeVehicle(Vehicle& v);

    std::unique_ptr<physics_detail::WorldImpl> m_impl;
    std::vector<Collider*> m_colliders;
    std::vector<Rigidbody*> m_bodies;
    std::vector<Vehicle*> m_vehicles;
    glm::vec3 m_gravity{0.0f, -9.8f, 0.0f};
    float m_killHeight = kDefaultKillHeight;
    uint32_t m_layerMatrix[32];
    bool m_unloading = false;
};

}  // namespace platform
