#include "level/generate.h"

#include "platform/render/components.h"
#include "progress/game_modes.h"

using namespace platform;

Ref<Generate> Generate::instance;
bool Generate::active = false;

// The level selection belongs to the front end, which gameplay may not link:
// its static flag is reached through the registry by name. Reading it tells
// whether that screen had been opened before; the run then marks it true.
void Generate::markLevelSelection() {
    levelSelectionSeen = false;
    const ClassInfo* selection = Registry::global().find("LevelSelection");
    const FieldInfo* flag = selection ? selection->field("cutSceneState") : nullptr;
    bool seen = false;
    if (!flag || !flag->isStatic || !flag->get(nullptr, 0).toBool(seen) || !flag->set(nullptr, 0, Value(true))) {
        Log::warning("LevelSelection.cutSceneState is not in this build; reading it as false");
        return;
    }
    levelSelectionSeen = seen;
}

void Generate::onStart() {
    markLevelSelection();
    mode_is = progress::storedMode();
    const Template* root = nullptr;
    if (mode_is == progress::kCareer) {
        instance = Ref<Generate>(this);
        active = false;
        if (scene().name() == "GamePlay") root = gener;
    } else if (mode_is == progress::kMultiplayer) {
        root = multiplayer_template;
    } else if (mode_is == progress::kPoint) {
        root = points_mode;
    }
    if (root) spawnedRoot = Ref<Object>(&scene().spawn(*root));

    const int map = progress::keys::map_is.get();
    if (skyboxes.empty()) return;
    if (map < 0 || map >= static_cast<int>(skyboxes.size()) || skyboxes[static_cast<size_t>(map)].empty()) {
        Log::warning(std::string("environment: \"") + progress::keys::map_is.name() + "\" holds " +
                     std::to_string(map) + ", keeping the default sky");
        return;
    }
    if (auto* sky = scene().findFirst<Sky>(true)) sky->material = skyboxes[static_cast<size_t>(map)];
}

MECHDRIVE_CLASS(Generate) {
    cls.instance(&Generate::instance)
        .staticField("active", &Generate::active)
        .field("myCutScene", &Generate::myCutScene)
        .field("gener", &Generate::gener)
        .field("multiplayer_template", &Generate::multiplayer_template)
        .field("points_mode", &Generate::points_mode)
        .field("skyboxes", &Generate::skyboxes)
        .field("mode_is", &Generate::mode_is)
        .field("spawnedRoot", &Generate::spawnedRoot)
        .field("levelSelectionSeen", &Generate::levelSelectionSeen);
}
