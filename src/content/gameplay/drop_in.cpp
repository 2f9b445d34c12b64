/*
 * Lowers the object under gravity each frame to a ground height found once at start. The
 * navigation agent is off until landing, so the two do not move it at once.
 */
#include "content/gameplay/drop_in.h"

#include "platform/nav/navmesh.h"

using namespace platform;

void DropIn::onStart() {
    const glm::vec3 at = transform().position();
    // The search is centred half a probe down: 7.5 below the start for the default 15.
    const auto hit = NavMesh::of(scene()).samplePosition(at - glm::vec3(0.0f, probe * 0.5f, 0.0f), probe);
    m_groundY = hit ? hit->position.y : 0.0f;
    if (auto* agent = object().getComponent<NavMeshAgent>()) agent->setEnabled(false);
}

void DropIn::onFrame(const Frame& frame) {
    if (landed) return;
    m_speed += gravity * frame.dt;
    glm::vec3 at = transform().position();
    at.y -= m_speed * frame.dt;
    if (at.y <= m_groundY) {
        at.y = m_groundY;
        landed = true;
        if (auto* agent = object().getComponent<NavMeshAgent>()) agent->setEnabled(true);
    }
    transform().setPosition(at);
}

MECHDRIVE_CLASS(DropIn) {
    cls.field("gravity", &DropIn::gravity).field("probe", &DropIn::probe).field("landed", &DropIn::landed);
}
