/*
 * Adds each frame's share of yaw to the object's local angles; at 28 degrees a second, half a
 * second turns it 14.
 */
#include "content/frontend/selection_turntable.h"

#include <glm/gtc/quaternion.hpp>

using namespace platform;

void SelectionTurntable::onFrame(const Frame& frame) {
    Transform& t = object().transform();
    glm::vec3 e = t.localEulerAngles();
    e.y += degreesPerSecond * frame.dt;
    if (e.y >= 360.0f) e.y -= 360.0f;
    t.setLocalEulerAngles(e);
}

MECHDRIVE_CLASS(SelectionTurntable) { cls.field("degreesPerSecond", &SelectionTurntable::degreesPerSecond); }
