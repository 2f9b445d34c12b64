/*
 * On start this picks a root template by the stored game mode, spawns it, then gives the scene's
 * sky the material the stored map selects. The two steps are independent: a mode without a root
 * still gets its sky, and a bad map index leaves the spawned root in place.
 */
#include "level/generate.h"

#include "platform/render/components.h"
#include "progress/game_modes.h"
#include "progress/scene_flags.h"

using namespace platform;

Ref<Generate> Generate::instance;
bool Generate::active = false;

// The level selection's flag tells whether that screen had been opened
// before; the run then marks it true.
void Generate::markLevelSelection() {
    // Read before the flag is set below; in the other order levelSelectionSeen would always come
    // out true.
    levelSelectionSeen = progress::SceneFlags::cutSceneState;
    progress::SceneFlags::cutSceneState = true;
}

void Generate::onStart() {
    markLevelSelection();
    mode_is = progress::storedMode();
    const Template* root = nullptr;
    if (mode_is == progress::kCareer) {
        instance = Ref<Generate>(this);
        active = false;
        // In any other scene root stays null and nothing is spawned, yet instance is already
        // published and active reset.
        if (scene().name() == "GamePlay") root = gener;
    } else if (mode_is == progress::kMultiplayer) {
        root = multiplayer_template;
    } else if (mode_is == progress::kPoint) {
        root = points_mode;
    }
    if (root) spawnedRoot = Ref<Object>(&scene().spawn(*root));

    const int map = progress::keys::map_is.get();
    if (skyboxes.empty()) return;
    // An empty entry counts as unusable, just like an index out of range.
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
