#pragma once

#include "platform/component.h"
#include "platform/handle.h"

class PlaneController;

// Locks the flying car's missile mount on the nearest live enemy ahead:
// within `range` metres and `angle` degrees of the nose. A target that dies,
// falls out of the cone or goes away is let go.
class MissileLock final : public platform::Behaviour {
public:
    platform::Ref<PlaneController> plane;
    float range = 150.0f;
    float angle = 20.0f;
    float interval = 0.2f;  // seconds between looks round
    platform::Ref<platform::Object> locked;

    // The enemy the nose would lock now (nullptr for none).
    platform::Object* pick() const;

protected:
    void onFrame(const platform::Frame& frame) override;
    void onDisable() override;

private:
    float m_wait = 0.0f;
};
