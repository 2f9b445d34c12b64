/*
 * Copies a widget object's shown state onto another, in one direction only, when enabled and again
 * on each frame. Nothing is remembered between runs, so whatever else writes the copied fields on
 * the target is overwritten by the next copy.
 */
#include "content/gameplay/hud_mirror.h"

#include "kits/minimap/minimap.h"
#include "platform/registry.h"
#include "platform/widgets.h"

using namespace platform;

void HudMirror::copy() {
    const Object* from = source.get();
    Object* to = target.get();
    if (!from || !to || from == to) return;
    // setActive is called only when the two differ, not on each frame.
    if (to->activeSelf() != from->activeSelf()) to->setActive(from->activeSelf());
    const Text* text = from->getComponent<Text>();
    // Each kind of widget is copied only if both objects carry it, so a target may have fewer
    // parts than its source.
    if (Text* copyText = to->getComponent<Text>(); text && copyText) copyText->text = text->text;
    const Slider* slider = from->getComponent<Slider>();
    if (Slider* copySlider = to->getComponent<Slider>(); slider && copySlider) {
        copySlider->minValue = slider->minValue;
        copySlider->maxValue = slider->maxValue;
        copySlider->value = slider->value;
    }
    const auto* map = from->getComponent<kits::Minimap>();
    if (auto* copyMap = to->getComponent<kits::Minimap>(); map && copyMap) {
        copyMap->target = map->target;
        copyMap->maxRadarDistance = map->maxRadarDistance;
        copyMap->minRadarDistance = map->minRadarDistance;
        copyMap->autoRange = map->autoRange;
        copyMap->nearestInView = map->nearestInView;
    }
}

MECHDRIVE_CLASS(HudMirror) {
    cls.field("source", &HudMirror::source).field("target", &HudMirror::target).op("Copy", &HudMirror::copy);
}
