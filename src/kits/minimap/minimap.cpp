/*
 * Draws markers in the scene as icons on a radar-like map around a tracked object. refresh()
 * gathers the enabled markers, has project() turn each world position into an offset on the map,
 * and shows or hides one pooled icon per marker. The three marker lists are rebuilt together and
 * share their index with the icons.
 */
#include "kits/minimap/minimap.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/ui/ui.h"

using namespace platform;

namespace kits {

// Height is ignored. A marker exactly at maxDistance still counts, and one beyond it gives
// nullopt.
std::optional<glm::vec2> Minimap::project(glm::vec3 centre, float yawDegrees, glm::vec3 world, float maxDistance,
                                          float radius) {
    const glm::vec2 offset{world.x - centre.x, world.z - centre.z};
    if (glm::length(offset) > maxDistance) return std::nullopt;
    const float yaw = glm::radians(yawDegrees);
    const float c = std::cos(yaw), s = std::sin(yaw);
    // Into the heading's frame: its right is the map's +x, its forward the map's +y.
    const glm::vec2 local{offset.x * c - offset.y * s, offset.x * s + offset.y * c};
    // Heading 90 (+x) with a marker 10 m along +x gives local (0, 10), straight up the map; at
    // radius 100 and range 50 it lands at (0, 20). A zero range would divide by zero, so its scale
    // is 0.
    const float scale = maxDistance > 0.0f ? radius / maxDistance : 0.0f;
    return local * scale;
}

float Minimap::mapRadius() const {
    const RectLayout* layout = object().getComponent<RectLayout>();
    if (!layout) return 100.0f;
    // Half the shorter side, so the circle fits: 200 by 160 gives 80.
    return 0.5f * std::min(layout->sizeDelta.x, layout->sizeDelta.y);
}

// `index` may be at most the pool's size, since a new icon is appended at the end; refresh()
// counts up from 0 and keeps to this. A slot whose object has been destroyed gets a new one in the
// same place.
Object& Minimap::icon(size_t index) {
    if (index < m_icons.size()) {
        if (Object* alive = m_icons[index].get()) return *alive;
    }
    Object& o = scene().createObject("Icon" + std::to_string(index), &object());
    o.addComponent<RectLayout>();
    // Keeps the icons from catching pointer hits meant for the UI beneath them.
    o.addComponent<Image>().raycastTarget = false;
    if (index < m_icons.size()) m_icons[index] = Ref<Object>(&o);
    else m_icons.emplace_back(&o);
    return o;
}

void Minimap::refresh() {
    markerObjects.clear();
    markerPositions.clear();
    markerShown.clear();
    shownCount = 0;
    const Object* tracked = target.get();
    const glm::vec3 centre = tracked ? tracked->transform().position() : glm::vec3(0.0f);
    float yaw = 0.0f;
    if (tracked && rotateWithTarget) {
        const glm::vec3 f = tracked->transform().forward();
        yaw = glm::degrees(std::atan2(f.x, f.z));
    }
    const float radius = mapRadius();
    const auto markers = scene().findAll<MinimapMarker>();
    size_t index = 0;
    for (MinimapMarker* marker : markers) {
        // Disabled markers take neither a list entry nor an icon, while enabled ones out of range,
        // or without a target, take both and are marked as not shown.
        if (!marker->enabled()) continue;
        glm::vec2 place{0.0f};
        bool shown = false;
        if (tracked) {
            if (const auto at = project(centre, yaw, marker->transform().position(), maxRadarDistance, radius)) {
                place = *at;
                shown = true;
            }
        }
        markerObjects.emplace_back(&marker->object());
        markerPositions.push_back(place);
        markerShown.push_back(shown ? 1 : 0);
        Object& o = icon(index++);
        if (o.activeSelf() != shown) o.setActive(shown);
        if (!shown) continue;
        ++shownCount;
        // project() measures from the map's centre, hence the 0.5, 0.5. Size, colour and sprite
        // are set on every refresh because a slot may serve a different marker than last time.
        o.getComponent<RectLayout>()->place(0.5f, 0.5f, place.x, place.y, marker->size, marker->size);
        Image* image = o.getComponent<Image>();
        image->color = marker->color;
        image->sprite = marker->icon;
    }
    // Hides icons left from a refresh with more markers: with five in the pool and three markers
    // now, slots 3 and 4 are switched off but kept for reuse.
    for (size_t i = index; i < m_icons.size(); ++i) {
        if (Object* o = m_icons[i].get(); o && o->activeSelf()) o->setActive(false);
    }
}

}  // namespace kits

using kits::Minimap;
using kits::MinimapMarker;

MECHDRIVE_CLASS_NAMED(MinimapMarker, "MinimapMarker") {
    cls.field("color", &MinimapMarker::color).field("icon", &MinimapMarker::icon).field("size", &MinimapMarker::size);
}

// The marker lists and shownCount hold the result of the last refresh, so scripts should call
// Refresh before reading them after a change.
MECHDRIVE_CLASS_NAMED(Minimap, "Minimap") {
    cls.field("target", &Minimap::target)
        .field("maxRadarDistance", &Minimap::maxRadarDistance)
        .field("rotateWithTarget", &Minimap::rotateWithTarget)
        .field("markerObjects", &Minimap::markerObjects)
        .field("markerPositions", &Minimap::markerPositions)
        .field("markerShown", &Minimap::markerShown)
        .field("shownCount", &Minimap::shownCount)
        .op("SetTarget", [](Minimap& m, Ref<Object> tracked) { m.setTarget(tracked.get()); })
        .op("SetMaxRadarDistance", &Minimap::setMaxRadarDistance)
        .op("Refresh", &Minimap::refresh);
}
