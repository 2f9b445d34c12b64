// What a civilian's death means in a level: the level manager's warning
// against harming civilians.
#include "kits/character_ai/civilian_ai.h"
#include "level/game_manager.h"

namespace {

void installCivilianRules() {
    kits::CivilianAI::deathRule() = [](kits::CivilianAI&) {
        if (GameManager::instance) GameManager::instance->DontHarm();
    };
}

[[maybe_unused]] const bool kInstalled = (installCivilianRules(), true);

}  // namespace
