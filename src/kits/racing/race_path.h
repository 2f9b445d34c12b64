#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace kits {

// A closed loop of waypoints on the ground (heights are ignored for
// distances). Waypoint 0 is the start and finish line.
class RacePath {
public:
    RacePath() = default;
    explicit RacePath(std::vector<glm::vec3> points);

    int count() const { return static_cast<int>(m_points.size()); }
    bool usable() const { return m_points.size() >= 2 && m_length > 0.0f; }
    const glm::vec3& point(int index) const { return m_points[static_cast<size_t>(wrap(index))]; }
    float length() const { return m_length; }
    // Distance along the loop from waypoint 0 to waypoint `index`.
    float distanceTo(int index) const { return m_cumulative[static_cast<size_t>(wrap(index))]; }
    // The point `distance` metres along the loop from waypoint 0, any lap.
    glm::vec3 pointAt(float distance) const;
    int wrap(int index) const;

private:
    std::vector<glm::vec3> m_points;
    std::vector<float> m_cumulative;
    float m_length = 0.0f;
};

// How far one racer has come: laps done, the waypoint it heads for, and the
// distance from the start line counting every lap.
struct RaceProgress {
    int lap = 0;
    int next = 1;
    float distance = 0.0f;

    // Moves on past every waypoint the racer at `position` has reached (within
    // `radius`) or passed (beyond the plane through it across the segment),
    // then measures the distance. Crossing waypoint 0 completes a lap.
    void update(const RacePath& path, const glm::vec3& position, float radius);
};

}  // namespace kits
