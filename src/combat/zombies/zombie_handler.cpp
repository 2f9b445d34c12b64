/*
 * onFrame drives a living enemy: it chases the target through the agent until in range, then faces
 * it and attacks, by punch or with rounds spawned from BulletObj. startFire stays on while the
 * attack lasts, and triggerAnime says that a new one may begin. AttackNow and OffAttack open and
 * close the punch, which lands in onTriggerEnter. Death is settled in ReduceEnemyHealth, directly
 * or by way of EnemyDied and its delayed ApplyDamgae.
 */
#include "combat/zombies/zombie_handler.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "combat/director/placed_enemy.h"
#include "kits/shooter/character_health.h"
#include "kits/weapons/projectile.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/nav/navmesh.h"
#include "platform/physics/physics.h"
#include "progress/game_modes.h"

using namespace platform;

Ref<ZombieHandler> ZombieHandler::instance;

namespace {

constexpr float kRoundLife = 4.0f;
constexpr float kLeftBehind = 3.0f;
// The chase asks its agent for a new path only once the target has moved
// this far from the last one: the same destination, without a path query
// for every zombie every frame.
constexpr float kRepathDistance = 0.5f;
constexpr int kPointsForKill = 100;

}  // namespace

// With several of them in a level, instance refers to the one that awoke last.
void ZombieHandler::onAwake() { instance = Ref<ZombieHandler>(this); }

void ZombieHandler::onStart() {
    if (!audioSource) audioSource = Ref<AudioSource>(object().getComponent<AudioSource>());
    if (!anime) anime = Ref<Animator>(object().getComponent<Animator>());
    if (!agent) agent = Ref<NavMeshAgent>(object().getComponent<NavMeshAgent>());
    if (GameManager* gm = GameManager::instance.get()) target = gm->activePlayer;
    reportMissing();
    m_startedOnce = true;
    subscribe();
    invokeRepeating("PlayRandomSounds", 5.0f, 10.0f);
}

// Content that lacks a piece says so once, naming it; that part of the
// zombie (its walk, its punch, its rounds) then does nothing.
void ZombieHandler::reportMissing() const {
    auto say = [&](const char* field) {
        Log::warning("ZombieHandler on \"" + object().name() + "\": no " + field + "; it does without");
    };
    if (!agent) say("agent");
    if (!anime) say("anime");
    if (!PunchCollider && !IsThisSpider) say("PunchCollider");
    if (IsThisSpider && !BulletObj) say("BulletObj");
    if (IsThisSpider && !BulletSpawnPoint) say("BulletSpawnPoint");
}

// An enable before onStart has run does nothing here, because onStart itself subscribes and starts
// the groans; otherwise the repeating timer would be set twice. One enabled again after its death
// stays quiet.
void ZombieHandler::onEnable() {
    if (m_startedOnce) {
        subscribe();
        if (!dead) invokeRepeating("PlayRandomSounds", 5.0f, 10.0f);
    }
}

void ZombieHandler::onDisable() {
    if (m_subscribed) {
        // The subscription is taken back from the manager that holds it, remembered in m_notifier,
        // since GameManager::instance may be another one or none by now.
        if (GameManager* gm = m_notifier.get()) gm->TargetFinder.remove(m_targetSub);
        m_subscribed = false;
    }
    cancelInvoke("PlayRandomSounds");
}

void ZombieHandler::subscribe() {
    if (m_subscribed) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    m_targetSub = gm->TargetFinder.add(*this, [this] { GetTarget(); });
    m_notifier = Ref<GameManager>(gm);
    m_subscribed = true;
}

void ZombieHandler::GetTarget() {
    if (GameManager* gm = GameManager::instance.get()) target = gm->activePlayer;
}

// Puts the attack back to its beginning: with triggerAnime set again, the next frame in range can
// start it anew. With run false the Run flag stays as the caller left it.
void ZombieHandler::stopAttacking(bool run) {
    startFire = false;
    if (anime) {
        anime->setBool("Shoot", false);
        if (run) anime->setBool("Run", true);
    }
    triggerAnime = true;
}

