/*
 * Collects coloured line segments in one list shared by the whole program. Boxes and spheres are
 * broken down into calls to line(), so the list holds nothing but segments. The enabled switch is
 * tested on adding, and a drawer reads lines() and then calls clear().
 */
#include "platform/render/debug_draw.h"

#include <cmath>

namespace platform {

namespace {
struct State {
    bool enabled = false;
    std::vector<DebugDraw::Line> lines;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void DebugDraw::setEnabled(bool enabled) {
    state().enabled = enabled;
    // Emptying the list here keeps old lines from reappearing when drawing is enabled again.
    if (!enabled) state().lines.clear();
}
bool DebugDraw::enabled() { return state().enabled; }

void DebugDraw::line(const glm::vec3& a, const glm::vec3& b, const glm::vec4& color) {
    if (state().enabled) state().lines.push_back({a, b, color});
}

void DebugDraw::box(const glm::vec3& c, const glm::vec3& h, const glm::quat& r, const glm::vec4& color) {
    if (!state().enabled) return;
    glm::vec3 p[8];
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the sign of one axis: i = 5 gives (+1, -1, +1).
        const glm::vec3 s{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        p[i] = c + r * (s * h);
    }
    // The twelve edges join corners that differ in exactly one sign bit.
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Joining only from the corner whose bit is clear draws each edge once: corner 0 joins
            // 1, 2 and 4, and corner 7 starts none.
            if (!(i & bit)) line(p[i], p[i | bit], color);
        }
    }
}

void DebugDraw::sphere(const glm::vec3& c, float radius, const glm::vec4& color) {
    if (!state().enabled) return;
    const int n = 24;
    for (int axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < n; ++i) {
            auto at = [&](int k) {
                const float a = 6.2831853f * static_cast<float>(k) / n;
                glm::vec3 v{std::cos(a) * radius, std::sin(a) * radius, 0.0f};
                // The circle starts in the XY plane; axis 1 lays it in XZ and axis 2 in YZ.
                if (axis == 1) v = {v.x, 0.0f, v.y};
                if (axis == 2) v = {0.0f, v.x, v.y};
                return c + v;
            };
            line(at(i), at(i + 1), color);
        }
    }
}

const std::vector<DebugDraw::Line>& DebugDraw::lines() { return state().lines; }
void DebugDraw::clear() { state().lines.clear(); }

}  // namespace platform
