/*
 * Owns the Bullet world and moves state between it and the scene's components. Each body has one
 * Actor holding its solid colliders; a trigger, or a collider with no body above it, gets an Actor
 * of its own. Changes to structure only mark an Actor dirty, and flush rebuilds it later. A step
 * flushes, copies fields and transforms in, simulates, copies results out, and finally
 * gatherContacts compares the touching pairs with the last step's and calls the enter, stay and
 * exit hooks. Since hooks may destroy components, contacts hold Refs that are tested again between
 * calls.
 */
#include <algorithm>
#include <cstring>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics/internal.h"
#include "platform/physics/vehicle.h"
#include "platform/scene.h"

namespace platform {

using namespace physics_detail;

namespace physics_detail {

std::string describe(const Component& c) {
    return c.className() + " on \"" + c.object().name() + "\"";
}

bool Actor::dynamic() const { return rb != nullptr && !rb->isKinematic; }
// A body's object decides the layer for all its solid colliders, even those on child objects in
// another layer.
int Actor::layer() const { return rb ? rb->object().layer() : (loose ? loose->object().layer() : 0); }

namespace {

float combine(float a, MaterialCombine ma, float b, MaterialCombine mb) {
    // When the two materials ask for different rules, the one with the higher enum value wins, so
    // the result does not depend on which comes first. With Average, bounciness 0 and 0.8 give
    // 0.4.
    switch (std::max(ma, mb)) {
        case MaterialCombine::Average: return 0.5f * (a + b);
        case MaterialCombine::Minimum: return std::min(a, b);
        case MaterialCombine::Multiply: return a * b;
        case MaterialCombine::Maximum: return std::max(a, b);
    }
    return 0.5f * (a + b);
}

// Bullet multiplies friction and restitution; designers expect the two
// materials averaged (a bouncy ball must bounce on plain ground), so every
// object asks for this callback.
bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
    const Actor* a0 = actorOf(w0->getCollisionObject());
    const Actor* a1 = actorOf(w1->getCollisionObject());
    // For a compound the index is the child shape's, which tells which collider, and so which
    // material, was touched.
    const Collider* c0 = a0 ? a0->colliderAt(index0) : nullptr;
    const Collider* c1 = a1 ? a1->colliderAt(index1) : nullptr;
    // Returning before the assignments leaves the friction and restitution that Bullet combined
    // itself.
    if (!c0 || !c1) return false;
    const PhysicMaterial m0 = c0->effectiveMaterial(), m1 = c1->effectiveMaterial();
    cp.m_combinedFriction = combine(m0.friction, m0.frictionCombine, m1.friction, m1.frictionCombine);
    cp.m_combinedRestitution = combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    return true;
}

// The engine's drag is "lose drag*dt of the speed each step"; Bullet damps by
// (1 - d)^dt. The same loss per fixed step gives d.
float dampingFor(float drag) {
    if (drag <= 0.0f) return 0.0f;
    const float dt = Time::kFixedStep;
    // The share of speed kept per fixed step. Raising it to 1/dt gives the share kept per second,
    // and d is what is missing from 1. With drag 1 and a step of 0.02 s, keep is about 0.980 and d
    // about 0.63, and (1 - 0.63)^0.02 is about 0.980 again.
    const float keep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

btTransform colliderPose(const Collider& c) {
    const glm::vec3 p = c.transform().transformPoint(c.center);
    const glm::quat q = c.transform().rotation();
    return btTransform(toBt(q), toBt(p));
}

bool finitePose(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return finite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}

template <class F>
void forEachReceiver(Collider& c, F&& f) {
    // Refs are collected before any hook runs, because a hook may destroy a behaviour or add one;
    // those gone by their turn are skipped.
    std::vector<Ref<Behaviour>> receivers;
    for (auto* b : c.object().getComponents<Behaviour>()) receivers.emplace_back(b);
    // The body's behaviours are added only when it sits on another object, or they would be called
    // twice.
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object()) {
        for (auto* b : rb->object().getComponents<Behaviour>()) receivers.emplace_back(b);
    }
    for (auto& r : receivers) {
        if (Behaviour* b = r.get()) f(*b);
    }
}

Collision collisionFor(Collider& self, Collider& other, const ContactRecord& r, bool selfIsA) {
    Collision c;
    c.collider = Ref<Collider>(&other);
    c.rigidbody = Ref<Rigidbody>(other.attachedRigidbody());
    c.object = Ref<Object>(&other.object());
    c.thisCollider = Ref<Collider>(&self);
    c.point = r.point;
    // The normal points towards the receiver. For a ball as A on a floor as B, the ball gets (0,
    // 1, 0) and the floor (0, -1, 0).
    c.normal = selfIsA ? r.normalOnA : -r.normalOnA;
    c.relativeSpeed = r.relativeSpeed;
    return c;
}

void deliverEnter(const ContactRecord& r) {
    Collider* a = r.a.get();
    Collider* b = r.b.get();
    if (!a || !b) return;
    if (r.trigger) {
        forEachReceiver(*a, [&](Behaviour& h) { Hooks::triggerEnter(h, *b); });
        // The first side's hooks may have destroyed either collider, so the Refs are tested and
        // not the raw pointers.
        if (r.a && r.b) forEachReceiver(*b, [&](Behaviour& h) { Hooks::triggerEnter(h, *a); });
    } else {
        const Collision ca = collisionFor(*a, *b, r, true);
        forEachReceiver(*a, [&](Behaviour& h) { Hooks::collisionEnter(h, ca); });
        if (!r.a || !r.b) return;
        const Collision cb = collisionFor(*b, *a, r, false);
        forEachReceiver(*b, [&](Behaviour& h) { Hooks::collisionEnter(h, cb); });
    }
}

// No exit is delivered once either collider is gone, since the hooks take a live one.
void deliverExit(const ContactRecord& r) {
    Collider* a = r.a.get();
    Collider* b = r.b.get();
    if (!a || !b) return;
    if (r.trigger) {
        forEachReceiver(*a, [&](Behaviour& h) { Hooks::triggerExit(h, *b); });
        if (r.a && r.b) forEachReceiver(*b, [&](Behaviour& h) { Hooks::triggerExit(h, *a); });
    } else {
        const Collision ca = collisionFor(*a, *b, r, true);
        forEachReceiver(*a, [&](Behaviour& h) { Hooks::collisionExit(h, ca); });
        if (!r.a || !r.b) return;
        const Collision cb = collisionFor(*b, *a, r, false);
        forEachReceiver(*b, [&](Behaviour& h) { Hooks::collisionExit(h, cb); });
    }
}

}  // namespace

// ---- the Bullet world ------------------------------------------------------

WorldImpl::WorldImpl(PhysicsWorld& o)
    : owner(o), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    // This callback is one global for the whole process. The function finds what it needs through
    // the objects it is given, so several worlds can share it.
    gContactAddedCallback = &contactAdded;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
    world.setGravity(toBt(owner.gravity()));
}