void ZombieHandler::closePunch() {
    if (PunchCollider) PunchCollider->setEnabled(false);
}

void ZombieHandler::onFrame(const Frame& frame) {
    GameManager* gm = GameManager::instance.get();
    auto* capsule = object().getComponent<CapsuleCollider>();
    // A missing capsule counts as gone, just like the one ReduceEnemyHealth switches off. isAlive
    // is cleared by EnemyDied, so an enemy killed by plain damage gets past this test and is held
    // back by the dead checks further down.
    const bool bodyGone = !capsule || !capsule->enabled();
    // With the level over every zombie stands where it is: no chase, no
    // attack, the punch closed, and "Run" left off.
    if ((!isAlive && bodyGone) || (gm && gm->gameOver)) {
        if (anime) anime->setBool("Run", false);
        stopAttacking(false);
        if (agent) agent->isStopped = true;
        closePunch();
        return;
    }
    // Between a form change and the next notice there may be no form to
    // chase or face: wait for one.
    if (!target || !target->activeInHierarchy()) {
        if (gm && gm->activePlayer && gm->activePlayer->activeInHierarchy()) target = gm->activePlayer;
        else return;
    }
    const glm::vec3 goal = target->transform().position();
    if (mainCanvas) mainCanvas->transform().lookAt(goal);
    playerPos = goal - transform().position();

    // The squared distance is compared, so maxRange holds a square too: a value of 100 reaches 10
    // units.
    isInRange = glm::dot(playerPos, playerPos) < maxRange;
    if (!isInRange) stopAttacking(true);

    // In the frame in which it comes into range the enemy still walks, because startFire is set
    // only at the end of this method; it stops in the next one.
    if (!startFire) {
        if (dead) return;
        if (agent) {
            agent->isStopped = false;
            const glm::vec3 d = agent->destination - goal;
            if (!agent->hasPath || glm::dot(d, d) > kRepathDistance * kRepathDistance) agent->setDestination(goal);
        }
        if (anime) anime->setBool("Run", true);
    } else {
        // A zombie punching stands its ground; its destination stays where it was.
        if (anime) anime->setBool("Run", false);
        if (agent) agent->isStopped = true;
    }
    if (!isInRange || dead) return;

    // Only the heading turns, so a difference in height does not tilt the body: a target along +z
    // gives 0 degrees, one along +x gives 90. Straight above or below there is no direction to
    // take, and the old heading stays.
    if (playerPos.x != 0.0f || playerPos.z != 0.0f)
        transform().setEulerAngles({0.0f, glm::degrees(std::atan2(playerPos.x, playerPos.z)), 0.0f});

    const float now = static_cast<float>(frame.time);
    // The gap between rounds comes to twice fireRateSound. With a rate of 1, a round at 10 s
    // stores 11, and this test adds 1 more, so the next one comes just after 12 s.
    if (now > nextFireTimeSound + fireRateSound) {
        nextFireTimeSound = now;
        if (audioSource && BulletObj && BulletSpawnPoint) {
            const Transform& muzzle = BulletSpawnPoint->transform();
            Object& round = scene().spawn(*BulletObj, muzzle.position(), muzzle.rotation());
            if (auto* p = round.getComponent<kits::Projectile>()) p->Owner = Ref<Object>(&object());
            scene().destroy(round, kRoundLife);
            ++shotsFired;
        }
        nextFireTimeSound += fireRateSound;
    }
    // Shoot is started once per stay in range; stopAttacking, called when the target gets out of
    // range, allows the next start.
    if (triggerAnime) {
        triggerAnime = false;
        startFire = true;
        if (anime) anime->setBool("Shoot", true);
    }
}

