/*
 * Keeps a collectable within the player's reach. Two paths end in replace(), which asks the
 * manager for a new can and destroys this one: a distance check every ten game seconds, and a
 * touch by the player's form, which also reports the pickup.
 */
#include "level/destroy_itself.h"

#include <glm/geometric.hpp>

#include "level/game_manager.h"
#include "platform/physics/physics.h"

using namespace platform;

void DestroyItself::onStart() { startSequence(watchDistance()); }

Sequence DestroyItself::watchDistance() {
    while (true) {
        // Waiting comes first, so a new can stays at least ten seconds before it is measured, and
        // the continue below cannot spin without a pause.
        co_await waitGame(10.0);
        GameManager* manager = GameManager::instance.get();
        // With no form to measure from there is nowhere better to be.
        if (!manager || !manager->activePlayer) continue;
        const float d = glm::distance(manager->activePlayer->transform().position(), transform().position());
        if (d < kFarAway) continue;
        replace(false);
        co_return;
    }
}

void DestroyItself::replace(bool delayed) {
    GameManager* manager = GameManager::instance.get();
    if (manager) {
        if (manager->activePlayer) {
            const glm::vec3 at = manager->activePlayer->transform().position();
            manager->InstantiatePizzaCollectable(at.x, at.y, at.z);
        }
        // The manager is told while this object still exists; the destroy comes last.
        manager->RemoveCollectablesFromListOnDestroy(Ref<Object>(&object()));
    }
    scene().destroy(object(), delayed ? 0.2f : 0.0f);
}

void DestroyItself::onTriggerEnter(Collider& other) {
    GameManager* manager = GameManager::instance.get();
    if (taken || !manager || !manager->activePlayer) return;
    // Only the player's own form collects: traffic and enemies drive through.
    Object& toucher = other.attachedRigidbody() ? other.attachedRigidbody()->object() : other.object();
    Object* form = manager->activePlayer.get();
    if (&toucher != form && !toucher.isChildOf(*form)) return;
    // The object lives on for 0.2 seconds after a pickup, so this flag stops a second collider of
    // the form from counting it again.
    taken = true;
    manager->GoodCollectablesCount(isGoodCollectable);
    if (confettiParticleSystem) scene().spawn(*confettiParticleSystem, transform().position());
    replace(true);
}

MECHDRIVE_CLASS(DestroyItself) {
    cls.field("isGoodCollectable", &DestroyItself::isGoodCollectable)
        .field("confettiParticleSystem", &DestroyItself::confettiParticleSystem)
        .field("taken", &DestroyItself::taken);
}