WorldImpl::~WorldImpl() = default;

// Stands in for Bullet's group and mask test. Bullet asks when a pair forms and keeps the answer,
// so a change to the rules must take the actors out of the world and add them again.
bool WorldImpl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Actor* a = actorOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Actor* b = actorOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    return mayTouch(*a, *b);
}

bool WorldImpl::mayTouch(const Actor& a, const Actor& b) const {
    if (&a == &b || a.colliders.empty() || b.colliders.empty()) return false;
    // Only a loose actor can be a trigger, because attach gives each trigger its own.
    const bool aTrigger = a.loose && a.loose->isTrigger;
    const bool bTrigger = b.loose && b.loose->isTrigger;
    if (!a.dynamic() && !b.dynamic()) {
        // Scenery never touches scenery; a kinematic body or a trigger riding
        // on a body still reports entering a trigger.
        if (!(aTrigger || bTrigger) || !(a.moves() || b.moves())) return false;
    }
    // A trigger riding on a body does not report that same body.
    if (a.attached() && a.attached() == b.attached()) return false;
    if (!owner.layersCollide(a.layer(), b.layer())) return false;
    if (!ignored.empty()) {
        // Bullet pairs whole actors, so the pair is refused only when each collider combination is
        // on the ignore list. With two colliders against one, ignoring a single combination still
        // lets the actors meet.
        for (const Collider* ca : a.colliders) {
            for (const Collider* cb : b.colliders) {
                if (!std::binary_search(ignored.begin(), ignored.end(), pairKey(*ca, *cb))) return true;
            }
        }
        return false;
    }
    return true;
}

void WorldImpl::markDirty(Actor& a) {
    // The flag keeps an actor from being queued twice.
    if (a.dirty) return;
    a.dirty = true;
    dirty.push_back(&a);
}

// Must run before a queued actor is destroyed, or flush would follow a dangling pointer.
void WorldImpl::forgetDirty(Actor& a) {
    if (!a.dirty) return;
    a.dirty = false;
    std::erase(dirty, &a);
}

// Also drops the object's pairs and contact manifolds in Bullet; the contacts list here is left
// alone until the next gather or exitAllOf.
void WorldImpl::removeFromWorld(Actor& a) {
    if (!a.inWorld) return;
    world.removeRigidBody(a.body.get());
    a.inWorld = false;
}

void WorldImpl::rebuild(Actor& a) {
    // Bullet sorts an object as static or moving when it is added, and the builders replace
    // shapes, so the body has to be outside the world for both.
    removeFromWorld(a);
    if (a.rb) buildBody(a);
    else buildLoose(a);
    // A body whose first build had a pose that is not finite was not created.
    if (!a.body) return;
    if (!finitePose(a.body->getWorldTransform())) return;  // reported by the builder
    // The filter bits let everything through; mayTouch makes the decision.
    world.addRigidBody(a.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    a.inWorld = true;
    if (a.rb) {
        // Kinematic bodies must not fall asleep, or their moves would go unnoticed. The fallen
        // state is restored so that a rebuild does not bring the body back to life.
        if (a.rb->m_appliedKinematic) a.body->forceActivationState(DISABLE_DEACTIVATION);
        else if (a.rb->m_fellOut) a.body->forceActivationState(DISABLE_SIMULATION);
        else {
            a.body->forceActivationState(ACTIVE_TAG);
            a.body->activate(true);
        }
    } else if (a.follows) {
        a.body->forceActivationState(DISABLE_DEACTIVATION);
    }
    // A sleeping neighbour would not notice that what it rests on has changed shape or moved away.
    wakeTouching(a);
}

void WorldImpl::buildLoose(Actor& a) {
    Collider& c = *a.loose;
    // Shapes are built again only when marked stale, so a rebuild for another reason reuses them.
    if (c.m_shapeStale || !c.m_shape) {
        c.m_shape = c.buildShape();
        c.m_shapeStale = false;
    }
    btCollisionShape* shape = c.m_shape.get();
    if (!a.body) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        a.body = std::make_unique<btRigidBody>(info);
        // Lets callbacks get from the Bullet object back to its Actor.
        a.body->setUserPointer(&a);
    } else {
        a.body->setCollisionShape(shape);
    }
    a.body->setMassProps(0.0f, btVector3(0, 0, 0));
    // Read after setMassProps, which itself changes the static flag; the role bits are cleared so
    // that one left from an earlier build does not linger.
    int flags = a.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                 btCollisionObject::CF_STATIC_OBJECT |
                                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Bullet still finds contacts for such an object, which is what trigger events are made from,
    // but does not push anything apart.
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A loose collider under a body moves with it, so it may not be marked static.
    flags |= a.follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    a.body->setCollisionFlags(flags);
    const PhysicMaterial m = c.effectiveMaterial();
    a.body->setFriction(m.friction);
    a.body->setRestitution(m.bounciness);
    placeLoose(a);
}

