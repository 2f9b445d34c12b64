/*
 * Polls the fire button each frame and, once the checks on game state, active form, clock, HUD and
 * motor have passed, has GameManager switch the gun and counts the draw.
 */
#include "content/gameplay/draw_gun_on_fire.h"

#include "kits/shooter/character_motor.h"
#include "level/game_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/scene.h"

using namespace platform;

void DrawGunOnFire::onFrame(const Frame&) {
    if (!scene().engine().input().getButtonDown(fireButton)) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm || gm->gameOver || !gm->robotPlayerActive || gm->activePlayer.get() != &object()) return;
    // Frames and key presses still arrive while the clock stands at zero, so a paused game is
    // turned away here.
    if (scene().time().timeScale() <= 0.0f) return;
    if (!gm->activeCanvas || !gm->activeCanvas->activeInHierarchy()) return;
    const auto* motor = object().getComponent<kits::CharacterMotor>();
    if (!motor || motor->isEquipped || !motor->isAlive) return;
    gm->SwitchGun();
    ++draws;
}

MECHDRIVE_CLASS(DrawGunOnFire) {
    cls.field("fireButton", &DrawGunOnFire::fireButton).field("draws", &DrawGunOnFire::draws);
}
