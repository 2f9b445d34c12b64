/*
 * Holds the enemy count for a scene and times the cool-downs between placements, and carries a
 * development overlay and reload key. A cool-down is kept twice: as a ready time that kindReady
 * compares with the real-time clock, and as a sequence that switches the director's own flag back
 * on when the wait ends. The static manager handle is published in onStart, so code that runs
 * earlier must expect it to be empty.
 */
#include "combat/director/ai_controll.h"

#include <cstdio>

#include "combat/director/make_ai.h"
#include "kits/ai_shooter/ai_shooter_control.h"
#include "level/game_manager.h"
#include "platform/render/components.h"
#include "platform/ui/painter.h"

using namespace platform;

Ref<AIControll> AIControll::manager;
bool AIControll::devAids = false;

namespace {
// No AI shooter fires once the level is over, whatever carries it.
[[maybe_unused]] const bool kHoldFireWhenOver =
    (kits::AIShooter::fireAllowed() = [] { return !GameManager::instance || !GameManager::instance->gameOver; }, true);
}  // namespace

void AIControll::onAwake() {
    // Release runs keep the overlay off whatever the content set.
    if (!devAids) showStatus = false;
}

void AIControll::onStart() {
    if (playerCamera) player = Ref<Object>(&playerCamera->object());
    manager = Ref<AIControll>(this);
    // The string matches the operation name registered at the end of the file; rename them
    // together.
    invokeRepeating("repeating", 2.0f, 1.0f);
}

void AIControll::onEnable() {
    // Looked up again on each enable, so a camera assigned since the last time is picked up.
    if (playerCamera) player = Ref<Object>(&playerCamera->object());
}

void AIControll::onDestroy() {
    // A replacement may already have published itself, and its handle must survive this one's
    // destruction.
    if (manager.get() == this) manager.reset();
}

void AIControll::releaseEnemy() {
    // At zero the call does nothing, so a count of 0 stays 0 rather than becoming -1.
    if (currentEnemies > 0) --currentEnemies;
}

void AIControll::repeating() {
    Engine* engine = Engine::current();
    if (devAids && engine && engine->input().getKey("R")) {
        engine->reloadScene();
        // Nothing more is done in a scene that has been asked to reload.
        return;
    }
    if (!showStatus) return;
    ++frameCount;
    dt += engine ? engine->time().deltaTime() : 0.0f;
    // The first test keeps a zero or negative rate out of the division. At the default rate of 10
    // the threshold is 0.1 seconds.
    if (updateRate > 0.0f && dt > 1.0f / updateRate) {
        fps = static_cast<float>(frameCount) / dt;
        frameCount = 0;
        dt -= 1.0f / updateRate;
    }
}

void AIControll::coolDown(Ref<MakeAI> director, EnemyKind kind, float seconds, Ref<Object> enemy) {
    // One ready time is kept per kind, and a new call overwrites it: at real time 40 with 2.5
    // seconds, the kind is ready from 42.5. It is shared by whichever directors ask, while the
    // sequence below reopens just the one passed in.
    m_readyAt[static_cast<size_t>(kind)] = scene().time().realTime() + seconds;
    startSequence(coolDownFor(director, kind, seconds, enemy));
}

bool AIControll::kindReady(EnemyKind kind) const {
    // Ready times start at zero, so a kind that has never been placed is ready at once.
    return scene().time().realTime() >= m_readyAt[static_cast<size_t>(kind)];
}

// The parameters are taken by value because the sequence outlives the call that started it;
// references could dangle during the wait.
Sequence AIControll::coolDownFor(Ref<MakeAI> director, EnemyKind kind, float seconds, Ref<Object>) {
    co_await waitReal(seconds);
    // The director may have been destroyed during the wait.
    if (!director) co_return;
    switch (kind) {
        case EnemyKind::Croc: director->spawnNewCroc = true; break;
        case EnemyKind::Tank: director->spawnNewTank = true; break;
        case EnemyKind::Heli: director->spawnNewHeli = true; break;
        // Robot, ZombieRobot, Car and Created share this one flag, so the end of a cool-down for
        // one of them reopens it for the others too; their separate ready times still hold.
        default: director->spawnNew = true; break;
    }
}

std::vector<std::string> AIControll::statusLines() const {
    char fpsText[32];
    // Formatted by hand to get one decimal, since std::to_string would print six.
    std::snprintf(fpsText, sizeof fpsText, "%.1f", static_cast<double>(fps));
    return {"Max Vehicles: " + std::to_string(currentVehicles) + "/" + std::to_string(maxVehicles),
            "Max Humans: " + std::to_string(currentHumans) + "/" + std::to_string(maxHumans),
            "Max Enmies: " + std::to_string(currentEnemies) + "/" + std::to_string(maxEnimes),
            std::string("FPS: ") + fpsText};
}

void AIControll::onGui() {
    // Tests devAids as well, because showStatus is a public field that can be switched on after
    // onAwake cleared it.
    if (!showStatus || !devAids) return;
    float y = 10.0f;
    for (const auto& line : statusLines()) {
        gui::label({10.0f, y}, line, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), 18.0f);
        // The four lines land at heights 10, 30, 50 and 70.
        y += 20.0f;
    }
}

MECHDRIVE_CLASS(AIControll) {
    cls.staticField("manager", &AIControll::manager)
        .field("showStatus", &AIControll::showStatus)
        .field("maxVehicles", &AIControll::maxVehicles)
        .field("maxHumans", &AIControll::maxHumans)
        .field("maxEnimes", &AIControll::maxEnimes)
        .field("maxMines", &AIControll::maxMines)
        .field("vehiclesTemplates", &AIControll::vehiclesTemplates)
        .field("humansTemplates", &AIControll::humansTemplates)
        .field("enemyTemplates", &AIControll::enemyTemplates)
        .field("enemyCar", &AIControll::enemyCar)
        .field("enemyCroc", &AIControll::enemyCroc)
        .field("EnemyZombie", &AIControll::EnemyZombie)
        .field("EnemySpiders", &AIControll::EnemySpiders)
        .field("tank", &AIControll::tank)
        .field("heli", &AIControll::heli)
        .field("zombie", &AIControll::zombie)
        .field("mineTemplate", &AIControll::mineTemplate)
        .field("playerCamera", &AIControll::playerCamera)
        .field("currentVehicles", &AIControll::currentVehicles)
        .field("currentHumans", &AIControll::currentHumans)
        .field("currentEnemies", &AIControll::currentEnemies)
        .field("currentMines", &AIControll::currentMines)
        .field("player", &AIControll::player)
        .field("frameCount", &AIControll::frameCount)
        .field("dt", &AIControll::dt)
        .field("fps", &AIControll::fps)
        .field("updateRate", &AIControll::updateRate)
        .op("repeating", &AIControll::repeating);
}