void WorldImpl::placeLoose(Actor& a) {
    const btTransform pose = colliderPose(*a.loose);
    if (!finitePose(pose)) {
        Log::error(describe(*a.loose) + ": position or rotation is not a number; left out of the simulation");
        removeFromWorld(a);
        // The bad pose is stored on purpose: rebuild tests the body's pose after the builder
        // returns and then does not add it.
        a.body->setWorldTransform(pose);
        return;
    }
    a.body->setWorldTransform(pose);
    // Setting both poses alike means Bullet derives no velocity from the jump.
    a.body->setInterpolationWorldTransform(pose);
    // Outside the world there is no broadphase entry to update.
    if (a.inWorld) world.updateSingleAabb(a.body.get());
}

void WorldImpl::buildBody(Actor& a) {
    Rigidbody& rb = *a.rb;
    // The result can be dropped because configureBody below applies the settings in any case.
    rb.applySettings();
    const Transform& t = rb.transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (!finite(p) || !finite(q)) {
        Log::error(describe(rb) + ": position or rotation is not a number; left out of the simulation");
        // Leaves the bad pose on an existing body so that the check in rebuild keeps it out.
        if (a.body) a.body->setWorldTransform(btTransform(toBt(q), toBt(p)));
        return;
    }

    for (Collider* c : a.colliders) {
        if (c->m_shapeStale || !c->m_shape) {
            c->m_shape = c->buildShape();
            c->m_shapeStale = false;
        }
    }
    btCollisionShape* shape = nullptr;
    a.compound.reset();
    // Bullet needs some shape even on a body without colliders.
    if (a.colliders.empty()) {
        if (!a.empty) a.empty = std::make_unique<btEmptyShape>();
        shape = a.empty.get();
    } else if (a.colliders.size() == 1 && &a.colliders.front()->object() == &rb.object() &&
               a.colliders.front()->center == glm::vec3(0.0f)) {
        // The common case keeps Bullet's direct shape: no compound to walk.
        shape = a.colliders.front()->m_shape.get();
    } else {
        // The first argument asks for a bounding volume tree over the children, used only above 8
        // of them. Children are added in the order of a.colliders, so a child index in a contact
        // leads back to its collider.
        a.compound = std::make_unique<btCompoundShape>(a.colliders.size() > 8, static_cast<int>(a.colliders.size()));
        // For a unit quaternion the conjugate is the inverse. It turns world offsets into the
        // body's frame: with the body at the origin turned 90 degrees about Y, a collider at (0,
        // 0, -1) ends up at (1, 0, 0).
        const glm::quat inv = glm::conjugate(q);
        for (Collider* c : a.colliders) {
            const glm::vec3 cp = c->transform().transformPoint(c->center);
            const glm::quat cq = c->transform().rotation();
            a.compound->addChildShape(btTransform(toBt(inv * cq), toBt(inv * (cp - p))), c->m_shape.get());
        }
        shape = a.compound.get();
    }

    if (!a.body) {
        // Mass 1 and unit inertia are placeholders that make the body dynamic; configureBody sets
        // the real ones.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, btVector3(1, 1, 1));
        a.body = std::make_unique<btRigidBody>(info);
        a.body->setUserPointer(&a);
    } else {
        a.body->setCollisionShape(shape);
    }
    a.body->setSleepingThresholds(0.2f, 0.2f);
    if (!a.colliders.empty()) {
        // A Bullet body has one material, so the first collider's stands in; contactAdded works
        // out the values per contact from the colliders that really touch.
        const PhysicMaterial m = a.colliders.front()->effectiveMaterial();
        a.body->setFriction(m.friction);
        a.body->setRestitution(m.bounciness);
    }
    // Comes after the shape is set, because the inertia is calculated from it.
    configureBody(rb);
    const btTransform pose(toBt(q), toBt(p));
    a.body->setWorldTransform(pose);
    a.body->setInterpolationWorldTransform(pose);
    // Recording the pose as synced keeps syncBodyIn from taking it for a teleport.
    rb.m_syncedPosition = p;
    rb.m_syncedRotation = q;
    if (!rb.m_appliedKinematic) {
        // Takes velocities from the fields, so a speed set before enabling, or held before a
        // rebuild, is not lost.
        a.body->setLinearVelocity(toBt(rb.velocity));
        a.body->setAngularVelocity(toBt(rb.angularVelocity));
        a.body->setInterpolationLinearVelocity(toBt(rb.velocity));
        a.body->setInterpolationAngularVelocity(toBt(rb.angularVelocity));
    }
    rb.m_syncedVelocity = rb.velocity;
    rb.m_syncedAngular = rb.angularVelocity;
}

