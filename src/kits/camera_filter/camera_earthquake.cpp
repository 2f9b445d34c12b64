/*
 * Jolts the object's local rotation in the late frame while enabled, under a full-screen tint
 * built once on a child object. The first shaken frame stores the rotation it finds, later jolts
 * build on that stored value, and disabling writes it back before hiding the tint.
 */
#include "kits/camera_filter/camera_earthquake.h"

#include "platform/platform.h"
#include "platform/ui/ui.h"

namespace kits {

using namespace platform;

void CameraEarthquake::onAwake() {
    Object& tintObject = scene().createObject("QuakeTint", &object());
    tintObject.addComponent<Canvas>().sortingOrder = sortingOrder;
    tintObject.addComponent<RectLayout>().stretch();
    auto& image = tintObject.addComponent<Image>();
    image.color = tint;
    image.raycastTarget = false;
    tintObject.setActive(false);
    overlay = Ref<Object>(&tintObject);
}

void CameraEarthquake::onEnable() {
    if (overlay) {
        if (auto* image = overlay->getComponent<Image>()) image->color = tint;
        overlay->setActive(true);
    }
}

void CameraEarthquake::onDisable() {
    settle();
    if (overlay) overlay->setActive(false);
}

// Each jolt is taken from the rest turn, so the quake never drifts.
void CameraEarthquake::onLateFrame(const Frame& frame) {
    if (frame.dt <= 0.0f) return;
    Transform& t = transform();
    // Taken once per quake; settle() clears the flag, so the next quake starts from wherever the
    // camera points then.
    if (!m_shaking) {
        m_rest = t.localRotation();
        m_shaking = true;
    }
    Random& r = scene().random();
    // Roll gets half the range: with degrees at 2.5, x and y stray up to 2.5 and z up to 1.25.
    const glm::vec3 jolt{r.range(-degrees, degrees), r.range(-degrees, degrees), r.range(-degrees, degrees) * 0.5f};
    t.setLocalRotation(m_rest * quatFromEuler(jolt));
}

void CameraEarthquake::settle() {
    // Disabled before a shaken frame, m_rest is still identity or left from an earlier quake, and
    // restoring it would turn the camera wrongly.
    if (!m_shaking) return;
    m_shaking = false;
    transform().setLocalRotation(m_rest);
}

MECHDRIVE_CLASS(CameraEarthquake) {
    cls.field("degrees", &CameraEarthquake::degrees)
        .field("tint", &CameraEarthquake::tint)
        .field("sortingOrder", &CameraEarthquake::sortingOrder)
        .field("overlay", &CameraEarthquake::overlay);
}

}  // namespace kits
