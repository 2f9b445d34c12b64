/*
 * Eases a camera towards a point behind and above its target in the late frame step, while its aim
 * is set anew each time without easing.
 */
#include "kits/weapons/missile_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/frame.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/transform.h"

namespace kits {

using namespace platform;

void MissileCamera::onLateFrame(const Frame& frame) {
    if (!target) return;
    const Transform& t = target->transform();
    const glm::vec3 goal = t.position() - t.forward() * distance + glm::vec3(0.0f, height, 0.0f);
    // With damping 8 and a 0.1 s frame this is about 0.55, so just over half the gap closes
    // whatever the frame rate.
    const float k = damping > 0.0f ? 1.0f - std::exp(-damping * frame.dt) : 1.0f;
    transform().setPosition(transform().position() + (goal - transform().position()) * std::clamp(k, 0.0f, 1.0f));
    transform().lookAt(t.position() + t.forward() * distance);
}

MECHDRIVE_CLASS(MissileCamera) {
    cls.field("target", &MissileCamera::target)
        .field("distance", &MissileCamera::distance)
        .field("height", &MissileCamera::height)
        .field("damping", &MissileCamera::damping);
}

}  // namespace kits
