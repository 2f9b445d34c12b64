#include "kits/character_ai/civilian_ai.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/nav/navmesh.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace kits {

using namespace platform;

namespace {

float groundDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The object a collider stands for: the body's, when it has one.
Object& struckObject(const Collision& c) {
    if (c.rigidbody) return c.rigidbody->object();
    return *c.object;
}

}  // namespace

std::function<void(CivilianAI&)>& CivilianAI::deathRule() {
    static std::function<void(CivilianAI&)> rule;
    return rule;
}

Object* CivilianAI::pointAt(int index) const {
    if (index < 0 || index >= static_cast<int>(waypoint_container.size())) return nullptr;
    return waypoint_container[static_cast<size_t>(index)].get();
}

void CivilianAI::onStart() {
    m_agent = Ref<NavMeshAgent>(object().getComponent<NavMeshAgent>());
    if (follow_waypints) headFor(counter);
}

void CivilianAI::headFor(int index) {
    const int n = static_cast<int>(waypoint_container.size());
    m_heading = false;
    if (n == 0) return;
    counter = ((index % n) + n) % n;
    // A point that is gone is stepped over, at most once round the list.
    for (int tries = 0; tries < n && !pointAt(counter); ++tries) counter = (counter + 1) % n;
    Object* point = pointAt(counter);
    if (!point || !m_agent) return;
    m_agent->isStopped = false;
    m_heading = m_agent->setDestination(point->transform().position());
}

void CivilianAI::checkProgress(float dt) {
    m_sinceCheck += dt;
    if (m_sinceCheck < stuckSeconds) return;
    m_sinceCheck = 0.0f;
    const glm::vec3 here = transform().position();
    const bool stuck = groundDistance(here, m_checkedAt) < 0.4f;
    m_checkedAt = here;
    if (!stuck || waypoint_container.size() < 2) return;
    // Held up: it walks its round the other way from here on.
    m_step = -m_step;
    headFor(counter + m_step);
}

void CivilianAI::onFrame(const Frame& frame) {
    if (dead || !follow_waypints) return;
    if (!m_heading) {
        // Told to walk after it started, or its way was lost: take it up.
        if (!waypoint_container.empty() && m_agent) headFor(counter);
        return;
    }
    Object* point = pointAt(counter);
    if (!point) {
        headFor(counter + m_step);
        return;
    }
    if (groundDistance(transform().position(), point->transform().position()) <= stop_distance) {
        headFor(counter + m_step);
        return;
    }
    checkProgress(frame.dt);
}

void CivilianAI::DestroyCivilian() {
    // Area hits come per collider and removal waits for the frame's end:
    // however many arrive, a civilian dies once.
    if (dead) return;
    dead = true;
    follow_waypints = false;
    Ref<CivilianAI> self(this);
    if (auto& rule = deathRule()) rule(*this);
    if (!self) return;
    Object& o = object();
    for (Rigidbody* body : o.getComponents<Rigidbody>()) body->isKinematic = true;
    for (Collider* c : o.getComponentsInChildren<Collider>()) c->isTrigger = true;
    if (auto* anim = o.getComponentInChildren<Animator>()) anim->play("Death");
    if (m_agent) scene().destroy(*m_agent);
    m_agent = {};
    if (!deathSoundClips.empty()) {
        // Drawn from a stream of its own: a death does not shift what the
        // scene's stream gives everything else.
        const glm::vec3 p = transform().position();
        Random draw(scene().random().seedValue() ^ static_cast<uint64_t>(static_cast<int64_t>(p.x * 8.0f + p.z * 64.0f)));
        const std::string& clip =
            deathSoundClips[static_cast<size_t>(draw.range(0, static_cast<int>(deathSoundClips.size())))];
        if (!clip.empty()) {
            if (auto* voice = o.getComponent<AudioSource>()) voice->playOneShot(clip);
            else AudioSource::playClipAtPoint(scene(), clip, transform().position());
        }
    }
    scene().destroy(o, removeAfter);
    // The walking is over; the body stays for its last two seconds.
    setEnabled(false);
}

void CivilianAI::fallLimp() {
    // No bones to let go of: the whole figure tips over backwards onto the
    // ground, away from what struck it.
    for (Animator* anim : object().getComponentsInChildren<Animator>()) anim->stopPlayback();
    const glm::vec3 e = transform().localEulerAngles();
    transform().setLocalEulerAngles({-85.0f, e.y, e.z});
}

void CivilianAI::onCollisionEnter(const Collision& c) {
    if (dead || !c.object) return;
    Object& other = struckObject(c);
    if (!other.compareTag(strikerTag) && !c.object->compareTag(strikerTag)) return;
    if (c.relativeSpeed <= limpSpeed) return;
    DestroyCivilian();
    fallLimp();
}

void SelfDestructTimer::onFrame(const Frame& frame) {
    if (m_armed) return;
    elapsed += frame.dt;
    if (elapsed < seconds) return;
    m_armed = true;
    scene().destroy(object());
}

MECHDRIVE_CLASS(CivilianAI) {
    cls.field("waypoint_container", &CivilianAI::waypoint_container)
        .field("counter", &CivilianAI::counter)
        .field("stop_distance", &CivilianAI::stop_distance)
        .field("follow_waypints", &CivilianAI::follow_waypints)
        .field("deathSoundClips", &CivilianAI::deathSoundClips)
        .field("removeAfter", &CivilianAI::removeAfter)
        .field("stuckSeconds", &CivilianAI::stuckSeconds)
        .field("limpSpeed", &CivilianAI::limpSpeed)
        .field("strikerTag", &CivilianAI::strikerTag)
        .field("dead", &CivilianAI::dead)
        .op("DestroyCivilian", &CivilianAI::DestroyCivilian);
}

MECHDRIVE_CLASS(SelfDestructTimer) {
    cls.field("seconds", &SelfDestructTimer::seconds).field("elapsed", &SelfDestructTimer::elapsed);
}

}  // namespace kits
