/*
 * Steers an enemy by the game manager's active player: one component feeds its waypoint mover at
 * intervals, the other turns an object towards the player every late frame.
 */
#include "content/gameplay/chase_active_player.h"

#include "kits/waypoint/waypoint_mover.h"
#include "level/game_manager.h"

using namespace platform;

void ChaseActivePlayer::onFrame(const Frame& frame) {
    m_in -= frame.dt;
    if (m_in > 0.0f) return;
    // Reset before the checks, so a look that finds no player also waits a full interval.
    m_in = refresh;
    auto* mover = object().getComponent<kits::WaypointMover>();
    GameManager* gm = GameManager::instance.get();
    if (!mover || !gm || !gm->activePlayer) return;
    // An unchanged target must not restart the mover.
    if (mover->waypoints.size() == 1 && mover->waypoints[0] == gm->activePlayer) return;
    mover->waypoints = {gm->activePlayer};
    mover->restartAt(0);
}

void AimAtActivePlayer::onLateFrame(const Frame&) {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->activePlayer) transform().lookAt(gm->activePlayer->transform().position() + glm::vec3(0.0f, aimHeight, 0.0f));
}

MECHDRIVE_CLASS(AimAtActivePlayer) { cls.field("aimHeight", &AimAtActivePlayer::aimHeight); }

MECHDRIVE_CLASS(ChaseActivePlayer) { cls.field("refresh", &ChaseActivePlayer::refresh); }
