#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
class NavMeshAgent;
}  // namespace platform

namespace kits {

// A person walking `waypoint_container` on the navigation mesh: it heads for
// the point at `counter` and, within `stop_distance` of it (along the
// ground), moves on to the next, after the last the first again.
class CivilianAI : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Object>> waypoint_container;
    int counter = 0;
    float stop_distance = 1.0f;
    bool follow_waypints = false;
    std::vector<std::string> deathSoundClips;

    float removeAfter = 2.0f;  // seconds from death to removal
    // Walkers that meet head-on in a crowd can stand nose to nose for good:
    // one that has gone less than a step in this long turns round and
    // walks its waypoints the other way, and the way clears.
    float stuckSeconds = 2.0f;
    float limpSpeed = 10.0f;   // a strike faster than this knocks it over
    std::string strikerTag = "Player";

    // Read back: the one death has begun.
    bool dead = false;

    void DestroyCivilian();

    // What a death means to the game (a warning to the player, say): called
    // once per civilian, before the body goes. Empty: nothing more.
    static std::function<void(CivilianAI&)>& deathRule();

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;
    void onCollisionEnter(const platform::Collision& c) override;

private:
    platform::Object* pointAt(int index) const;
    void headFor(int index);
    void fallLimp();
    void checkProgress(float dt);
    platform::Ref<platform::NavMeshAgent> m_agent;
    bool m_heading = false;
    float m_sinceCheck = 0.0f;
    int m_step = 1;  // +1 forward through the list, -1 back
    glm::vec3 m_checkedAt{0.0f};
};

// Removes its object `seconds` after it first runs; switched off before
// then, it never does.
class SelfDestructTimer : public platform::Behaviour {
public:
    float seconds = 30.0f;
    float elapsed = 0.0f;  // read back

protected:
    void onFrame(const platform::Frame& frame) override;

private:
    bool m_armed = false;
};

}  // namespace kits