// Applies accepted settings to an existing body without taking it out of the world. buildBody,
// syncBodyIn and setGravity all come through here.
void WorldImpl::configureBody(Rigidbody& rb) {
    btRigidBody* b = rb.m_actor->body.get();
    if (!b) return;
    // Worked out before setMassProps and written back after it, so that call's own change to the
    // static flag does not survive.
    int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb.m_appliedKinematic) {
        b->setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps(0) marks the object static; a kinematic body must not
        // be, or Bullet never works out its velocity and it pushes nothing.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        b->getCollisionShape()->calculateLocalInertia(rb.m_appliedMass, inertia);
        if (!(inertia.x() > 0.0f && inertia.y() > 0.0f && inertia.z() > 0.0f)) {
            // A body made of triggers only has no shape to spin; give it a small sphere's.
            const float i = 0.1f * rb.m_appliedMass;
            inertia = btVector3(i, i, i);
        }
        b->setMassProps(rb.m_appliedMass, inertia);
    }
    b->setCollisionFlags(flags);
    // setMassProps stores only the local inertia; this refreshes the world tensor that torques are
    // multiplied by.
    b->updateInertiaTensor();
    b->setDamping(dampingFor(rb.m_appliedDrag), dampingFor(rb.m_appliedAngularDrag));
    const int k = rb.m_appliedConstraints;
    // A factor of 0 cancels Bullet's changes along that axis and 1 lets them through.
    b->setLinearFactor(btVector3(k & FreezePositionX ? 0.0f : 1.0f, k & FreezePositionY ? 0.0f : 1.0f,
                                 k & FreezePositionZ ? 0.0f : 1.0f));
    b->setAngularFactor(btVector3(k & FreezeRotationX ? 0.0f : 1.0f, k & FreezeRotationY ? 0.0f : 1.0f,
                                  k & FreezeRotationZ ? 0.0f : 1.0f));
    if (rb.m_appliedGravity && !rb.m_appliedKinematic) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet stores gravity as a force, acceleration times mass, so this must follow
        // setMassProps.
        b->setGravity(toBt(owner.gravity()));
    } else {
        // Without the flag, a later setGravity on the whole world would switch gravity on again
        // for this body.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
}

void WorldImpl::wakeTouching(const Actor& a) {
    // Uses the pairs of the last gather, which still show who was touching before the change.
    for (const auto& r : contacts) {
        const Collider* ca = r.a.get();
        const Collider* cb = r.b.get();
        if (!ca || !cb) continue;
        const Collider* other = ca->m_actor == &a ? cb : (cb->m_actor == &a ? ca : nullptr);
        if (!other) continue;
        if (Rigidbody* o = other->attachedRigidbody(); o && o->m_actor && o->m_actor->inWorld) {
            // activate does not override DISABLE_SIMULATION, so a neighbour that fell below the
            // kill height stays stopped.
            o->m_actor->body->activate(true);
        }
    }
}

// Searches from the collider's own object upwards, so the nearest body wins. A disabled body has
// no m_world and is passed over.
Rigidbody* WorldImpl::bodyFor(const Collider& c) const {
    for (const Object* o = &c.object(); o; o = o->parent()) {
        for (Rigidbody* rb : o->getComponents<Rigidbody>()) {
            if (rb->m_world == &owner) return rb;
        }
    }
    return nullptr;
}

// A solid collider joins the body's shape. A trigger cannot, because the no-response flag applies
// to a whole Bullet object and would make the solid parts passable too.
void WorldImpl::attach(Collider& c) {
    Rigidbody* rb = bodyFor(c);
    if (rb && !c.isTrigger) {
        Actor& a = *rb->m_actor;
        a.colliders.push_back(&c);
        c.m_actor = &a;
        // The body stays out of the world until flush rebuilds it with the new shape.
        removeFromWorld(a);
        markDirty(a);
        return;
    }
    c.m_ownActor = std::make_unique<Actor>();
    Actor& a = *c.m_ownActor;
    a.loose = &c;
    a.follows = rb;
    a.colliders.push_back(&c);
    c.m_actor = &a;
    if (rb) followers.push_back(&a);
    markDirty(a);
}

void WorldImpl::detach(Collider& c) {
    Actor* a = c.m_actor;
    if (!a) return;
    c.m_actor = nullptr;
    // The actor dies with its collider, so it must leave the world, the dirty list and the
    // followers before it is freed.
    if (a->loose == &c) {
        removeFromWorld(*a);
        forgetDirty(*a);
        if (a->follows) std::erase(followers, a);
        c.m_ownActor.reset();
        return;
    }
    std::erase(a->colliders, &c);
    // The compound may still hold the removed collider's shape, so the body may not be simulated
    // before it is rebuilt.
    removeFromWorld(*a);
    markDirty(*a);
}

// ---- per-step transfer between transforms and bodies -------------------------

void WorldImpl::syncBodyIn(Rigidbody& rb) {
    Actor& a = *rb.m_actor;
    // A rebuild also takes over the current pose and velocities and records them as synced, so the
    // comparisons below then find nothing to do.
    switch (rb.applySettings()) {
        case Rigidbody::Change::Rebuild: rebuild(a); break;
        case Rigidbody::Change::Configure: configureBody(rb); break;
        case Rigidbody::Change::None: break;
    }
    if (!a.inWorld) return;
    btRigidBody* b = a.body.get();
    Transform& t = rb.transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    // syncBodyOut records what it wrote, so a difference here means that other code moved the
    // transform.
    if (p != rb.m_syncedPosition || q != rb.m_syncedRotation) {
        if (!finite(p) || !finite(q)) {
            Log::error(describe(rb) + ": position or rotation set to a value that is not a number; put back");
            const btTransform& w = b->getWorldTransform();
            t.setPosition(toGlm(w.getOrigin()));
            t.setRotation(toGlm(w.getRotation()));
        } else {
            const btTransform pose(toBt(q), toBt(p));
            // For a kinematic body the interpolation pose stays behind, and Bullet gets its
            // velocity from the distance between the two.
            b->setWorldTransform(pose);
            if (!rb.m_appliedKinematic) {
                // A teleport, not a move: nothing is swept along the way.
                b->setInterpolationWorldTransform(pose);
                // Moving a fallen body is how it comes back. The state must be forced, since
                // activate alone cannot leave DISABLE_SIMULATION.
                if (rb.m_fellOut) {
                    rb.m_fellOut = false;
                    b->forceActivationState(ACTIVE_TAG);
                }
                b->activate(true);
            }
        }
        // Read back from the transform, because after a refused pose it holds the restored values
        // and not p and q.
        rb.m_syncedPosition = t.position();
        rb.m_syncedRotation = t.rotation();
    }
    if (!rb.m_appliedKinematic) {
        if (rb.velocity != rb.m_syncedVelocity) {
            if (!finite(rb.velocity)) {
                Log::error(describe(rb) + ": velocity set to a value that is not a number; put back");
                rb.velocity = rb.m_syncedVelocity;
            } else {
                b->setLinearVelocity(toBt(rb.velocity));
                // A sleeping body would keep its new velocity without moving.
                b->activate(true);
                rb.m_syncedVelocity = rb.velocity;
            }
        }
        if (rb.angularVelocity != rb.m_syncedAngular) {
            if (!finite(rb.angularVelocity)) {
                Log::error(describe(rb) + ": angular velocity set to a value that is not a number; put back");
                rb.angularVelocity = rb.m_syncedAngular;
            } else {
                b->setAngularVelocity(toBt(rb.angularVelocity));
                b->activate(true);
                rb.m_syncedAngular = rb.angularVelocity;
            }
        }
    }
    // Kept for relativeSpeed in contacts: after the step the solver has already removed or
    // reversed the speed of impact.
    rb.m_preStepVelocity = toGlm(b->getLinearVelocity());
}

