#include "combat/kill_zones/destroy_player.h"

#include "combat/damage/damage_manager.h"
#include "kits/shooter/character_health.h"
#include "level/game_manager.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"

using namespace platform;

namespace {

// The player's form is the body's object; a collider on a child of it (a
// bumper, a wheel) stands for the whole form.
Object* playerOf(Object* touched, Rigidbody* body) {
    if (touched && touched->compareTag("Player")) return touched;
    if (body && body->object().compareTag("Player")) return &body->object();
    return nullptr;
}

}  // namespace

bool DestroyPlayer::strike(Object& player, bool trigger) {
    if (!player.compareTag("Player")) return false;
    GameManager* gm = GameManager::instance.get();
    auto* health = player.getComponent<kits::CharacterHealth>();
    if (health) {
        health->Deal(kCharacterHit);
        // The character health hands the level only a share of any hit; a
        // fall out of the world must end the run all the same.
        if (gm && gm->playerHealth > 0.0f) gm->ReducePlayerHealth(gm->playerHealth);
    } else if (player.getComponent<DamageManager>()) {
        if (gm) gm->ReducePlayerHealth(trigger ? kTriggerHit : kSolidHit);
    } else {
        return false;
    }
    if (gm) {
        if (gm->playerHealth <= 0.0f) gm->killZoneDeath = true;
        if (trigger) platform::setActive(gm->activeCanvas, false);
    }
    return true;
}

void DestroyPlayer::onTriggerEnter(Collider& other) {
    if (Object* player = playerOf(&other.object(), other.attachedRigidbody())) strike(*player, true);
}

void DestroyPlayer::onCollisionEnter(const Collision& collision) {
    if (Object* player = playerOf(collision.object.get(), collision.rigidbody.get())) strike(*player, false);
}

MECHDRIVE_CLASS(DestroyPlayer) {}
