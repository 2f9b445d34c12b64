/*
 * Watches each frame for the player's form going from off the platform to on it, and answers that
 * change by switching the object's shuttle off and on.
 */
#include "content/gameplay/lift_call.h"

#include <glm/geometric.hpp>

#include "kits/tween/tween.h"
#include "level/game_manager.h"
#include "vehicles/tween_effects.h"

using namespace platform;

bool LiftCall::playerAboard() const {
    GameManager* gm = GameManager::instance.get();
    const Object* form = gm ? gm->activePlayer.get() : nullptr;
    if (!form) return false;
    const glm::vec3 d = form->transform().position() - transform().position();
    // Distance across ignores height: at the defaults, d = (1, 1.5, 1) counts, being about 1.41
    // across.
    return glm::length(glm::vec2(d.x, d.z)) <= reach && d.y >= -0.5f && d.y <= height;
}

void LiftCall::onFrame(const Frame&) {
    const bool aboard = playerAboard();
    const bool stepped = aboard && !m_aboard;
    // Stored before the checks below, so boarding mid-trip uses up the step; the player must leave
    // and board again.
    m_aboard = aboard;
    if (!stepped) return;
    auto* shuttle = object().getComponent<TweenShuttleController>();
    // Only from rest: a trip under way finishes first.
    if (!shuttle || kits::Tween::countOn(object()) > 0 || shuttle->isInvoking("_Update")) return;
    shuttle->setEnabled(false);
    shuttle->setEnabled(true);
}

MECHDRIVE_CLASS(LiftCall) {
    cls.field("reach", &LiftCall::reach).field("height", &LiftCall::height).op("PlayerAboard", &LiftCall::playerAboard);
}