// A punch counts only when contact begins while PunchCollider is enabled. The struck collider's
// own object must carry both the tag and the health component, as its parents are not searched.
void ZombieHandler::onTriggerEnter(Collider& other) {
    if (IsThisSpider || dead || !isAlive) return;
    if (!PunchCollider || !PunchCollider->enabled() || other.isTrigger) return;
    Object& struck = other.object();
    if (!struck.compareTag("Player")) return;
    auto* health = struck.getComponent<kits::CharacterHealth>();
    if (!health) return;
    health->Deal(kPunch);
    if (GameManager* gm = GameManager::instance.get()) gm->ApplyBloodEffect();
}

void ZombieHandler::AttackNow() {
    if (dead || !isAlive) return;
    if (PunchCollider) PunchCollider->setEnabled(true);
    if (audioSource && !AttackSound.empty()) audioSource->playOneShot(AttackSound);
}

void ZombieHandler::OffAttack() { closePunch(); }

void ZombieHandler::ReduceEnemyHealth(float damage) {
    enemyHealth -= damage;
    // The clamp keeps the bar between empty and full: a blow beyond zero shows 0, and health above
    // kFullHealth shows a full bar.
    if (healthSlider) healthSlider->fillAmount = std::clamp(enemyHealth / kFullHealth, 0.0f, 1.0f);
    // A hit while the effect is already showing neither turns nor restarts it.
    if (!IsThisSpider && bloodEffect && !bloodEffect->activeSelf()) {
        if (target) bloodEffect->transform().lookAt(target->transform());
        bloodEffect->setActive(true);
    }
    // Spiders are marked dead too: a second hit before the body goes
    // counts nothing.
    if (enemyHealth > 0.0f || dead) return;
    // dead is set before the reports below, so a call that comes back in here during them returns
    // above and the death is counted once.
    dead = true;
    ++deathsReported;
    if (agent) agent->isStopped = true;
    if (mainCanvas) mainCanvas->setActive(false);
    // The box is switched off only where there is no capsule. A disabled capsule is also what
    // onFrame takes as a sign that the body is gone.
    if (auto* capsule = object().getComponent<CapsuleCollider>()) capsule->setEnabled(false);
    else if (auto* box = object().getComponent<BoxCollider>()) box->setEnabled(false);
    closePunch();
    startFire = false;
    if (anime) {
        anime->setBool("Shoot", false);
        anime->setBool("Run", false);
    }

    if (GameManager* gm = GameManager::instance.get()) {
        // In point mode a kill earns points; in the other modes it counts towards the level's
        // objective.
        if (gm->mode_is == progress::kPoint) gm->update_points(kPointsForKill);
        else gm->UpdateObjective();
    }
    PlacedEnemy::countDeath(object());
    cancelInvoke("PlayRandomSounds");

    if (IsThisSpider) {
        if (DieEffect) {
            Object& effect = *DieEffect;
            // The effect is taken out of the spider's hierarchy first, because destroying the
            // spider would take its children with it. It then stays at the spot for 3 s of its
            // own.
            effect.setParent(nullptr);
            effect.transform().setPosition(transform().position());
            effect.transform().setRotation(transform().rotation());
            effect.setActive(true);
            scene().destroy(effect, kLeftBehind);
        }
        scene().destroy(object(), kSpiderRemoval);
        return;
    }
    if (DieEffect) DieEffect->setActive(true);
    if (anime) anime->setTrigger("Dead");
    scene().destroy(object(), kZombieRemoval);
}

// Starts a death whose blow comes later: the body stops counting as alive at once, while health,
// reports and removal wait for ApplyDamgae. Further calls do nothing, as isAlive is already false.
void ZombieHandler::EnemyDied() {
    if (!isAlive) return;
    isAlive = false;
    if (!object().getComponent<Rigidbody>()) {
        auto& body = object().addComponent<Rigidbody>();
        // A kinematic body without gravity neither falls nor gets pushed, so the dying enemy stays
        // where it was.
        body.isKinematic = true;
        body.useGravity = false;
    }
    if (!object().getComponent<BoxCollider>() && agent) agent->setEnabled(false);
    if (!IsThisSpider && anime) anime->setTrigger("Dead");
    invoke("ApplyDamgae", kFinalBlowDelay);
}

