/*
 * onEnable pins the hen with its heavy mass and queues EnableHenModel, which shows the model, puts
 * the mass back to 1 and sets startRun. From then on onPhysicsStep pushes it along its level
 * heading, until one of the two scheduled removals takes the object away.
 */
#include "combat/traffic/hen_run.h"

#include "platform/audio/audio.h"
#include "platform/physics/physics.h"

using namespace platform;

void HenRun::onEnable() {
    if (!rb) rb = Ref<Rigidbody>(object().getComponent<Rigidbody>());
    if (rb) rb->mass = kHeavyMass;
    cancelInvoke("EnableHenModel");
    invoke("EnableHenModel", kHeavySeconds);
    scene().destroy(object(), kLifetime);
}

void HenRun::EnableHenModel() {
    if (gfx) gfx->setActive(true);
    if (source) source->setEnabled(true);
    startRun = true;
    if (rb) rb->mass = 1.0f;
}

void HenRun::onPhysicsStep(const Frame&) {
    if (!startRun || !rb) return;
    glm::vec3 ahead = transform().forward();
    ahead.y = 0.0f;
    rb->addForce(ahead * speed);
}

void HenRun::onCollisionEnter(const Collision& c) {
    if (m_hitWall || !c.object) return;
    Object& other = c.rigidbody ? c.rigidbody->object() : *c.object;
    // The tag may sit on the object that owns the rigidbody or on the struck collider's own
    // object, so both are tried.
    if (!other.compareTag("Buildings") && !c.object->compareTag("Buildings")) return;
    m_hitWall = true;
    scene().destroy(object(), 2.0f);
}

MECHDRIVE_CLASS(HenRun) {
    cls.field("rb", &HenRun::rb)
        .field("speed", &HenRun::speed)
        .field("deathParticle", &HenRun::deathParticle)
        .field("gfx", &HenRun::gfx)
        .field("source", &HenRun::source)
        .field("startRun", &HenRun::startRun)
        .op("EnableHenModel", &HenRun::EnableHenModel);
}
