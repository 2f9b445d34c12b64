#include "level/shake_object.h"

using namespace platform;

void ShakeObject::ShakeCamera(float shakePower, float shakeDuration) {
    shakeAmount = shakePower;
    shakeTimer = shakeDuration;
}

// Each jolt is taken from the rest position, never from the last jolt, so a
// long shake cannot wander off and the camera ends where it started.
void ShakeObject::onFrame(const Frame& frame) {
    if (shakeTimer < 0.0f) {
        settle();
        return;
    }
    Transform& t = object().transform();
    if (!m_shaking) {
        m_rest = t.localPosition();
        m_shaking = true;
    }
    const glm::vec2 jolt = scene().random().insideUnitCircle() * shakeAmount;
    t.setLocalPosition({m_rest.x + jolt.x, m_rest.y + jolt.y, m_rest.z});
    shakeTimer -= frame.dt;
    if (shakeTimer < 0.0f) settle();
}

void ShakeObject::onDisable() { settle(); }

void ShakeObject::settle() {
    if (!m_shaking) return;
    m_shaking = false;
    object().transform().setLocalPosition(m_rest);
}

MECHDRIVE_CLASS(ShakeObject) {
    cls.field("shakeTimer", &ShakeObject::shakeTimer)
        .field("shakeAmount", &ShakeObject::shakeAmount)
        .op("ShakeCamera", &ShakeObject::ShakeCamera);
}