void ZombieHandler::ApplyDamgae() {
    if (anime) anime->setEnabled(true);
    // Deals exactly the health that is left: 35 becomes 0, and the death runs. If damage has
    // killed it during the delay, the blow is 0 and the dead check stops a second count.
    ReduceEnemyHealth(std::max(enemyHealth, 0.0f));
}

void ZombieHandler::PlayRandomSounds() {
    // Groans are optional: with nothing to play or nothing to play it on,
    // the zombie stays quiet.
    if (!VoSource || VoClips.empty()) return;
    // An empty entry makes a silent turn: with two clips and one empty entry, about one call in
    // three plays nothing.
    const std::string& clip = VoClips[static_cast<size_t>(scene().random().range(0, static_cast<int>(VoClips.size())))];
    if (clip.empty()) return;
    VoSource->playOneShot(clip, kGroanVolume);
}

// The timers above name PlayRandomSounds and ApplyDamgae by the same strings as these entries, so
// rename them together.
MECHDRIVE_CLASS(ZombieHandler) {
    cls.instance(&ZombieHandler::instance)
        .field("fireRate", &ZombieHandler::fireRate)
        .field("fireRateSound", &ZombieHandler::fireRateSound)
        .field("AttackSound", &ZombieHandler::AttackSound)
        .field("maxRange", &ZombieHandler::maxRange)
        .field("target", &ZombieHandler::target)
        .field("enemyHealth", &ZombieHandler::enemyHealth)
        .field("mainCanvas", &ZombieHandler::mainCanvas)
        .field("healthSlider", &ZombieHandler::healthSlider)
        .field("isAlive", &ZombieHandler::isAlive)
        .field("startFire", &ZombieHandler::startFire)
        .field("nextFireTime", &ZombieHandler::nextFireTime)
        .field("nextFireTimeSound", &ZombieHandler::nextFireTimeSound)
        .field("audioSource", &ZombieHandler::audioSource)
        .field("anime", &ZombieHandler::anime)
        .field("playerPos", &ZombieHandler::playerPos)
        .field("isInRange", &ZombieHandler::isInRange)
        .field("dead", &ZombieHandler::dead)
        .field("triggerAnime", &ZombieHandler::triggerAnime)
        .field("agent", &ZombieHandler::agent)
        .field("bloodEffect", &ZombieHandler::bloodEffect)
        .field("DieEffect", &ZombieHandler::DieEffect)
        .field("PunchCollider", &ZombieHandler::PunchCollider)
        .field("VoSource", &ZombieHandler::VoSource)
        .field("VoClips", &ZombieHandler::VoClips)
        .field("IsThisSpider", &ZombieHandler::IsThisSpider)
        .field("BulletObj", &ZombieHandler::BulletObj)
        .field("BulletSpawnPoint", &ZombieHandler::BulletSpawnPoint)
        .field("TempTarget", &ZombieHandler::TempTarget)
        .field("m_AnimatorClipInfo", &ZombieHandler::m_AnimatorClipInfo)
        .field("shotsFired", &ZombieHandler::shotsFired)
        .field("deathsReported", &ZombieHandler::deathsReported)
        .op("ReduceEnemyHealth", &ZombieHandler::ReduceEnemyHealth)
        .op("GetTarget", &ZombieHandler::GetTarget)
        .op("AttackNow", &ZombieHandler::AttackNow)
        .op("OffAttack", &ZombieHandler::OffAttack)
        .op("EnemyDied", &ZombieHandler::EnemyDied)
        .op("PlayRandomSounds", &ZombieHandler::PlayRandomSounds)
        .op("ApplyDamgae", &ZombieHandler::ApplyDamgae);
}
