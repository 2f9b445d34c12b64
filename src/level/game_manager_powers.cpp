// The robot's special moves as the HUD starts them: only the robot has
// them, so every entry point first asks whether the robot is the form out.
#include <string>

#include "kits/shooter/character_motor.h"
#include "level/game_manager.h"
#include "level/shake_object.h"
#include "level/super_power_script.h"
#include "platform/animation/animator.h"

using namespace platform;

SuperPowerScript* GameManager::activePowers() const {
    if (!activePlayer || !activePlayer->activeInHierarchy()) return nullptr;
    if (!robotPlayerActive && activePlayer != robotPlayer) return nullptr;
    return activePlayer->getComponent<SuperPowerScript>();
}

void GameManager::startMove(const char* flag, bool value) {
    SuperPowerScript* powers = activePowers();
    if (!powers) return;
    Object& robot = powers->object();
    auto* motor = robot.getComponent<kits::CharacterMotor>();
    if (!motor || !motor->isAlive) return;
    auto* animator = robot.getComponentInChildren<Animator>();
    if (!animator) {
        Log::warning("GameManager: the robot \"" + robot.name() + "\" has no animator; the move " + flag + " does nothing");
        return;
    }
    motor->setEquipped(false);
    animator->setBool(flag, value);
    // The flag stays up until the animator has read it (its pass comes after
    // the delayed work of a frame, so a press between frames needs two) and
    // then goes down: the move plays once however long it lasts, and a press
    // during it changes nothing.
    if (value) startSequence(releaseMoveFlag(Ref<Object>(&animator->object()), flag));
}

Sequence GameManager::releaseMoveFlag(Ref<Object> player, std::string flag) {
    co_await nextFrame();
    co_await nextFrame();
    if (!player) co_return;
    if (auto* animator = player->getComponent<Animator>()) animator->setBool(flag, false);
}

void GameManager::FlyingKick(bool value) { startMove("FlyingKick", value); }
void GameManager::superSonicMode(bool value) { startMove("MegaExplosion", value); }
void GameManager::GroundSpikes(bool value) { startMove("GroundSpikes", value); }
void GameManager::MagicBall(bool value) { startMove("MagicBall", value); }

void GameManager::OnStomp() {
    if (SuperPowerScript* powers = activePowers()) powers->OnStomp();
}

void GameManager::OnThrow() {
    if (SuperPowerScript* powers = activePowers()) powers->OnThrow();
}

void GameManager::ShakeCamera() {
    if (cameraShake) cameraShake->ShakeCamera(kShakePower, kShakeTime);
}
