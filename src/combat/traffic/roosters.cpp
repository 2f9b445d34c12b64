/*
 * RoosterEnabler and Movement_Navmesh each act once after their start and do not look again: the
 * first switches a group on if mode and level fit, the second sends its agent off to a single
 * point. The other three classes only register their fields here.
 */
#include "combat/traffic/roosters.h"

#include "combat/damage/combat_rules.h"
#include "level/game_manager.h"
#include "platform/nav/navmesh.h"
#include "progress/game_modes.h"

using namespace platform;

void RoosterEnabler::onStart() { invoke("EnableRoosters", 0.75f); }

void RoosterEnabler::EnableRoosters() {
    if (combat::currentMode() != progress::kCareer) return;
    const auto level = combat::modeLevel();
    // modeLevel may hold no value, which counts as another level. The group is then left as the
    // scene has it, since nothing here switches it off.
    if (!level || *level != kRoosterLevel) return;
    if (roostersParent) roostersParent->setActive(true);
}

void Movement_Navmesh::onStart() {
    if (!NavMeshAgent) NavMeshAgent = Ref<platform::NavMeshAgent>(object().getComponent<platform::NavMeshAgent>());
    if (!NavMeshAgent) return;
    // Only the first entry is looked at, so an empty one there keeps the agent standing even if
    // later entries are set.
    Object* first = points.empty() ? nullptr : points.front().get();
    if (!first) {
        Log::error("Movement_Navmesh on \"" + object().name() + "\": no points; it stands still");
        return;
    }
    NavMeshAgent->isStopped = true;
    NavMeshAgent->setDestination(first->transform().position());
    NavMeshAgent->isStopped = false;
}

MECHDRIVE_CLASS(RoosterEnabler) {
    cls.field("roostersParent", &RoosterEnabler::roostersParent).op("EnableRoosters", &RoosterEnabler::EnableRoosters);
}

MECHDRIVE_CLASS(Movement_Navmesh) {
    cls.field("points", &Movement_Navmesh::points).field("NavMeshAgent", &Movement_Navmesh::NavMeshAgent);
}

MECHDRIVE_CLASS(RoosterDistance) {
    cls.field("player", &RoosterDistance::player).field("distance", &RoosterDistance::distance);
}

MECHDRIVE_CLASS(RoosterSeason) {
    cls.field("roosters", &RoosterSeason::roosters).field("season", &RoosterSeason::season);
}

MECHDRIVE_CLASS(Plane_AI) { cls.field("waypoints", &Plane_AI::waypoints).field("speed", &Plane_AI::speed); }
