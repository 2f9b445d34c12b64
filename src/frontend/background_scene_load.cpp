#include "frontend/background_scene_load.h"

MECHDRIVE_CLASS(BackgroundSceneLoad) {
    cls.field("sceneName", &BackgroundSceneLoad::sceneName)
        .field("progress", &BackgroundSceneLoad::progress)
        .field("isDone", &BackgroundSceneLoad::isDone);
}
