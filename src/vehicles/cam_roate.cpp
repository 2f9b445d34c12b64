/*
 * Turns a camera around a vehicle from touch or mouse input. Each frame reads one finger, eases x
 * towards a target number of degrees, then applies x as a turn about the vehicle's vertical axis.
 * In gameplay use a speed of exactly 0 means that no hand is orbiting, and the camera eases back
 * to the pose stored at start instead. The field of view widens along the way.
 */
#include "vehicles/cam_roate.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/input.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// Clamping t makes a long frame land on the target: 5 * 0.3 s would be 1.5 and overshoot without
// it.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void CamRoate::onStart() {
    if (IsThisGameplay) {
        TempPos = transform().localPosition();
        TempRot = transform().localEulerAngles();
    } else {
        // Replaces whatever speed was set before the start.
        cameraRotateSpeed = kShowroomSpeed;
    }
}

// The touches of this frame; with no finger down, a left-button drag of the
// mouse is one finger, moving while the pointer moves.
CamRoate::Finger CamRoate::finger() {
    const Input& input = scene().engine().input();
    Finger f;
    const glm::vec2 mouse = input.mousePosition();
    const glm::vec2 mouseMoved = mouse - m_lastMouse;
    // Updated before the touch branch returns, so a mouse drag that follows a touch does not begin
    // with a stale jump.
    m_lastMouse = mouse;
    if (input.touchCount() > 0) {
        f.count = input.touchCount();
        const Touch t = input.getTouch(0);
        f.moving = t.phase == TouchPhase::Moved;
        f.position = t.position;
        f.delta = t.deltaPosition;
        return f;
    }
    if (!input.getMouseButton(0)) return f;
    f.count = 1;
    f.position = mouse;
    // The frame the button goes down the pointer has not dragged yet.
    f.delta = input.getMouseButtonDown(0) ? glm::vec2(0.0f) : mouseMoved;
    f.moving = f.delta.x != 0.0f || f.delta.y != 0.0f;
    return f;
}

Camera* CamRoate::viewCamera() const {
    if (auto* own = object().getComponent<Camera>()) return own;
    return Camera::active(scene());
}

bool CamRoate::inMiddleThird(glm::vec2 p) const {
    const auto* ui = scene().engine().findSystem<UiSystem>();
    // With no screen size known, each swipe takes the outer branch of onFrame.
    if (!ui) return false;
    const glm::vec2 screen = ui->screenSize();
    return p.x > screen.x / 3.0f && p.x < 2.0f * screen.x / 3.0f && p.y > screen.y / 3.0f && p.y < 2.0f * screen.y / 3.0f;
}

void CamRoate::easeView(Camera* camera, float dt) const {
    if (!camera) return;
    // Closes a share dt of the gap: from 20 degrees, a 0.1 s frame gives 22.
    camera->fieldOfView = lerp(finiteOr(camera->fieldOfView, kWidestView), kWidestView, dt);
}

void CamRoate::onFrame(const Frame& frame) {
    const float dt = std::isfinite(frame.dt) ? std::max(frame.dt, 0.0f) : 0.0f;
    // Whatever was set from outside, the orbit never turns on a NaN.
    cameraRotateSpeed = finiteOr(cameraRotateSpeed, 0.0f);
    x = finiteOr(x, 0.0f);
    // Read on paused frames too, which keeps the last mouse position current.
    const Finger f = finger();
    Camera* camera = viewCamera();
    if (f.count == 1) {
        // A finger held still leaves x and the speed as they were, so an orbit under way goes on
        // at its last rate.
        if (f.moving) {
            if (inMiddleThird(f.position)) {
                // In gameplay this also lifts the speed from the 0 left by a released finger,
                // which ends the settling below.
                cameraRotateSpeed = 1.0f;
                const float swipe = finiteOr(scene().engine().input().getAxis("Mouse X"), 0.0f);
                x = lerp(x, std::clamp(swipe, -kMaxSwipe, kMaxSwipe) * cameraRotateSpeed, 5.0f * dt);
            } else {
                const float swipe = finiteOr(f.delta.x, 0.0f);
                x = lerp(x, std::clamp(swipe, -kMaxSwipe, kMaxSwipe) * cameraRotateSpeed, 3.0f * dt);
            }
            if (camera) {
                camera->fieldOfView = std::clamp(finiteOr(camera->fieldOfView, kWidestView), kNarrowestView, kWidestView);
                easeView(camera, dt);
            }
        }
    } else {
        // No finger, or a gesture of several: nothing orbits by hand. The
        // showroom goes on turning slowly; a gameplay camera settles.
        if (IsThisGameplay) {
            // The exact 0 is what the settling test further down looks for.
            cameraRotateSpeed = 0.0f;
            x = lerp(x, 0.0f, 3.0f * dt);
        } else {
            // At the showroom speed of 2 the target is 0.05 * 2 = 0.1 degrees a frame.
            x = lerp(x, kIdleSpin * cameraRotateSpeed, 3.0f * dt);
        }
        easeView(camera, dt);
    }

    // A paused game (no time passes) holds the camera where it is.
    if (dt <= 0.0f) return;
    Transform& t = transform();
    if (IsThisGameplay && cameraRotateSpeed == 0.0f) {
        const glm::vec3 p = t.localPosition();
        // The share is capped at 1 so a slow frame cannot carry the camera past its rest; at 60
        // frames a second it is 5 percent.
        t.setLocalPosition(p + (TempPos - p) * std::clamp(3.0f * dt, 0.0f, 1.0f));
        t.setLocalRotation(glm::slerp(t.localRotation(), quatFromEuler(TempRot), std::clamp(4.0f * dt, 0.0f, 1.0f)));
        return;
    }
    if (!vehicleRoot || x == 0.0f) return;
    const glm::vec3 centre = vehicleRoot->transform().position();
    const glm::quat turn = glm::angleAxis(glm::radians(x), glm::vec3(0.0f, 1.0f, 0.0f));
    // The offset from the centre and the camera's own rotation take the same turn, so the distance
    // holds and the vehicle keeps its place in the view.
    t.setPosition(centre + turn * (t.position() - centre));
    t.setRotation(turn * t.rotation());
}

MECHDRIVE_CLASS(CamRoate) {
    cls.field("cameraRotateSpeed", &CamRoate::cameraRotateSpeed)
        .field("vehicleRoot", &CamRoate::vehicleRoot)
        .field("x", &CamRoate::x)
        .field("IsThisGameplay", &CamRoate::IsThisGameplay)
        .field("TempPos", &CamRoate::TempPos)
        .field("TempRot", &CamRoate::TempRot);
}