void WorldImpl::syncBodyOut(Rigidbody& rb) {
    Actor& a = *rb.m_actor;
    if (!a.inWorld) return;
    btRigidBody* b = a.body.get();
    // The transform leads for a kinematic body, so just the velocities Bullet derived are copied
    // out.
    if (rb.m_appliedKinematic) {
        rb.velocity = rb.m_syncedVelocity = toGlm(b->getLinearVelocity());
        rb.angularVelocity = rb.m_syncedAngular = toGlm(b->getAngularVelocity());
        return;
    }
    const bool active = b->isActive();
    // A resting body is skipped to save work, but the step in which it falls asleep still goes
    // through, so its final pose and velocity reach the component.
    if (!active && !rb.m_wasActive) return;
    rb.m_wasActive = active;
    const btTransform& w = b->getWorldTransform();
    if (!finitePose(w) || !finite(b->getLinearVelocity()) || !finite(b->getAngularVelocity())) {
        // Never let a broken body hand its NaN to the transform or to others.
        Log::error(describe(rb) + ": the simulation produced a value that is not a number; put back and stopped");
        // The synced pose is the last one known to be finite.
        const btTransform back(toBt(rb.m_syncedRotation), toBt(rb.m_syncedPosition));
        b->setWorldTransform(back);
        b->setInterpolationWorldTransform(back);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        rb.velocity = rb.m_syncedVelocity = glm::vec3(0.0f);
        rb.angularVelocity = rb.m_syncedAngular = glm::vec3(0.0f);
        return;
    }
    Transform& t = rb.transform();
    t.setPosition(toGlm(w.getOrigin()));
    t.setRotation(toGlm(w.getRotation()));
    // Reading back matters because a parent transform can round the value; comparing with Bullet's
    // own would look like an outside move at the next sync.
    rb.m_syncedPosition = t.position();
    rb.m_syncedRotation = t.rotation();
    rb.velocity = rb.m_syncedVelocity = toGlm(b->getLinearVelocity());
    rb.angularVelocity = rb.m_syncedAngular = toGlm(b->getAngularVelocity());
    // Tested after the transform is written, so the object stays where it was seen to fall.
    // m_fellOut limits the warning to one per fall, and a kill height of minus infinity is never
    // reached.
    if (!rb.m_fellOut && w.getOrigin().y() < owner.killHeight()) {
        Log::warning(describe(rb) + " fell below the kill height (" + std::to_string(owner.killHeight()) +
                     ") and is no longer simulated");
        rb.m_fellOut = true;
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->forceActivationState(DISABLE_SIMULATION);
        rb.velocity = rb.m_syncedVelocity = glm::vec3(0.0f);
        rb.angularVelocity = rb.m_syncedAngular = glm::vec3(0.0f);
    }
}

// ---- contacts ----------------------------------------------------------------

glm::vec3 WorldImpl::velocityOf(const Actor& a) {
    const Rigidbody* rb = a.attached();
    if (!rb) return glm::vec3(0.0f);
    if (rb->isKinematic && rb->m_actor && rb->m_actor->body) return toGlm(rb->m_actor->body->getLinearVelocity());
    return rb->m_preStepVelocity;
}

