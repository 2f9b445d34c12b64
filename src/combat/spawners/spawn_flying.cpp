/*
 * Brings flying enemies into a level in two steps. SpawnFlying looks at the level manager on a
 * timer and activates its waypoint holders; activating a SpawnFlyingEnemies object then spawns its
 * enemy and starts it on a route. A missing template or spawn point stops the spawn, while a
 * missing mover or route leaves the enemy where it appeared. Each of these cases is logged.
 */
#include "combat/spawners/spawn_flying.h"

#include "kits/waypoint/waypoint_mover.h"
#include "kits/waypoint/waypoint_route.h"
#include "level/game_manager.h"
#include "platform/platform.h"

using namespace platform;

void SpawnFlying::onStart() { m_nextLook = kFirstLook; }

void SpawnFlying::onFrame(const Frame& frame) {
    m_nextLook -= frame.dt;
    if (m_nextLook > 0.0f) return;
    // Adding the interval keeps the rhythm when a frame overshoots: a countdown at -0.05 becomes
    // 0.95, not 1.
    m_nextLook += kLookEvery;
    look();
}

void SpawnFlying::look() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->spawnFlying) return;
    // Runs on every look while the flag is set, so a holder switched off in the meantime is
    // switched on again. Empty entries are skipped.
    for (auto& holder : waypointHolders)
        if (holder) holder->setActive(true);
}

void SpawnFlyingEnemies::onEnable() {
    const std::string& name = object().name();
    if (!template_) {
        Log::error("SpawnFlyingEnemies on \"" + name + "\": no template; no flying enemy comes");
        return;
    }
    if (!spawnPoint) {
        Log::error("SpawnFlyingEnemies on \"" + name + "\": no spawnPoint; no flying enemy comes");
        return;
    }
    Object& enemy = scene().spawn(*template_, spawnPoint->transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Stored before the route checks, so spawned also refers to an enemy that has no route.
    spawned = Ref<Object>(&enemy);
    auto* mover = enemy.getComponentInChildren<kits::WaypointMover>(true);
    if (!mover) {
        Log::error("SpawnFlyingEnemies on \"" + name + "\": the template \"" + template_->name +
                   "\" has no waypoint mover; it stays where it came");
        return;
    }
    if (!wpHolder) {
        Log::error("SpawnFlyingEnemies on \"" + name + "\": no wpHolder; the enemy stays where it came");
        return;
    }
    mover->followRoute(*wpHolder);
}

MECHDRIVE_CLASS(SpawnFlying) {
    cls.field("max", &SpawnFlying::max)
        .field("current", &SpawnFlying::current)
        .field("player", &SpawnFlying::player)
        .field("waypointHolders", &SpawnFlying::waypointHolders);
}

MECHDRIVE_CLASS(SpawnFlyingEnemies) {
    // The registered name is "template"; the member has an underscore because the bare word is a
    // C++ keyword.
    cls.field("wpHolder", &SpawnFlyingEnemies::wpHolder)
        .field("spawnPoint", &SpawnFlyingEnemies::spawnPoint)
        .field("template", &SpawnFlyingEnemies::template_)
        .field("spawned", &SpawnFlyingEnemies::spawned);
}
