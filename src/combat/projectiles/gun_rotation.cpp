/*
 * Adds up the look axis into one clamped turn each frame and sets it as the object's local
 * rotation, replacing any other local rotation. The same turn value then drives the sideways place
 * of _fire, if there is one.
 */
#include "combat/projectiles/gun_rotation.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/platform.h"

using namespace platform;

void GunRotation::onFrame(const Frame& frame) {
    const float look = scene().engine().input().getAxis("Mouse X");
    // A look of 1 at sensitivity 15, speed 1 and a 0.02 s frame adds 0.3. std::clamp needs
    // minimumX to be no greater than maximumX.
    rotationX = std::clamp(rotationX + look * sensitivityX * frame.dt * speed, minimumX, maximumX);
    transform().setLocalRotation(quatFromEuler({0.0f, rotationX, 0.0f}));
    if (!_fire) return;
    // Sorting the two limits lets minX and maxX be set in either order. The turn is used directly
    // as a position: a turn of 30 within -1..1 gives 1.
    _moveX = std::clamp(rotationX, std::min(minX, maxX), std::max(minX, maxX));
    Transform& t = _fire->transform();
    const glm::vec3 p = t.localPosition();
    t.setLocalPosition({_moveX, p.y, p.z});
}

MECHDRIVE_CLASS(GunRotation) {
    cls.field("smooth", &GunRotation::smooth)
        .field("tiltAngle", &GunRotation::tiltAngle)
        .field("speed", &GunRotation::speed)
        .field("sensitivityX", &GunRotation::sensitivityX)
        .field("minimumX", &GunRotation::minimumX)
        .field("maximumX", &GunRotation::maximumX)
        .field("minX", &GunRotation::minX)
        .field("maxX", &GunRotation::maxX)
        .field("_fire", &GunRotation::_fire)
        .field("_moveX", &GunRotation::_moveX)
        .field("_moveY", &GunRotation::_moveY)
        .field("rotationX", &GunRotation::rotationX)
        .field("rotationY", &GunRotation::rotationY);
}