void WorldImpl::gatherContacts() {
    scratch.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const Actor* A = actorOf(m->getBody0());
        const Actor* B = actorOf(m->getBody1());
        if (!A || !B) continue;
        // With one collider on each side all points describe the same pair, so the first is
        // enough. With a compound, points of one manifold can belong to different colliders.
        const bool multi = A->colliders.size() > 1 || B->colliders.size() > 1;
        for (int k = 0; k < (multi ? points : 1); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* ca = A->colliderAt(pt.m_index0);
            Collider* cb = B->colliderAt(pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            ContactRecord r;
            r.key = pairKey(*ca, *cb);
            const glm::vec3 normalTowardsA = toGlm(pt.m_normalWorldOnB);
            // Ordering by serial makes a pair look the same in each step, whichever way round
            // Bullet lists it. If A's collider has serial 9 and B's has 4, r.a is B's and the
            // normal is turned to point towards it.
            const bool swap = ca->serial() > cb->serial();
            r.a = Ref<Collider>(swap ? cb : ca);
            r.b = Ref<Collider>(swap ? ca : cb);
            r.normalOnA = swap ? -normalTowardsA : normalTowardsA;
            r.trigger = ca->isTrigger || cb->isTrigger;
            r.point = 0.5f * (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB()));
            r.relativeSpeed = glm::length(velocityOf(*A) - velocityOf(*B));
            scratch.push_back(std::move(r));
        }
    }
    // Leaves one record per pair, sorted by key as the merge and the lookups need. Being stable,
    // it keeps the first point found, so equal runs report the same point.
    std::stable_sort(scratch.begin(), scratch.end(),
                     [](const ContactRecord& x, const ContactRecord& y) { return x.key < y.key; });
    scratch.erase(std::unique(scratch.begin(), scratch.end(),
                              [](const ContactRecord& x, const ContactRecord& y) { return x.key == y.key; }),
                  scratch.end());

    // Merge against the pairs of the last step.
    std::vector<ContactRecord> exits;
    std::vector<uint64_t> enters;
    std::vector<uint64_t> stays;
    size_t i = 0, j = 0;
    // Walks both sorted lists at once. With keys 1 and 3 before and 1 and 4 now, 1 is carried
    // over, 3 goes to exits and 4 to enters.
    while (i < contacts.size() || j < scratch.size()) {
        if (j == scratch.size() || (i < contacts.size() && contacts[i].key < scratch[j].key)) {
            // An exit is owed only to a pair whose enter was delivered.
            if (contacts[i].announced) exits.push_back(contacts[i]);
            ++i;
        } else if (i == contacts.size() || scratch[j].key < contacts[i].key) {
            enters.push_back(scratch[j].key);
            ++j;
        } else {
            scratch[j].announced = contacts[i].announced;
            // A pair still waiting for its enter is queued for it again. Solid contacts that
            // persist get no hook.
            if (scratch[j].announced && scratch[j].trigger) stays.push_back(scratch[j].key);
            else if (!scratch[j].announced) enters.push_back(scratch[j].key);
            ++i;
            ++j;
        }
    }
    // Swapped before any hook runs, so hooks and exitAllOf work on the new list.
    contacts.swap(scratch);
    if (owner.m_unloading) {
        for (auto& r : contacts) r.announced = true;
        return;
    }

    // Pairs are looked up by key each time, because a hook that removes a collider shifts the list
    // and would leave indexes and pointers wrong.
    auto find = [this](uint64_t key) -> ContactRecord* {
        auto it = std::lower_bound(contacts.begin(), contacts.end(), key,
                                   [](const ContactRecord& r, uint64_t k) { return r.key < k; });
        return (it != contacts.end() && it->key == key) ? &*it : nullptr;
    };
    for (const auto& r : exits) deliverExit(r);
    for (uint64_t key : enters) {
        ContactRecord* r = find(key);
        if (!r || r->announced) continue;
        // Set before the hooks run, so that if one of them removes a collider, exitAllOf knows an
        // exit is due.
        r->announced = true;
        const ContactRecord copy = *r;  // hooks may change the list under us
        deliverEnter(copy);
    }
    for (uint64_t key : stays) {
        ContactRecord* r = find(key);
        if (!r) continue;
        const ContactRecord copy = *r;
        Collider* a = copy.a.get();
        Collider* b = copy.b.get();
        if (!a || !b) continue;
        forEachReceiver(*a, [&](Behaviour& h) { Hooks::triggerStay(h, *b); });
        if (copy.a && copy.b) forEachReceiver(*b, [&](Behaviour& h) { Hooks::triggerStay(h, *a); });
    }
}

void WorldImpl::exitAllOf(Collider& c, bool deliver) {
    std::vector<ContactRecord> gone;
    // Records are erased before any exit is delivered, so a hook that ends up here again finds
    // them gone and no exit is sent twice.
    std::erase_if(contacts, [&](const ContactRecord& r) {
        if (r.a.get() != &c && r.b.get() != &c) return false;
        if (r.announced) gone.push_back(r);
        return true;
    });
    if (!deliver || owner.m_unloading) return;
    for (const auto& r : gone) deliverExit(r);
}

}  // namespace physics_detail

// ---- PhysicsWorld ----------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    // Each layer meets each other until setLayerCollision clears a bit.
    std::fill(std::begin(m_layerMatrix), std::end(m_layerMatrix), kAllLayers);
    m_impl = std::make_unique<WorldImpl>(*this);
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered lets go of Bullet before the world goes.
    for (Vehicle* v : m_vehicles) v->release();
    // Only after release, which needs m_world to take the action out of Bullet.
    for (Vehicle* v : m_vehicles) v->m_world = nullptr;
    for (Rigidbody* rb : m_bodies) m_impl->removeFromWorld(*rb->m_actor);
    for (Collider* c : m_colliders) {
        if (c->m_ownActor) m_impl->removeFromWorld(*c->m_ownActor);
    }
    // Runs once all bodies are out of the world, since shapes must outlive their use there.
    // Clearing m_world stops the components' own destructors from calling back into a dead world.
    for (Collider* c : m_colliders) {
        c->m_actor = nullptr;
        c->m_ownActor.reset();
        c->m_shape.reset();
        c->m_world = nullptr;
        c->m_worldIndex = -1;
    }
    for (Rigidbody* rb : m_bodies) {
        rb->m_actor.reset();
        rb->m_world = nullptr;
        rb->m_worldIndex = -1;
    }
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) { return engine.ensureSystem<PhysicsWorld>(); }
PhysicsWorld& PhysicsWorld::of(Scene& scene) { return of(scene.engine()); }

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return m_impl->world; }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    if (!finite(g)) {
        Log::error("gravity must be a finite vector; kept the old one");
        return;
    }
    m_gravity = g;
    m_impl->world.setGravity(toBt(g));
    // Bullet only updates awake bodies; sleeping ones must feel it too.
    for (Rigidbody* rb : m_bodies) {
        // A body not built yet takes its gravity from buildBody later.
        if (!rb->m_actor->body) continue;
        m_impl->configureBody(*rb);
        if (rb->m_actor->inWorld && !rb->m_appliedKinematic && !rb->m_fellOut) rb->m_actor->body->activate(true);
    }
}

