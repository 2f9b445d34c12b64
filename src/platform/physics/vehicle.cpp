/*
 * Drives a Bullet raycast vehicle from the control and tuning fields of a component. Adding wheels
 * only records them: beforeStep builds the Bullet vehicle once the object has a live,
 * non-kinematic Rigidbody and at least one wheel, then sets engine force, brake and steering.
 * Bullet casts the suspension rays through VehicleRaycaster during the step, and afterStep reads
 * speed, ground contact and wheel poses back. A change to the wheels or the chassis body goes
 * through release, which keeps m_wheels and Bullet's wheels matched index for index.
 */
#include "platform/physics/vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics/internal.h"
#include "platform/registry.h"

namespace platform {

using namespace physics_detail;

namespace physics_detail {

// Suspension rays see neither the car itself nor triggers.
class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btDynamicsWorld& world, const btCollisionObject* self) : m_world(world), m_self(self) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* self)
                : ClosestRayResultCallback(a, b), m_self(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == m_self || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* m_self;
        } cb(from, to, m_self);
        rayTest(m_world, from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // Bullet turns this fraction into the suspension length. With rest length 0.3 and radius
        // 0.4 the ray is 0.7 long, so a hit at 0.8 lies 0.56 down and leaves 0.16 of suspension
        // after the radius.
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld& m_world;
    const btCollisionObject* m_self;
};

}  // namespace physics_detail

Vehicle::Vehicle() = default;

Vehicle::~Vehicle() {
    // This class never assigns m_world; its friend PhysicsWorld does, so null means there is no
    // world to leave.
    if (m_world) m_world->removeVehicle(*this);
}

void Vehicle::onEnable() { PhysicsWorld::of(scene()).addVehicle(*this); }

void Vehicle::onDisable() {
    if (m_world) m_world->removeVehicle(*this);
}

// A bad position rejects the wheel, since no default would fit, while a bad radius or rest length
// is replaced in the copy and the wheel is still added.
void Vehicle::addWheel(const WheelSettings& wheel) {
    WheelSettings w = wheel;
    if (!finite(w.position)) {
        Log::error(describe(*this) + ": wheel position is not a number; wheel not added");
        return;
    }
    if (!(std::isfinite(w.radius) && w.radius > 0.0f)) {
        Log::error(describe(*this) + ": wheel radius must be above 0; using 0.4");
        w.radius = 0.4f;
    }
    if (!(std::isfinite(w.suspensionRestLength) && w.suspensionRestLength >= 0.0f)) {
        Log::error(describe(*this) + ": suspension rest length must be 0 or more; using 0.3");
        w.suspensionRestLength = 0.3f;
    }
    m_wheels.push_back(w);
    release();  // rebuilt with the new wheel at the next step
}

void Vehicle::clearWheels() {
    m_wheels.clear();
    release();
}

void Vehicle::addStandardWheels(const glm::vec3& half, float radius, float suspensionRest) {
    for (int i = 0; i < 4; ++i) {
        WheelSettings w;
        const bool front = i < 2;
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        // Order is front left, front right, rear left, rear right. For half (1, 0.5, 2) and radius
        // 0.4, wheel 0 sits at (-0.8, -0.25, 1.6) and wheel 3 at (0.8, -0.25, -1.6).
        w.position = {side * (half.x - 0.5f * radius), -half.y * 0.5f, (front ? 1.0f : -1.0f) * (half.z - radius)};
        w.radius = radius;
        w.suspensionRestLength = suspensionRest;
        w.steered = front;
        w.driven = !front;
        addWheel(w);
    }
}

void Vehicle::release() {
    // The world holds a raw pointer to the action and the vehicle one to the raycaster, so they go
    // in this order. Clearing m_chassis afterwards is what makes beforeStep rebuild.
    if (m_vehicle && m_world) m_world->bullet().removeAction(m_vehicle.get());
    m_vehicle.reset();
    m_raycaster.reset();
    m_chassis = nullptr;
}

// NaN is written back as 0, so it is logged once and not at every step; std::clamp would let it
// through. An out-of-range value is clamped only in the result, and the field keeps it.
float Vehicle::cleanInput(float& value, float lo, float hi, const char* name) {
    if (std::isnan(value)) {
        Log::error(describe(*this) + ": " + name + " is not a number; set to 0");
        value = 0.0f;
    }
    return std::clamp(value, lo, hi);
}

