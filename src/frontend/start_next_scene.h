#pragma once

#include "platform/platform.h"

// A scene that leads on by itself: when it starts it waits
// `mPlaySceneInSeconds` of game time, then loads build index `mNextScene`.
class StartNextScene final : public platform::Behaviour {
public:
    float mPlaySceneInSeconds = 6.0f;
    int mNextScene = 1;

protected:
    void onStart() override;

private:
    platform::Sequence playNext();
};
