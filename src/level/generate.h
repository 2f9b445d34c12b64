#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// The root spawner of the gameplay scene: places the gameplay root of the
// mode and sets the sky of the chosen environment.
class Generate final : public platform::Behaviour {
public:
    static platform::Ref<Generate> instance;
    // The career root came from the skip path of the cut scene.
    static bool active;

    const platform::Template* gener = nullptr;
    const platform::Template* multiplayer_template = nullptr;
    const platform::Template* points_mode = nullptr;
    platform::Ref<platform::Object> myCutScene;
    std::vector<std::string> skyboxes;
    int mode_is = -1;
    // The root this spawner placed, if any.
    platform::Ref<platform::Object> spawnedRoot;
    // The level selection's flag as this run found it: whether the
    // level-selection screen had been opened before.
    bool levelSelectionSeen = false;

protected:
    void onStart() override;

private:
    void markLevelSelection();
};
