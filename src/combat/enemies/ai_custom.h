#pragma once

#include <vector>

#include "platform/platform.h"

namespace platform {
class NavMeshAgent;
class Rigidbody;
}  // namespace platform
class LevelStats;

// The navigation patrol of crocodiles and tanks: walks a loop of waypoints
// (the point level's crocodile or tank points in point mode), or chases the
// player when spawned to. With no waypoints at all it keeps chasing the
// player rather than standing on an empty list.
class AI_custom final : public platform::Behaviour {
public:
    static constexpr float kChaseRefresh = 0.5f;  // seconds between new paths to a moving player

    bool is_point_mode = false;
    bool is_crocodile = true;
    platform::Ref<platform::NavMeshAgent> agent;
    std::vector<platform::Ref<platform::Object>> waypoint_container;
    platform::Ref<platform::Object> target_waypoint;
    float distance = 0.0f;
    float stop_distance = 3.0f;
    int counter = -1;
    bool local_moving_bool = false;
    platform::Ref<platform::Object> track_mesh_renderer;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<::LevelStats> LevelStats;
    bool spawnnerObj = false;

    void stop_movement();
    void start_movement();

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;

private:
    void setWalk(bool on);
    void headFor(platform::Object* where);
    platform::Object* nextWaypoint();
    float m_chaseIn = 0.0f;
    bool m_issued = false;
};