void PhysicsWorld::setKillHeight(float y) {
    // Infinity is allowed; minus infinity turns the limit off.
    if (std::isnan(y)) {
        Log::error("kill height must be a number; kept " + std::to_string(m_killHeight));
        return;
    }
    m_killHeight = y;
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::error("layer collision: layers are 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    // The matrix is symmetric, so comparing one row is enough: for layers 3 and 5, bit 5 of row 3
    // and bit 3 of row 5 change together.
    const uint32_t before = m_layerMatrix[a];
    if (collide) {
        m_layerMatrix[a] |= 1u << b;
        m_layerMatrix[b] |= 1u << a;
    } else {
        m_layerMatrix[a] &= ~(1u << b);
        m_layerMatrix[b] &= ~(1u << a);
    }
    if (before == m_layerMatrix[a]) return;
    // Pairs are decided when they form; let every one form again.
    for (Rigidbody* rb : m_bodies) {
        // Taking the actor out drops its pairs; flush adds it again and mayTouch is asked anew.
        m_impl->removeFromWorld(*rb->m_actor);
        m_impl->markDirty(*rb->m_actor);
    }
    for (Collider* c : m_colliders) {
        if (c->m_ownActor) {
            m_impl->removeFromWorld(*c->m_ownActor);
            m_impl->markDirty(*c->m_ownActor);
        }
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // A layer outside 0..31 is treated as layer 0, which also keeps the shift in range.
    if (a < 0 || a > 31) a = 0;
    if (b < 0 || b > 31) b = 0;
    return (m_layerMatrix[a] >> b) & 1u;
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    const uint64_t key = pairKey(a, b);
    auto& list = m_impl->ignored;
    // The list is kept sorted on insertion because mayTouch and collisionIgnored use binary
    // search.
    auto it = std::lower_bound(list.begin(), list.end(), key);
    const bool present = it != list.end() && *it == key;
    if (ignore == present) return;
    if (ignore) list.insert(it, key);
    else list.erase(it);
    for (Collider* c : {&a, &b}) {
        // A collider that is not in the world yet needs nothing, as the list is consulted when its
        // pairs form.
        if (c->m_actor) {
            m_impl->removeFromWorld(*c->m_actor);
            m_impl->markDirty(*c->m_actor);
        }
    }
}

bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
    return std::binary_search(m_impl->ignored.begin(), m_impl->ignored.end(), pairKey(a, b));
}

void PhysicsWorld::addCollider(Collider& c) {
    c.m_world = this;
    c.m_worldIndex = static_cast<int>(m_colliders.size());
    m_colliders.push_back(&c);
    c.m_shapeStale = true;
    m_impl->attach(c);
}

void PhysicsWorld::removeCollider(Collider& c, bool deliverExits) {
    // Exits go first, while the collider still belongs to its body, so hooks reach the body's
    // behaviours. The shape is freed last, once nothing in Bullet uses it.
    m_impl->exitAllOf(c, deliverExits);
    m_impl->detach(c);
    c.m_shape.reset();
    if (c.m_worldIndex >= 0) {
        const size_t i = static_cast<size_t>(c.m_worldIndex);
        // The last entry fills the gap, so removal costs the same at any size. Taking index 1 out
        // of 4 moves entry 3 to index 1, and its stored index has to follow.
        m_colliders[i] = m_colliders.back();
        m_colliders[i]->m_worldIndex = c.m_worldIndex;
        m_colliders.pop_back();
    }
    c.m_worldIndex = -1;
    c.m_world = nullptr;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    rb.m_world = this;
    rb.m_worldIndex = static_cast<int>(m_bodies.size());
    m_bodies.push_back(&rb);
    // m_world and the actor must be in place before the colliders move, since bodyFor looks for
    // the one and attach uses the other.
    rb.m_actor = std::make_unique<Actor>();
    rb.m_actor->rb = &rb;
    rb.m_wasActive = true;
    // Colliders already in the world below this body now belong to it.
    std::vector<Collider*> move;
    rb.object().visit(
        [&](Object& o) {
            for (Collider* c : o.getComponents<Collider>()) {
                // A collider under a nearer body of its own stays with that one. They are
                // collected first and moved after the walk.
                if (c->m_world == this && m_impl->bodyFor(*c) == &rb) move.push_back(c);
            }
        },
        false);
    for (Collider* c : move) {
        m_impl->detach(*c);
        m_impl->attach(*c);
    }
    // Also covers a body without colliders, which no attach would have marked.
    m_impl->markDirty(*rb.m_actor);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    Actor& a = *rb.m_actor;
    // The vehicle keeps a raw pointer to this Bullet body, so it must let go before the body is
    // freed.
    for (Vehicle* v : m_vehicles) {
        if (v->chassisIs(a.body.get())) v->release();
    }
    m_impl->removeFromWorld(a);
    m_impl->forgetDirty(a);
    // Copied because the actor that owns the list is destroyed before the colliders find a new
    // home.
    std::vector<Collider*> own = a.colliders;
    std::vector<Collider*> riders;
    // Triggers that follow this body; gathered first because detach changes the followers list.
    for (Actor* f : m_impl->followers) {
        if (f->follows == &rb) riders.push_back(f->loose);
    }
    for (Collider* c : own) c->m_actor = nullptr;
    a.colliders.clear();
    rb.m_actor.reset();
    if (rb.m_worldIndex >= 0) {
        const size_t i = static_cast<size_t>(rb.m_worldIndex);
        m_bodies[i] = m_bodies.back();
        m_bodies[i]->m_worldIndex = rb.m_worldIndex;
        m_bodies.pop_back();
    }
    rb.m_worldIndex = -1;
    // Cleared before the attach calls below, or bodyFor would choose this body again.
    rb.m_world = nullptr;
    // What the body carried stays in the world: as scenery, or on a body further up.
    for (Collider* c : own) m_impl->attach(*c);
    for (Collider* c : riders) {
        m_impl->detach(*c);
        m_impl->attach(*c);
    }
}

void PhysicsWorld::addVehicle(Vehicle& v) {
    v.m_world = this;
    m_vehicles.push_back(&v);
}

void PhysicsWorld::removeVehicle(Vehicle& v) {
    // Needs v.m_world, which is cleared afterwards.
    v.release();
    std::erase(m_vehicles, &v);
    v.m_world = nullptr;
}

void PhysicsWorld::flush() {
    if (m_impl->dirty.empty()) return;
    // A collider made a trigger (or not) after it was enabled moves to where it belongs.
    std::vector<Collider*> misplaced;
    for (Actor* a : m_impl->dirty) {
        for (Collider* c : a->colliders) {
            const bool loose = a->loose == c;
            // A collider should be loose exactly when it is a trigger or has no body. A solid one
            // on a body that becomes a trigger gives false against true and is moved. Moves wait
            // until the loop ends because they change the dirty list.
            if (loose != (c->isTrigger || !m_impl->bodyFor(*c))) misplaced.push_back(c);
        }
    }
    for (Collider* c : misplaced) {
        m_impl->detach(*c);
        m_impl->attach(*c);
    }
    std::vector<Actor*> list;
    // The list is taken over whole, so an actor marked during the rebuilds is queued for the next
    // flush and not added to the list being walked.
    list.swap(m_impl->dirty);
    for (Actor* a : list) {
        a->dirty = false;
        m_impl->rebuild(*a);
    }
}

// Brings Bullet up to date with the scene without advancing time; bounds are refreshed last so
// that queries find objects where they now are.
void PhysicsWorld::syncTransforms() {
    flush();
    for (Rigidbody* rb : m_bodies) m_impl->syncBodyIn(*rb);
    for (Actor* f : m_impl->followers) m_impl->placeLoose(*f);
    m_impl->world.updateAabbs();
}

void PhysicsWorld::sceneLoaded(Scene&) { m_unloading = false; }
// Makes exitAllOf drop its pairs silently while the scene is being taken down.
void PhysicsWorld::sceneUnloading(Scene&) { m_unloading = true; }

void PhysicsWorld::physicsStep(Scene&, const Frame& step) {
    m_unloading = false;
    flush();
    for (Rigidbody* rb : m_bodies) m_impl->syncBodyIn(*rb);
    flush();
    // After the bodies are synced and before the simulation, which is when Bullet reads the wheel
    // inputs.
    for (Vehicle* v : m_vehicles) v->beforeStep(step.dt);
    // Zero substeps makes Bullet advance by exactly step.dt in one go, with no time saved up and
    // no interpolation.
    m_impl->world.stepSimulation(step.dt, 0);
    for (Rigidbody* rb : m_bodies) m_impl->syncBodyOut(*rb);
    // Followers take their pose from transforms that syncBodyOut has just moved, so this cannot
    // come earlier.
    for (Actor* f : m_impl->followers) m_impl->placeLoose(*f);
    for (Vehicle* v : m_vehicles) v->afterStep();
    // Last, so hooks see transforms, velocities and vehicle readings of the finished step.
    m_impl->gatherContacts();
}

void PhysicsWorld::simulate(Scene& scene, float dt) {
    Frame f;
    f.dt = dt;
    physicsStep(scene, f);
}

size_t PhysicsWorld::touchingPairs() const { return m_impl->contacts.size(); }

std::vector<Collider*> PhysicsWorld::staticColliders() const {
    std::vector<Collider*> out;
    for (Collider* c : m_colliders) {
        // Leaves solid colliders with no body above them: triggers and colliders carried by a body
        // are passed over.
        if (c->m_actor && c->m_actor->loose == c && !c->m_actor->follows && !c->isTrigger) out.push_back(c);
    }
    return out;
}

void PhysicsWorld::debugLines(std::vector<DebugLine>& out) {
    flush();
    for (const Collider* c : m_colliders) c->appendOutline(out);
}

// Two runs give the same value only if the bodies' poses and velocities match bit for bit and the
// bodies are listed in the same order; removeBody can change that order.
uint64_t PhysicsWorld::stateHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const btVector3& v) {
        // Three floats are copied out because btVector3 carries a fourth, unused component whose
        // content should not count.
        const float f[3] = {v.x(), v.y(), v.z()};
        unsigned char bytes[sizeof f];
        std::memcpy(bytes, f, sizeof f);
        for (unsigned char b : bytes) {
            // Multiplying after each byte makes the result depend on the order of the bytes and
            // not just on their values.
            h ^= b;
            h *= 1099511628211ull;
        }
    };
    for (const Rigidbody* rb : m_bodies) {
        const btRigidBody* b = rb->m_actor ? rb->m_actor->body.get() : nullptr;
        if (!b) continue;
        const btTransform& t = b->getWorldTransform();
        const btQuaternion q = t.getRotation();
        mix(t.getOrigin());
        mix(btVector3(q.x(), q.y(), q.z()));
        mix(btVector3(q.w(), 0, 0));
        mix(b->getLinearVelocity());
        mix(b->getAngularVelocity());
    }
    return h;
}

}  // namespace platform
