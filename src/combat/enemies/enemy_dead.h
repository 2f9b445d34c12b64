#pragma once

#include "platform/platform.h"

// Receives the death notification "OnDead" on enemy wrecks, so the broadcast
// finds a listener; the score it names is paid by the damage model.
class EnemyDead final : public platform::Behaviour {
public:
    int ScoreAdd = 250;

    void OnDead() {}
};
