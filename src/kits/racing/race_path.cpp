/*
 * Turns waypoints into a closed loop with running ground distances and tracks one racer's way
 * around it. The constructor sums the sides once, and pointAt and update rely on those sums.
 * Distances ignore height, while the points handed back keep an interpolated one.
 */
#include "kits/racing/race_path.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace kits {

namespace {

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

RacePath::RacePath(std::vector<glm::vec3> points) : m_points(std::move(points)) {
    m_cumulative.assign(m_points.size(), 0.0f);
    // The extra pass with i equal to the count closes the loop back to point 0: a 10 m square
    // gives sums 0, 10, 20, 30 and a length of 40.
    for (size_t i = 1; i <= m_points.size() && m_points.size() >= 2; ++i) {
        const float segment = glm::length(flat(m_points[i % m_points.size()] - m_points[i - 1]));
        if (i < m_points.size()) m_cumulative[i] = m_cumulative[i - 1] + segment;
        else m_length = m_cumulative[i - 1] + segment;
    }
}

int RacePath::wrap(int index) const {
    const int n = count();
    if (n == 0) return 0;
    return ((index % n) + n) % n;
}

glm::vec3 RacePath::pointAt(float distance) const {
    if (!usable()) return m_points.empty() ? glm::vec3(0.0f) : m_points.front();
    float d = std::fmod(distance, m_length);
    if (d < 0.0f) d += m_length;
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const float start = m_cumulative[static_cast<size_t>(i)];
        const float end = i + 1 < n ? m_cumulative[static_cast<size_t>(i + 1)] : m_length;
        if (d <= end || i == n - 1) {
            const float span = end - start;
            const float t = span > 0.0f ? (d - start) / span : 0.0f;
            return point(i) + (point(i + 1) - point(i)) * t;
        }
    }
    return m_points.front();
}

void RaceProgress::update(const RacePath& path, const glm::vec3& position, float radius) {
    if (!path.usable()) return;
    const int n = path.count();
    next = path.wrap(next);
    float t = 0.0f;
    float span = 0.0f;
    // At most one lap of waypoints per update: a racer teleported across the
    // map must not score laps for it.
    for (int guard = 0; guard <= n; ++guard) {
        const glm::vec3 from = path.point(next - 1);
        const glm::vec3 to = path.point(next);
        const glm::vec3 segment = flat(to - from);
        span = glm::length(segment);
        const glm::vec3 offset = flat(position - from);
        // The share of the side covered, measured along it. A side of no length counts as passed,
        // so two waypoints on one spot do not hold a racer up.
        t = span > 0.0f ? glm::dot(offset, segment) / (span * span) : 1.0f;
        const bool reached = glm::length(flat(position - to)) <= radius || t >= 1.0f;
        // The last pass only measures, so t and span belong to the final `next` after at most n
        // moves.
        if (!reached || guard == n) break;
        if (next == 0) ++lap;
        next = path.wrap(next + 1);
    }
    // Before the start line on the first lap a racer is behind it, so a grid
    // spread out behind waypoint 0 ranks front to back.
    const bool onGrid = lap == 0 && path.wrap(next - 1) == 0;
    // Elsewhere, a racer credited with a waypoint early, by radius, can have a negative t on the
    // new side; the 0 holds its distance at that waypoint.
    const float lo = onGrid ? -std::numeric_limits<float>::infinity() : 0.0f;
    const float along = std::clamp(t, lo, 1.0f) * span;
    const float lapStart = static_cast<float>(lap) * path.length();
    const int previous = path.wrap(next - 1);
    // On lap 1 of a 40 m square, 4 m past waypoint 1, this is 40 + 10 + 4 = 54.
    distance = lapStart + path.distanceTo(previous) + along;
}

}  // namespace kits
