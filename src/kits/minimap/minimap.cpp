/*
 * Shows the scene's enabled markers as icons on a UI map centred on a tracked object. Each
 * placing, from the late frame hook or refresh(), gathers the markers, settles the radar distance,
 * projects each marker's ground offset into map units and updates its icon. Within one placing,
 * marker i, entry i of the four public lists and slot i of m_icons belong together, but a slot may
 * serve another marker next time. The icon objects and the eased range carry over between
 * placings.
 */
#include "kits/minimap/minimap.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/ui/ui.h"

using namespace platform;

namespace kits {

// Height is ignored: distance and direction are taken on the XZ plane. With yaw 90, range 100 and
// radius 160, a point 10 along +X turns to (0, 10) and lands at (0, 16), straight up on the map.
std::optional<glm::vec2> Minimap::project(glm::vec3 centre, float yawDegrees, glm::vec3 world, float maxDistance,
                                          float radius) {
    const glm::vec2 offset{world.x - centre.x, world.z - centre.z};
    if (glm::length(offset) > maxDistance) return std::nullopt;
    const float yaw = glm::radians(yawDegrees);
    const float c = std::cos(yaw), s = std::sin(yaw);
    // Into the heading's frame: its right is the map's +x, its forward the map's +y.
    const glm::vec2 local{offset.x * c - offset.y * s, offset.x * s + offset.y * c};
    // A zero range passes the test above only for a point exactly at the centre, so the guard
    // avoids 0/0 there.
    const float scale = maxDistance > 0.0f ? radius / maxDistance : 0.0f;
    return local * scale;
}

float Minimap::mapRadius() const {
    const RectLayout* layout = object().getComponent<RectLayout>();
    if (!layout) return 100.0f;
    return 0.5f * std::min(layout->sizeDelta.x, layout->sizeDelta.y);
}

// Reuses the icon in this slot, or builds a new one if the slot is new or its object has gone.
// Callers must ask for slots in rising order from 0, since a new one is appended and lands at
// `index` only when that equals the list's size.
Object& Minimap::icon(size_t index) {
    if (index < m_icons.size()) {
        if (Object* alive = m_icons[index].get()) return *alive;
    }
    Object& o = scene().createObject("Icon" + std::to_string(index), &object());
    o.addComponent<RectLayout>();
    o.addComponent<Image>().raycastTarget = false;
    if (index < m_icons.size()) m_icons[index] = Ref<Object>(&o);
    else m_icons.emplace_back(&o);
    return o;
}

void Minimap::refresh() { place(-1.0f); }

// The nearest others are picked from a by-value copy because nth_element reorders it.
float Minimap::wantedRange(const std::vector<float>& keep, std::vector<float> others) const {
    // Markers sit at most this share of the radius out, clear of the rim.
    constexpr float kEdgeShare = 0.8f;
    float reach = 0.0f;
    for (float d : keep) reach = std::max(reach, d);
    if (nearestInView > 0 && !others.empty()) {
        // With 3 wanted from distances 10, 30, 50, 70, k is 2 and reach becomes 50, giving a range
        // of 50 / 0.8 = 62.5. With fewer others than wanted, k falls on the furthest one.
        const size_t k = std::min(others.size(), static_cast<size_t>(nearestInView)) - 1;
        std::nth_element(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(k), others.end());
        reach = std::max(reach, others[k]);
    }
    // std::clamp needs its low bound no higher than its high one, so a minimum set above the
    // maximum gives way to the maximum.
    const float low = std::min(minRadarDistance, maxRadarDistance);
    return std::clamp(reach / kEdgeShare, low, maxRadarDistance);
}

void Minimap::place(float seconds) {
    markerObjects.clear();
    markerPositions.clear();
    markerShown.clear();
    markerReach.clear();
    shownCount = 0;
    // With no target the lists still get one entry per marker, but none is shown and every icon is
    // hidden.
    const Object* tracked = target.get();
    const glm::vec3 centre = tracked ? tracked->transform().position() : glm::vec3(0.0f);
    float yaw = 0.0f;
    if (tracked && rotateWithTarget) {
        const glm::vec3 f = tracked->transform().forward();
        yaw = glm::degrees(std::atan2(f.x, f.z));
    }
    const float radius = mapRadius();
    std::vector<MinimapMarker*> markers;
    for (MinimapMarker* marker : scene().findAll<MinimapMarker>()) {
        if (marker->enabled()) markers.push_back(marker);
    }
    auto groundDistance = [&](const MinimapMarker& m) {
        const glm::vec3 p = m.transform().position();
        return glm::length(glm::vec2(p.x - centre.x, p.z - centre.z));
    };

    if (!autoRange || !tracked) {
        radarDistance = maxRadarDistance;
    } else {
        std::vector<float> keep, others;
        for (const MinimapMarker* m : markers) {
            const float d = groundDistance(*m);
            // Kept markers count at any distance, as the clamp in wantedRange() limits the result;
            // others beyond the furthest range could never be shown, so they must not pull the
            // range out.
            if (m->keepInView) keep.push_back(d);
            else if (d <= maxRadarDistance) others.push_back(d);
        }
        const float wanted = wantedRange(keep, std::move(others));
        // About a second to settle; the first placing, or one asked for, takes the range at once.
        constexpr float kEaseRate = 3.0f;
        // A step of 1/60 s closes about 5% of the gap; capping the share at 1 stops a long frame
        // from overshooting the wanted range.
        if (!m_rangeSet || seconds < 0.0f) radarDistance = wanted;
        else radarDistance += (wanted - radarDistance) * std::min(1.0f, seconds * kEaseRate);
        m_rangeSet = true;
    }

    size_t index = 0;
    for (MinimapMarker* marker : markers) {
        glm::vec2 at{0.0f};
        bool shown = false;
        float reach = 0.0f;
        if (tracked) {
            if (const auto p = project(centre, yaw, marker->transform().position(), radarDistance, radius)) {
                at = *p;
                shown = true;
                reach = radius > 0.0f ? glm::length(at) / radius : 0.0f;
            } else if (marker->keepInView) {
                // Beyond the range: on the rim, the way it lies.
                const auto rim = project(centre, yaw, marker->transform().position(), groundDistance(*marker) + 1.0f,
                                         radius);
                // A zero-length vector has no direction to normalize, so on a map of zero radius
                // the marker stays hidden.
                if (rim && glm::length(*rim) > 0.0f) {
                    at = glm::normalize(*rim) * radius;
                    shown = true;
                    reach = 1.0f;
                }
            }
        }
        markerObjects.emplace_back(&marker->object());
        markerPositions.push_back(at);
        markerShown.push_back(shown ? 1 : 0);
        markerReach.push_back(reach);
        // The slot is taken for hidden markers too, which keeps icon and list indices in step.
        Object& o = icon(index++);
        if (o.activeSelf() != shown) o.setActive(shown);
        if (!shown) continue;
        ++shownCount;
        o.getComponent<RectLayout>()->place(0.5f, 0.5f, at.x, at.y, marker->size, marker->size);
        Image* image = o.getComponent<Image>();
        image->color = marker->color;
        image->sprite = marker->icon;
    }
    // Slots left over from a placing with more markers are hidden, not destroyed, and wait for
    // reuse.
    for (size_t i = index; i < m_icons.size(); ++i) {
        if (Object* o = m_icons[i].get(); o && o->activeSelf()) o->setActive(false);
    }
}

}  // namespace kits

