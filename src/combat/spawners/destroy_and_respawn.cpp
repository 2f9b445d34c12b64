/*
 * Watches one enemy's distance from the active player and removes it when it is far off, settled
 * and unseen. Each frame updates the age and the distance, then runs the tests from cheap to
 * costly, so bodySeen searches the renderers only for enemies already far enough away. Without a
 * game manager or active player nothing is removed.
 */
#include "combat/spawners/destroy_and_respawn.h"

#include "combat/director/placed_enemy.h"
#include "level/game_manager.h"
#include "platform/platform.h"
#include "platform/render/components.h"

using namespace platform;

bool DestroyAndReSpawn::bodySeen() const {
    // When myBody is set it alone decides; other renderers under the root are not looked at.
    if (const MeshRenderer* body = myBody.get()) return body->isVisible;
    Object* root = myRoot ? myRoot.get() : &object();
    bool seen = false;
    root->visit([&](Object& o) {
        if (seen || !o.activeInHierarchy()) return;
        if (auto* r = o.getComponent<MeshRenderer>(); r && r->enabled() && r->isVisible) seen = true;
    }, false);
    return seen;
}

void DestroyAndReSpawn::onFrame(const Frame& frame) {
    if (m_cleared) return;
    // The age grows before the player check, so settling goes on while there is no player.
    m_age += frame.dt;
    GameManager* gm = GameManager::instance.get();
    Object* player = gm ? gm->activePlayer.get() : nullptr;
    if (!player) return;
    dist = glm::distance(transform().position(), player->transform().position());
    // An enemy exactly at clearDistance stays.
    if (dist <= clearDistance || m_age < settleTime) return;
    if (bodySeen()) return;
    // Set before the removal, so a further frame cannot report the same death again.
    m_cleared = true;
    Object& root = myRoot ? *myRoot : object();
    // The death is counted while the root still exists; the removal comes after.
    PlacedEnemy::countDeath(root);
    scene().destroy(root);
}

MECHDRIVE_CLASS(DestroyAndReSpawn) {
    cls.field("clearDistance", &DestroyAndReSpawn::clearDistance)
        .field("myRoot", &DestroyAndReSpawn::myRoot)
        .field("myBody", &DestroyAndReSpawn::myBody)
        .field("dist", &DestroyAndReSpawn::dist)
        .field("isZombie", &DestroyAndReSpawn::isZombie)
        .field("deathParticle", &DestroyAndReSpawn::deathParticle)
        .field("settleTime", &DestroyAndReSpawn::settleTime);
}
