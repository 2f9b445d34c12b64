#pragma once

#include <vector>

#include "platform/platform.h"

namespace platform {
class NavMeshAgent;
}

// Shows the rooster group on career level 14 only, 0.75 s after the level
// starts.
class RoosterEnabler final : public platform::Behaviour {
public:
    static constexpr int kRoosterLevel = 14;
    platform::Ref<platform::Object> roostersParent;

    void EnableRoosters();

protected:
    void onStart() override;
};

// Walks its agent once to the first of `points`.
class Movement_Navmesh final : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Object>> points;
    platform::Ref<platform::NavMeshAgent> NavMeshAgent;

protected:
    void onStart() override;
};

// Set up in the scenes but without a rule of their own: what they hold is
// kept for the designers, and nothing reads it.
class RoosterDistance final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> player;
    float distance = 0.0f;
};

class RoosterSeason final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> roosters;
    bool season = false;
};

class Plane_AI final : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Object>> waypoints;
    float speed = 0.0f;
};
