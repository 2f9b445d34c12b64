/*
 * Places the camera on the line from a pivot above the target out to where the camera already
 * stands, just short of the first scenery the ray meets. It moves the camera inward or leaves it,
 * so whatever sets the position earlier in the frame has to do so again for it to swing back out.
 */
#include "vehicles/clear_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/physics/physics.h"

using namespace platform;

namespace {
constexpr float kSlack = 0.05f;
bool partOf(const Object* o, const Object& target) { return o && (o == &target || o->isChildOf(target)); }
}  // namespace

void ClearView::onLateFrame(const Frame&) {
    pulledIn = false;
    Object* t = target.get();
    if (!t) return;
    const glm::vec3 pivot = t->transform().position() + glm::vec3(0.0f, lookHeight, 0.0f);
    const glm::vec3 at = transform().position();
    const glm::vec3 toCamera = at - pivot;
    const float reach = glm::length(toCamera);
    // At the pivot itself there is no direction to cast along, and dividing by so short a reach
    // would spoil dir.
    if (!std::isfinite(reach) || reach < 1e-4f) return;
    const glm::vec3 dir = toCamera / reach;
    const float margin = std::isfinite(collisionMargin) ? std::max(collisionMargin, 0.0f) : 0.0f;
    // A little past the margin, so a camera already standing at a wall still
    // finds it there.
    const auto hits = PhysicsWorld::of(scene()).raycastAll(Ray{pivot, dir}, reach + margin + kSlack, kAllLayers,
                                                           QueryTriggers::Ignore);
    for (const RaycastHit& hit : hits) {
        if (hit.rigidbody || partOf(hit.object.get(), *t)) continue;
        // With a reach of 6 and a margin of 0.3, a wall at 4 puts the camera at 3.7. The clamp
        // keeps a wall nearer than the margin from pushing it behind the pivot.
        transform().setPosition(pivot + dir * std::clamp(hit.distance - margin, 0.0f, reach));
        pulledIn = true;
        return;
    }
}

MECHDRIVE_CLASS(ClearView) {
    cls.field("target", &ClearView::target)
        .field("lookHeight", &ClearView::lookHeight)
        .field("collisionMargin", &ClearView::collisionMargin)
        .field("pulledIn", &ClearView::pulledIn);
}
