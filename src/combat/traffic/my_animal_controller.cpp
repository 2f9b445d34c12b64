/*
 * Wandering is a loop: pickDestination draws a waypoint and hands its position to the agent, and
 * onPhysicsStep watches for arrival and calls it again. AiHit breaks into the loop with a new
 * destination and a higher speed, and ResetAiSpeed, run by a timer, puts the walking speed back.
 * Without an agent the object stays where it is, though a hit still gives its sound.
 */
#include "combat/traffic/my_animal_controller.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/nav/navmesh.h"
#include "combat/traffic/traffic_spawners.h"
#include "platform/random.h"

using namespace platform;

void MyAnimalController::onStart() {
    m_random = ownRandom(object());
    if (!myanim) myanim = Ref<Animator>(object().getComponentInChildren<Animator>());
    if (!agent) agent = Ref<NavMeshAgent>(object().getComponent<NavMeshAgent>());
    if (!agent) {
        Log::error("MyAnimalController on \"" + object().name() + "\": no navigation agent; it stands still");
        return;
    }
    // Both speeds are taken from the agent at start and overwrite what the fields held before: an
    // agent at 1.6 walks at 1.6 and bolts at 6.4.
    WalkSpeed = agent->speed;
    RunSpeed = 4.0f * agent->speed;
    pickDestination();
}

void MyAnimalController::pickDestination() {
    if (!agent) return;
    std::vector<Object*> candidates;
    // Empty references are left out first, so that the draw below cannot land on one.
    for (const auto& w : waypoints)
        if (w) candidates.push_back(w.get());
    if (candidates.empty()) {
        if (!m_toldNoWay)
            Log::error("MyAnimalController on \"" + object().name() + "\": no waypoints to wander; it stands still");
        m_toldNoWay = true;
        return;
    }
    // A different place each time where there is one; a single waypoint is
    // simply gone back to.
    Object* pick = candidates.front();
    if (candidates.size() > 1) {
        do {
            pick = candidates[static_cast<size_t>(m_random.range(0, static_cast<int>(candidates.size())))];
        } while (pick == TempTransform.get());
    }
    TempTransform = Ref<Object>(pick);
    agent->setDestination(pick->transform().position());
    m_justPicked = true;
}

void MyAnimalController::onPhysicsStep(const Frame&) {
    if (!agent || !TempTransform) return;
    // The agent's figures are those of the step before: give a new
    // destination one step to show in them.
    if (m_justPicked) {
        m_justPicked = false;
        return;
    }
    // While a path is still being worked out, the remaining distance does not describe it yet, so
    // arrival is judged only afterwards.
    if (agent->pathPending) return;
    if (agent->remainingDistance <= agent->stoppingDistance) pickDestination();
}

// An animal plays its voice and shows its smoke; a human plays one clip drawn from
// CivillianMaleClips, or stays silent when there are none. Both then set off for a newly drawn
// waypoint at running speed.
void MyAnimalController::AiHit() {
    if (!isHuman) {
        if (audioSource) audioSource->play();
        else if (auto* voice = object().getComponent<AudioSource>()) voice->play();
        if (smoke) smoke->setActive(true);
        // A hit while the smoke is showing restarts the wait, so it goes off one second after the
        // last hit, not the first.
        cancelInvoke("ParticleOn");
        invoke("ParticleOn", 1.0f);
    } else if (!CivillianMaleClips.empty()) {
        const std::string& clip =
            CivillianMaleClips[static_cast<size_t>(m_random.range(0, static_cast<int>(CivillianMaleClips.size())))];
        AudioSource* voice = audioSource ? audioSource.get() : object().getComponent<AudioSource>();
        if (voice && !clip.empty()) voice->playOneShot(clip);
    }
    pickDestination();
    if (agent) agent->speed = RunSpeed;
    if (myanim) myanim->speed = 2.0f;
    running = true;
    // A second hit while bolting starts the 5 s again.
    cancelInvoke("ResetAiSpeed");
    invoke("ResetAiSpeed", kRunSeconds);
}

void MyAnimalController::ResetAiSpeed() {
    if (agent) agent->speed = WalkSpeed;
    if (myanim) myanim->speed = 1.0f;
    running = false;
}

void MyAnimalController::ParticleOn() {
    if (smoke) smoke->setActive(false);
}

MECHDRIVE_CLASS(MyAnimalController) {
    cls.field("agent", &MyAnimalController::agent)
        .field("waypoints", &MyAnimalController::waypoints)
        .field("WalkSpeed", &MyAnimalController::WalkSpeed)
        .field("RunSpeed", &MyAnimalController::RunSpeed)
        .field("TempTransform", &MyAnimalController::TempTransform)
        .field("myanim", &MyAnimalController::myanim)
        .field("CivillianMaleClips", &MyAnimalController::CivillianMaleClips)
        .field("smoke", &MyAnimalController::smoke)
        .field("isHuman", &MyAnimalController::isHuman)
        .field("audioSource", &MyAnimalController::audioSource)
        .field("running", &MyAnimalController::running)
        .op("AiHit", &MyAnimalController::AiHit)
        .op("ResetAiSpeed", &MyAnimalController::ResetAiSpeed)
        .op("ParticleOn", &MyAnimalController::ParticleOn);
}
