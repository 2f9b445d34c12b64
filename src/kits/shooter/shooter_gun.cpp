/*
 * Fires a hitscan gun at a limited rate. Each frame a held trigger or the isShooting mark leads to
 * Shoot, which checks that the gun is enabled, the shared permission and the time since the last
 * shot before fire casts the ray. The ray's end point then places the tracer and aims the
 * projectile, and a hit goes to the shared rule before onShot is raised.
 */
#include "kits/shooter/shooter_gun.h"

#include <algorithm>
#include <optional>

#include <glm/geometric.hpp>

#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace kits {

using namespace platform;

// One rule for all guns, returned by reference so the game can assign it; while it is empty, hits
// are not reported.
ShooterGun::HitRule& ShooterGun::hitRule() {
    static HitRule rule;
    return rule;
}

std::function<bool()>& ShooterGun::fireAllowed() {
    static std::function<bool()> allowed;
    return allowed;
}

void ShooterGun::StartShooting() { isShooting = true; }
void ShooterGun::StopShooting() { isShooting = false; }
// A gun disabled in mid-burst does not resume the burst when it is enabled again.
void ShooterGun::onDisable() { isShooting = false; }

void ShooterGun::onFrame(const Frame&) {
    const bool held = !triggerButton.empty() && scene().engine().input().getButton(triggerButton);
    if (isShooting || held) Shoot();
}

bool ShooterGun::Shoot() {
    if (!isActiveAndEnabled()) return false;
    if (auto& allowed = fireAllowed(); allowed && !allowed()) return false;
    const double now = scene().time().gameTime();
    // The small tolerance absorbs rounding: 0.2f is slightly more than 0.2 as a double, so a shot
    // due after exactly 0.2 s would otherwise wait another frame. Refused calls leave m_lastShot
    // alone and so do not delay the next shot.
    if (now - m_lastShot < static_cast<double>(fireRate) - 1e-6) return false;
    m_lastShot = now;
    fire();
    return true;
}

void ShooterGun::fire() {
    ++shotsFired;
    Object& from = muzzle ? *muzzle : object();
    const glm::vec3 muzzleAt = from.transform().position();
    const Object& eye = aim ? *aim : from;
    glm::vec3 origin = eye.transform().position();
    const glm::vec3 dir = eye.transform().forward();
    Object* self = shooter ? shooter.get() : &object().root();
    // Seen over the shoulder, nothing between the lens and the shooter is a
    // target: the ray starts level with the shooter.
    if (aim) origin += dir * std::max(0.0f, glm::dot(self->transform().position() - origin, dir));
    std::optional<RaycastHit> found;
    for (auto& hit : PhysicsWorld::of(scene()).raycastAll({origin, dir}, range, kAllLayers, QueryTriggers::Ignore)) {
        if (!hit.object || hit.object.get() == self || hit.object->isChildOf(*self)) continue;
        found = hit;
        break;
    }
    const glm::vec3 end = found ? found->point : origin + dir * range;
    if (muzzleFlash) scene().destroy(scene().spawn(*muzzleFlash, muzzleAt, from.transform().rotation()), 0.08f);
    if (tracer && glm::length(end - muzzleAt) > 1e-3f) {
        Object& t = scene().spawn(*tracer, (muzzleAt + end) * 0.5f, lookRotation(end - muzzleAt));
        const glm::vec3 s = t.transform().localScale();
        // Centred between the two ends and stretched along z, so a template one unit long spans
        // the whole shot: 12 m gives a z scale of 12.
        t.transform().setLocalScale({s.x, s.y, glm::length(end - muzzleAt)});
        scene().destroy(t, 0.05f);
    }
    if (!shotSound.empty()) AudioSource::playClipAtPoint(scene(), shotSound, muzzleAt, 0.3f);
    if (bullet) scene().spawn(*bullet, muzzleAt, lookRotation(end - muzzleAt));
    // Set before the rule and onShot run, so both see this shot's result; a miss clears it.
    lastHit = found ? found->object : Ref<Object>{};
    if (found) {
        if (impact) scene().destroy(scene().spawn(*impact, found->point), 0.5f);
        if (auto& rule = hitRule()) rule(*this, *found->object, found->point);
    }
    onShot.raise();
}

MECHDRIVE_CLASS(ShooterGun) {
    cls.field("damage", &ShooterGun::damage)
        .field("range", &ShooterGun::range)
        .field("fireRate", &ShooterGun::fireRate)
        .field("isShooting", &ShooterGun::isShooting)
        .field("triggerButton", &ShooterGun::triggerButton)
        .field("muzzle", &ShooterGun::muzzle)
        .field("aim", &ShooterGun::aim)
        .field("shooter", &ShooterGun::shooter)
        .field("bullet", &ShooterGun::bullet)
        .field("tracer", &ShooterGun::tracer)
        .field("muzzleFlash", &ShooterGun::muzzleFlash)
        .field("impact", &ShooterGun::impact)
        .field("shotSound", &ShooterGun::shotSound)
        .field("shotsFired", &ShooterGun::shotsFired)
        .field("lastHit", &ShooterGun::lastHit)
        .op("Shoot", &ShooterGun::Shoot)
        .op("StartShooting", &ShooterGun::StartShooting)
        .op("StopShooting", &ShooterGun::StopShooting);
}

}  // namespace kits
