#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

// A blast effect that clears itself away 1.5 s after it starts.
class DestroyBlastEnemies final : public platform::Behaviour {
public:
    static constexpr float kLifetime = 1.5f;
    // Removes the blast at once.
    void Destroy();

protected:
    void onStart() override;
};

// On an enemy spawner with a character health: once that health is spent
// the spawner goes 1.5 s later, and one tagged "EnemySpawn" gives its place
// among the human enemies back, once.
class DestroyEnemySpawner final : public platform::Behaviour {
public:
    static constexpr float kDelay = 1.5f;
    bool lowered = false;    // the human count was lowered for this spawner
    bool scheduled = false;  // its removal is on its way

protected:
    void onFrame(const platform::Frame& frame) override;
};

// A spawner marker: hidden as the scene starts. Its counter runs while fewer
// objects carry `Objectman`'s tag than `enemyCount`, and places nothing.
class Spawner final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> Objectman;
    float timeSpawn = 0.0f;
    int timeSpawnMax = 0;  // 10 when 0 or less
    float enemyCount = 0.0f;
    int radian = 0;

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;
};

// A placeholder the designers drop where objects may appear; it does nothing.
class ObjectSpawner final : public platform::Behaviour {};
