#pragma once

// An overhead map: a UI area (the object's RectLayout, usually with an Image
// for the map's face) on a canvas, centred on a tracked transform. Every
// object carrying a MinimapMarker gets an icon placed where it lies relative
// to the tracked object, turned so the tracked object's forward points up,
// scaled so the radar distance reaches the map's edge; markers beyond the
// radar distance are hidden. Icons are child UI objects, so the painter draws
// them in windowed runs, and their places are fields headless as well.
//
//   map.addComponent<RectLayout>().place(1, 1, -30, -30, 320, 320);
//   map.addComponent<Image>().sprite = "Circle";
//   auto& minimap = map.addComponent<Minimap>();
//   minimap.setTarget(&player);  minimap.setMaxRadarDistance(500);
//   enemy.addComponent<MinimapMarker>().color = {1, 0, 0, 1};
//
// With autoRange the map zooms by itself between minRadarDistance and
// maxRadarDistance: far enough out for every keepInView marker (a goal) and
// the `nearestInView` nearest other markers, so they sit well inside the
// edge, and no further, so nearby ones do not shrink into the centre. A
// keepInView marker beyond the furthest range waits on the rim, pointing the
// way. The range eases, so the map never jumps.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kits {

class MinimapMarker final : public platform::Component {
public:
    glm::vec4 color{1.0f};
    std::string icon = "Circle";  // an image sprite the painter knows ("Circle", "Rounded", "" square)
    float size = 24.0f;           // layout units
    bool keepInView = false;      // always on the map: in range, or on the rim
};

class Minimap final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> target;
    float maxRadarDistance = 100.0f;
    bool rotateWithTarget = true;
    bool autoRange = false;
    float minRadarDistance = 40.0f;
    int nearestInView = 3;
    // The distance the map's edge stands for now (maxRadarDistance without autoRange).
    float radarDistance = 100.0f;

    // Read back after every frame, one entry per shown or hidden marker of
    // the scene's active objects, in scene order.
    std::vector<platform::Ref<platform::Object>> markerObjects;
    std::vector<glm::vec2> markerPositions;  // layout units from the map's centre, y up
    std::vector<int> markerShown;            // 1 within the radar distance, else 0
    std::vector<float> markerReach;          // share of the map's radius out from the centre; 1 on the rim
    int shownCount = 0;

    void setTarget(platform::Object* tracked) { target = platform::Ref<platform::Object>(tracked); }
    void setTarget(platform::Transform& tracked) { setTarget(&tracked.object()); }
    void setMaxRadarDistance(float distance) { maxRadarDistance = distance; }
    // Half the map's smaller side, in layout units.
    float mapRadius() const;
    // Places markers now (the scene does so after every frame's late hooks).
    void refresh();
    // The range autoRange aims for with these ground distances to the
    // keepInView markers and to the others, before easing.
    float wantedRange(const std::vector<float>& keep, std::vector<float> others) const;

    // Where `world` lands on a map of `radius` layout units centred on `centre`
    // whose up is the heading `yawDegrees` (0 looks along +Z, 90 along +X);
    // nothing when it lies beyond `maxDistance` on the ground.
    static std::optional<glm::vec2> project(glm::vec3 centre, float yawDegrees, glm::vec3 world, float maxDistance,
                                            float radius);

protected:
    void onLateFrame(const platform::Frame& frame) override { place(frame.realDt); }

private:
    // Places every marker, easing the range over `seconds` (below 0: at once).
    void place(float seconds);
    platform::Object& icon(size_t index);
    bool m_rangeSet = false;
    std::vector<platform::Ref<platform::Object>> m_icons;
};

}  // namespace kits
