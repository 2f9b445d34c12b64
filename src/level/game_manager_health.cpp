// The player's health: hits, death, revive and the blood overlay.
#include <cmath>
#include <string>

#include "kits/shooter/character_health.h"
#include "kits/shooter/character_motor.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"

using namespace platform;

// Death is handled once per life: deadOnce is true while a death can still be acted on, goes false
// here, and only becomes true again in RevivePlayer. Later hits still lower the health and its
// display but stop at the check below.
void GameManager::ReducePlayerHealth(float damage) {
    // A run already won keeps its win: shots still in flight hurt no one.
    if (winReported) return;
    playerHealth -= damage;
    InitPlayerHealthText();
    if (HealthSlider) HealthSlider->value = playerHealth;
    if (playerHealth > 0.0f || !deadOnce) return;

    gameOver = true;
    deadOnce = false;
    if (robotPlayerActive) {
        if (activePlayer) {
            if (auto* anim = activePlayer->getComponentInChildren<Animator>(true)) anim->setBool("IsDead", true);
            if (auto* motor = activePlayer->getComponent<kits::CharacterMotor>()) motor->setAlive(false);
        }
    } else if (!vehiclePlayerActive && activePlayer && blast) {
        Object& boom = scene().spawn(*blast, activePlayer->transform().position(), activePlayer->transform().rotation());
        scene().destroy(boom, 1.5f);
    }
    lose(kDeathDelay);
}

// Rounds to the nearest whole percent, so a health ratio of 0.426 reads 43.
void GameManager::InitPlayerHealthText() {
    if (healthPercent)
        healthPercent->text = std::to_string(std::lround(playerHealth / kMaxHealth * 100.0f));
}

void GameManager::RevivePlayer(float h) {
    playerHealth = h;
    if (activePlayer) {
        activePlayer->setActive(true);
        // The robot stands up again: the dead pose and the motor's mark go.
        if (auto* anim = activePlayer->getComponentInChildren<Animator>(true)) anim->setBool("IsDead", false);
        if (auto* health = activePlayer->getComponent<kits::CharacterHealth>()) health->revive();
        if (auto* motor = activePlayer->getComponent<kits::CharacterMotor>()) motor->setAlive(true);
    }
    if (killZoneDeath) returnFromKillZone();
    if (HealthSlider) HealthSlider->value = h;
    InitPlayerHealthText();
    gameOver = false;
    deadOnce = true;
    lossReported = false;
    if (auto* source = object().getComponent<AudioSource>()) {
        source->mute = false;
        source->play();
    }
}

const Object* GameManager::levelStart() const {
    if (isOpenWorld() && SpawnPointForOpenWorld) return SpawnPointForOpenWorld.get();
    for (const auto& point : spawnPoints)
        if (point) return point.get();
    return nullptr;
}

// A fall out of the world leaves the form somewhere below the city: it comes
// back standing where the level began, at rest, with its controls.
void GameManager::returnFromKillZone() {
    killZoneDeath = false;
    platform::setActive(activeCanvas, true);
    Object* form = activePlayer.get();
    const Object* start = levelStart();
    if (!form || !start) return;
    form->transform().setPosition(start->transform().position());
    form->transform().setRotation(start->transform().rotation());
    if (auto* body = form->getComponent<Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

void GameManager::ApplyBloodEffect() {
    if (BloodPanel) BloodPanel->setActive(true);
    scene().engine().device().vibrate();
    // Restarts the one-second countdown, so hits at 0.0 and 0.6 seconds keep the overlay up until
    // 1.6 instead of hiding it at 1.0.
    cancelInvoke("OffBlood");
    invoke("OffBlood", 1.0f);
}

void GameManager::OffBlood() {
    if (BloodPanel) BloodPanel->setActive(false);
}
