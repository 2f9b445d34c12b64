#pragma once

#include "platform/engine.h"

namespace app {

// With the debug overlay on (F3), hands the physics world's collider outlines
// and the navigation mesh's polygon edges to the renderer each frame. Only
// reads the services a scene already has; it never creates one.
class DebugOverlay final : public platform::System {
public:
    explicit DebugOverlay(platform::Engine& engine) : m_engine(engine) {}
    void afterLate(platform::Scene& scene, const platform::Frame& frame) override;

private:
    platform::Engine& m_engine;
};

}  // namespace app
