#include "content/gameplay/health_bar_3d.h"

#include <algorithm>

#include "level/game_manager.h"
#include "platform/widgets.h"

using namespace platform;

void HealthBar3D::onLateFrame(const Frame&) {
    float share = 1.0f;
    if (auto* slider = object().getComponent<Slider>()) {
        const float span = slider->maxValue - slider->minValue;
        share = span > 0.0f ? (slider->value - slider->minValue) / span : 0.0f;
    } else if (auto* image = object().getComponent<Image>()) {
        share = image->fillAmount;
    }
    shown = std::clamp(share, 0.0f, 1.0f);
    if (fill) {
        Transform& t = fill->transform();
        const glm::vec3 s = t.localScale();
        t.setLocalScale({std::max(0.001f, width * shown), s.y, s.z});
        t.setLocalPosition({-0.5f * width * (1.0f - shown), 0.0f, -0.01f});
    }
    // The level manager knows the camera in use; looking it up in the scene
    // for every bar would cost a walk of the whole scene a bar a frame.
    const GameManager* gm = GameManager::instance.get();
    if (gm && gm->activeCamera) {
        const glm::vec3 away = transform().position() - gm->activeCamera->transform().position();
        if (glm::dot(away, away) > 1e-6f) transform().setRotation(lookRotation(glm::normalize(away)));
    }
}

MECHDRIVE_CLASS(HealthBar3D) {
    cls.field("fill", &HealthBar3D::fill).field("width", &HealthBar3D::width).field("shown", &HealthBar3D::shown);
}
