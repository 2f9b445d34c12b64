/*
 * Runs the wait as a sequence, so it suspends without blocking the game; when the scene cannot be
 * loaded, a warning is logged and the current scene stays.
 */
#include "frontend/start_next_scene.h"

using namespace platform;

void StartNextScene::onStart() { startSequence(playNext()); }

Sequence StartNextScene::playNext() {
    co_await waitGame(mPlaySceneInSeconds);
    if (!scene().engine().loadScene(mNextScene)) {
        Log::warning("StartNextScene: build index " + std::to_string(mNextScene) + " is not in this build; staying in " +
                     scene().name());
    }
}

MECHDRIVE_CLASS(StartNextScene) {
    cls.field("mPlaySceneInSeconds", &StartNextScene::mPlaySceneInSeconds).field("mNextScene", &StartNextScene::mNextScene);
}
