#include "level/shake_object.h"

using namespace platform;

void ShakeObject::ShakeCamera(float shakePower, float shakeDuration) {
    shakeAmount = shakePower;
    shakeTimer = shakeDuration;
}

void ShakeObject::onFrame(const Frame& frame) {
    if (shakeTimer < 0.0f) return;
    const glm::vec2 jolt = scene().random().insideUnitCircle() * shakeAmount;
    glm::vec3 at = object().transform().localPosition();
    at.x += jolt.x;
    at.y += jolt.y;
    object().transform().setLocalPosition(at);
    shakeTimer -= frame.dt;
}

MECHDRIVE_CLASS(ShakeObject) {
    cls.field("shakeTimer", &ShakeObject::shakeTimer)
        .field("shakeAmount", &ShakeObject::shakeAmount)
        .op("ShakeCamera", &ShakeObject::ShakeCamera);
}
