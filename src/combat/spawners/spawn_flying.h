#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
struct Template;
}  // namespace platform
namespace kits {
class WaypointRoute;
}

// Wakes the flying enemies of a level once the player takes to the air: two
// seconds after it starts and then every second, while the level manager's
// `spawnFlying` is set, it activates every waypoint holder.
class SpawnFlying final : public platform::Behaviour {
public:
    static constexpr float kFirstLook = 2.0f;
    static constexpr float kLookEvery = 1.0f;

    int max = 3;                      // kept for the designers; nothing reads it
    int current = 0;                  // likewise
    platform::Ref<platform::Object> player;  // likewise
    std::vector<platform::Ref<platform::Object>> waypointHolders;

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;

private:
    void look();
    float m_nextLook = kFirstLook;
};

// One flying enemy per activation: as its object becomes active it places
// `template` at `spawnPoint` (upright) and sends it round `wpHolder`. It
// spawns again only after being deactivated and activated again. Flying
// enemies are not the director's: they hold no place in its counts.
class SpawnFlyingEnemies final : public platform::Behaviour {
public:
    platform::Ref<kits::WaypointRoute> wpHolder;
    platform::Ref<platform::Object> spawnPoint;
    const platform::Template* template_ = nullptr;

    // The enemy the last activation placed, while it lives.
    platform::Ref<platform::Object> spawned;

protected:
    void onEnable() override;
};
