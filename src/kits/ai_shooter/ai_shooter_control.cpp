/*
 * Runs a character's search, movement, turning and shooting once a frame. The target is refreshed
 * when due, approached through the agent or by direct steps, and fired at once it is in range, the
 * shot timer has run out and both gates agree. Separate countdowns pace searches, path requests
 * and shots. Death, a disabled agent or switched-off detection ends the frame before any of them
 * moves.
 */
#include "kits/ai_shooter/ai_shooter_control.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "kits/ai_shooter/ai_shooter_health.h"
#include "platform/audio/audio.h"
#include "platform/nav/navmesh.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/scene.h"

using namespace platform;

namespace kits {

// The function-local static is one gate shared by all shooters. The returned reference lets the
// caller assign it.
std::function<bool()>& AIShooter::fireAllowed() {
    static std::function<bool()> gate;
    return gate;
}

void AIShooter::detectionOff() {
    detection = false;
    target.reset();
    // The frame update returns early while detection is off, so the agent must be stopped here or
    // it would keep its last walking state.
    if (auto* agent = object().getComponent<NavMeshAgent>()) agent->isStopped = true;
}

void AIShooter::acquire() {
    const glm::vec3 here = transform().position();
    Object* best = nullptr;
    // Squared distances avoid a square root, and starting from the squared sight range makes it
    // the cutoff: with 80, an object exactly 80 away gives 6400 and still counts.
    float bestDistance = sightRange * sightRange;
    for (Object* o : scene().findAllWithTag(targetTag)) {
        const glm::vec3 d = o->transform().position() - here;
        const float d2 = glm::dot(d, d);
        if (d2 <= bestDistance) {
            bestDistance = d2;
            best = o;
        }
    }
    // Finding nobody clears the old target, so one that has left sight range is dropped at the
    // next search.
    target = best ? Ref<Object>(best) : Ref<Object>();
}

void AIShooter::onFrame(const Frame& frame) {
    if (auto* health = object().getComponent<AIShooterHealth>(); health && health->isDead()) return;
    // An agent switched off (a character still landing) leaves it standing.
    auto* agent = object().getComponent<NavMeshAgent>();
    if (agent && !agent->isActiveAndEnabled()) return;
    if (!detection) return;
    m_retargetIn -= frame.dt;
    // A lost or deactivated target is replaced at once instead of waiting for the interval. While
    // there is none, the search repeats every frame.
    if (m_retargetIn <= 0.0f || !target || !target->activeInHierarchy()) {
        acquire();
        m_retargetIn = retargetInterval;
    }
    if (!target) {
        if (agent) agent->isStopped = true;
        return;
    }
    const glm::vec3 here = transform().position();
    const glm::vec3 there = target->transform().position();
    glm::vec3 flat = there - here;
    // Range and facing ignore height, unlike the sight check: a target straight overhead is at
    // distance 0 and in range.
    flat.y = 0.0f;
    const float distance = glm::length(flat);
    const bool inRange = distance <= shootRange;

    if (agent) {
        agent->isStopped = inRange;
        m_pathIn -= frame.dt;
        if (!inRange && m_pathIn <= 0.0f) {
            agent->setDestination(there);
            m_pathIn = retargetInterval;
        }
    } else if (!inRange && distance > 0.001f) {
        // The cap stops the step at the target: at speed 4 and a 0.1 s frame it moves 0.4, or 0.3
        // if only that is left. Height stays as it was.
        transform().setPosition(here + flat / distance * std::min(moveSpeed * frame.dt, distance));
    }
    // Facing the target is the character's own business while it stands and shoots.
    if ((inRange || !agent) && distance > 0.001f) {
        const glm::quat want = lookRotation(flat / distance);
        const glm::quat have = transform().rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. The cap
        // keeps rounding from pushing acos out of its domain.
        const float angle = glm::degrees(2.0f * std::acos(std::min(std::abs(glm::dot(have, want)), 1.0f)));
        const float step = turnSpeed * frame.dt;
        // Turns at a constant rate: 360 degrees a second over 0.02 s allows 7.2, so with 90 to go
        // the blend is 0.08. Snapping within one step also avoids dividing by a zero angle.
        transform().setRotation(angle <= step ? want : glm::slerp(have, want, step / angle));
    }

    m_fireIn -= frame.dt;
    if (!inRange || m_fireIn > 0.0f) return;
    // The timer restarts only after both gates pass, so a shot held back goes out on the first
    // frame that allows it, if still in range.
    if (mayAttack && !mayAttack()) return;
    if (fireAllowed() && !fireAllowed()()) return;
    m_fireIn = fireInterval;
    fire(there);
}

void AIShooter::fire(const glm::vec3& at) {
    // The shot is counted and heard even when no projectile is set.
    ++shotsFired;
    if (auto* audio = object().getComponent<AudioSource>(); audio && !fireSound.empty()) audio->playOneShot(fireSound);
    if (!projectile) return;
    const glm::vec3 from = muzzle ? muzzle->transform().position() : transform().position() + glm::vec3(0, 1.2f, 0);
    // Aims one unit above the target's origin. With no muzzle and a target 10 ahead on level
    // ground, the aim drops 0.2 over those 10.
    const glm::vec3 aim = at + glm::vec3(0.0f, 1.0f, 0.0f) - from;
    const float length = glm::length(aim);
    glm::quat rotation = length > 0.001f ? lookRotation(aim / length) : transform().rotation();
    if (spreadDegrees > 0.0f) {
        Random& r = scene().random();
        // Multiplying on the right applies the stray angles in the shot's own frame, around the
        // aim and not the world axes.
        rotation = rotation * quatFromEuler({r.range(-spreadDegrees, spreadDegrees), r.range(-spreadDegrees, spreadDegrees), 0.0f});
    }
    Object& shot = scene().spawn(*projectile, from, rotation);
    // Whatever rules the projectile carries, it learns who fired it, so it
    // can spare its shooter.
    for (const auto& c : shot.components()) {
        const ClassInfo* info = c->classInfo();
        const FieldInfo* owner = info ? info->field("Owner") : nullptr;
        // The type check leaves alone a field that shares the name but does not hold an object.
        if (owner && owner->type == ValueType::Object)
            owner->set(c.get(), 0, Value(ObjectRef{Ref<Object>(&object()), {}}));
    }
}

MECHDRIVE_CLASS_NAMED(AIShooter, "AIShooter") {
    cls.field("targetTag", &AIShooter::targetTag)
        .field("detection", &AIShooter::detection)
        .field("sightRange", &AIShooter::sightRange)
        .field("shootRange", &AIShooter::shootRange)
        .field("moveSpeed", &AIShooter::moveSpeed)
        .field("turnSpeed", &AIShooter::turnSpeed)
        .field("fireInterval", &AIShooter::fireInterval)
        .field("retargetInterval", &AIShooter::retargetInterval)
        .field("spreadDegrees", &AIShooter::spreadDegrees)
        .field("projectile", &AIShooter::projectile)
        .field("muzzle", &AIShooter::muzzle)
        .field("fireSound", &AIShooter::fireSound)
        .field("target", &AIShooter::target)
        .field("shotsFired", &AIShooter::shotsFired)
        .op("DetectionOn", &AIShooter::detectionOn)
        .op("DetectionOff", &AIShooter::detectionOff);
}

}  // namespace kits
