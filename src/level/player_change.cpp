/*
 * Turns a collision with an object tagged Buildings into the game manager's TransformToCar, but
 * only while flyingCarActive is set.
 */
#include "level/player_change.h"

#include "level/game_manager.h"
#include "platform/physics/physics.h"

using namespace platform;

void PlayerChange::onCollisionEnter(const Collision& collision) {
    if (!collision.collider || !collision.collider->object().compareTag("Buildings")) return;
    if (GameManager::instance && GameManager::instance->flyingCarActive) GameManager::instance->TransformToCar();
}

MECHDRIVE_CLASS(PlayerChange) {}
