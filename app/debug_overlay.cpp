/*
 * Draws debug lines in each frame while DebugDraw is switched on, green for physics and blue for
 * navigation. A service that isn't there is skipped.
 */
#include "app/debug_overlay.h"

#include <vector>

#include "platform/nav/navmesh.h"
#include "platform/physics/physics.h"
#include "platform/render/debug_draw.h"

namespace app {

void DebugOverlay::afterLate(platform::Scene&, const platform::Frame&) {
    if (!platform::DebugDraw::enabled()) return;
    std::vector<platform::DebugLine> lines;
    if (auto* physics = m_engine.findSystem<platform::PhysicsWorld>()) {
        physics->debugLines(lines);
        for (const auto& l : lines) platform::DebugDraw::line(l.from, l.to, {0.2f, 1.0f, 0.3f, 1.0f});
    }
    // Both sources share this vector, so physics lines must not stay to be redrawn in blue.
    lines.clear();
    if (auto* nav = m_engine.findSystem<platform::NavMesh>()) {
        nav->debugLines(lines);
        for (const auto& l : lines) platform::DebugDraw::line(l.from, l.to, {0.3f, 0.6f, 1.0f, 1.0f});
    }
}

}  // namespace app