void Vehicle::beforeStep(float) {
    Rigidbody* rb = object().getComponent<Rigidbody>();
    btRigidBody* body = rb ? rb->liveBody() : nullptr;
    if (!body || rb->isKinematic || m_wheels.empty()) {
        release();
        return;
    }
    if (body != m_chassis) {
        release();
        m_chassis = body;
        m_raycaster = std::make_unique<VehicleRaycaster>(m_world->bullet(), body);
        // These defaults only serve construction: stiffness, damping and friction are overwritten
        // from the fields at each step, so tuning changes need no rebuild.
        btRaycastVehicle::btVehicleTuning tuning;
        m_vehicle = std::make_unique<btRaycastVehicle>(tuning, body, m_raycaster.get());
        m_vehicle->setCoordinateSystem(0, 1, 2);
        m_world->bullet().addAction(m_vehicle.get());
        for (const WheelSettings& w : m_wheels) {
            m_vehicle->addWheel(toBt(w.position), btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionRestLength,
                                w.radius, tuning, w.steered);
        }
    }
    // Engine force does not wake a sleeping body, so a parked car would ignore the throttle.
    body->setActivationState(DISABLE_DEACTIVATION);

    const float s = cleanInput(steer, -1.0f, 1.0f, "steer");
    const float t = cleanInput(throttle, -1.0f, 1.0f, "throttle");
    const float b = cleanInput(brake, 0.0f, 1.0f, "brake");
    const float current = m_vehicle->getCurrentSpeedKmHour() / 3.6f;
    int driven = 0;
    for (const auto& w : m_wheels) driven += w.driven ? 1 : 0;
    // At 35 m/s ahead with topSpeed 30, throttle 1 ends up with no force, while throttle -1 keeps
    // its full -4000 and can still slow the car.
    float force = t * motorForce;
    // The motor gives nothing beyond top speed in the direction it pushes.
    if (topSpeed > 0.0f && std::fabs(current) >= topSpeed && (current > 0.0f) == (t > 0.0f)) force = 0.0f;
    const float steerRadians = glm::radians(s * maxSteerAngle);
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        const WheelSettings& w = m_wheels[static_cast<size_t>(i)];
        btWheelInfo& info = m_vehicle->getWheelInfo(i);
        info.m_suspensionStiffness = suspensionStiffness;
        info.m_wheelsDampingRelaxation = suspensionDamping;
        info.m_wheelsDampingCompression = suspensionCompression;
        info.m_frictionSlip = frictionSlip;
        info.m_rollInfluence = rollInfluence;
        // Throttle 0.5 gives 2000 N, or 1000 for each of two driven wheels. The brake below is not
        // divided: each wheel gets the full value.
        m_vehicle->applyEngineForce(w.driven && driven > 0 ? force / static_cast<float>(driven) : 0.0f, i);
        m_vehicle->setBrake(b * brakeForce, i);
        // With +Y up and the axle along -X, a positive angle turns the wheel towards +X (right).
        m_vehicle->setSteeringValue(w.steered ? steerRadians : 0.0f, i);
    }
}

void Vehicle::afterStep() {
    if (!m_vehicle) {
        speed = 0.0f;
        wheelsOnGround = 0;
        return;
    }
    speed = m_vehicle->getCurrentSpeedKmHour() / 3.6f;
    wheelsOnGround = 0;
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        const btWheelInfo& info = m_vehicle->getWheelInfo(i);
        // Contact is read before updateWheelTransform because that call clears the flag.
        if (info.m_raycastInfo.m_isInContact) ++wheelsOnGround;
        if (Object* visual = m_wheels[static_cast<size_t>(i)].visual.get()) {
            // True takes the chassis pose from the motion state, so the visuals follow the
            // interpolated body; wheelPosition passes false and uses the simulated pose.
            m_vehicle->updateWheelTransform(i, true);
            const btTransform& t = m_vehicle->getWheelInfo(i).m_worldTransform;
            visual->transform().setPosition(toGlm(t.getOrigin()));
            visual->transform().setRotation(toGlm(t.getRotation()));
        }
    }
}

glm::vec3 Vehicle::wheelPosition(size_t index) const {
    // With no vehicle built or an index out of range, the answer is the object's own position.
    if (!m_vehicle || index >= static_cast<size_t>(m_vehicle->getNumWheels())) return transform().position();
    m_vehicle->updateWheelTransform(static_cast<int>(index), false);
    return toGlm(m_vehicle->getWheelInfo(static_cast<int>(index)).m_worldTransform.getOrigin());
}

bool Vehicle::wheelOnGround(size_t index) const {
    if (!m_vehicle || index >= static_cast<size_t>(m_vehicle->getNumWheels())) return false;
    return m_vehicle->getWheelInfo(static_cast<int>(index)).m_raycastInfo.m_isInContact;
}

MECHDRIVE_CLASS(Vehicle) {
    cls.field("steer", &Vehicle::steer)
        .field("throttle", &Vehicle::throttle)
        .field("brake", &Vehicle::brake)
        .field("maxSteerAngle", &Vehicle::maxSteerAngle)
        .field("motorForce", &Vehicle::motorForce)
        .field("brakeForce", &Vehicle::brakeForce)
        .field("topSpeed", &Vehicle::topSpeed)
        .field("suspensionStiffness", &Vehicle::suspensionStiffness)
        .field("suspensionDamping", &Vehicle::suspensionDamping)
        .field("suspensionCompression", &Vehicle::suspensionCompression)
        .field("frictionSlip", &Vehicle::frictionSlip)
        .field("rollInfluence", &Vehicle::rollInfluence)
        .field("speed", &Vehicle::speed)
        .field("wheelsOnGround", &Vehicle::wheelsOnGround)
        .op("SetControls", &Vehicle::setControls);
}

}  // namespace platform