using kits::Minimap;
using kits::MinimapMarker;

// These settings are read afresh at each placing, so a change shows the next time the map is
// placed.
MECHDRIVE_CLASS_NAMED(MinimapMarker, "MinimapMarker") {
    cls.field("color", &MinimapMarker::color)
        .field("icon", &MinimapMarker::icon)
        .field("size", &MinimapMarker::size)
        .field("keepInView", &MinimapMarker::keepInView);
}

// SetTarget goes through a lambda because setTarget is overloaded. The marker lists and shownCount
// are rebuilt by place(), so values written to them from outside do not last.
MECHDRIVE_CLASS_NAMED(Minimap, "Minimap") {
    cls.field("target", &Minimap::target)
        .field("maxRadarDistance", &Minimap::maxRadarDistance)
        .field("rotateWithTarget", &Minimap::rotateWithTarget)
        .field("autoRange", &Minimap::autoRange)
        .field("minRadarDistance", &Minimap::minRadarDistance)
        .field("nearestInView", &Minimap::nearestInView)
        .field("radarDistance", &Minimap::radarDistance)
        .field("markerReach", &Minimap::markerReach)
        .field("markerObjects", &Minimap::markerObjects)
        .field("markerPositions", &Minimap::markerPositions)
        .field("markerShown", &Minimap::markerShown)
        .field("shownCount", &Minimap::shownCount)
        .op("SetTarget", [](Minimap& m, Ref<Object> tracked) { m.setTarget(tracked.get()); })
        .op("SetMaxRadarDistance", &Minimap::setMaxRadarDistance)
        .op("Refresh", &Minimap::refresh);
}
