/*
 * Completes an objective when the player enters its trigger, provided the manager currently shows
 * this very object as the active one.
 */
#include "level/check_point.h"

#include "level/game_manager.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"

using namespace platform;

bool isPlayerCollider(const Collider& other, const char* tag) {
    if (other.object().compareTag(tag)) return true;
    // An untagged collider, such as one on a car part, still counts through the tag of its body.
    const Rigidbody* body = other.attachedRigidbody();
    return body && body->object().compareTag(tag);
}

void CheckPoint::onTriggerEnter(Collider& other) {
    if (reached || !isPlayerCollider(other)) return;
    GameManager* manager = GameManager::instance.get();
    if (!manager || manager->activeObjective.get() != &object()) return;
    // Set before UpdateObjective(), so a second player collider entering is ignored.
    reached = true;
    if (audioSource) audioSource->play();
    manager->UpdateObjective();
}

MECHDRIVE_CLASS(CheckPoint) {
    cls.field("audioSource", &CheckPoint::audioSource).field("reached", &CheckPoint::reached);
}
