/*
 * Carries out the steps of the robot's special moves: kick, blast, spikes, crouch effect, stomp,
 * throw and area sweep. Moves come in as named operations, and their later steps are delayed calls
 * by name, so those strings must match the operations registered at the end. Scene pieces are
 * checked before use; several absent ones are reported through missing, and the rest of the move
 * goes on where it can. A kick sets kicking, which onDisable reads to undo a kick that was cut
 * short.
 */
#include "level/super_power_script.h"

#include "combat/damage/area_hit.h"
#include "kits/camera_filter/camera_earthquake.h"
#include "kits/shooter/character_motor.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"

using namespace platform;

// Content that lacks a piece of a move is told once; the move does nothing.
void SuperPowerScript::missing(const char* field) {
    // The insert fails for a name already in the set, so a move used again and again does not
    // repeat its warning.
    if (!m_reported.insert(field).second) return;
    Log::warning("SuperPowerScript on \"" + object().name() + "\": no " + field + "; that part of the move is left out");
}

// The gun follows the form the player is in: a car or a flyer has no
// character motor, and nothing happens to it.
void SuperPowerScript::equipActive(bool equipped) {
    GameManager* gm = GameManager::instance.get();
    // With no game manager, the script's own object stands in for the player. With a manager but
    // no active player there is nobody to equip, and the call ends.
    Object* player = gm ? gm->activePlayer.get() : &object();
    if (!player) return;
    if (auto* motor = player->getComponent<kits::CharacterMotor>()) motor->setEquipped(equipped);
}

void SuperPowerScript::EnableEquipMode() { equipActive(true); }

// ---- the flying kick ----------------------------------------------------------

void SuperPowerScript::KickCollider() {
    if (!PowerKickObject) {
        missing("PowerKickObject");
        return;
    }
    kicking = true;
    if (PowerKickBtn) PowerKickBtn->interactable = false;
    // The collider goes off before the object comes out, so the kick cannot hit until LateCol
    // opens it 1.35 s later.
    if (auto* c = PowerKickObject->getComponent<SphereCollider>()) c->setEnabled(false);
    PowerKickObject->setActive(true);
    // Drops an opening still pending from an earlier kick, which would switch the collider on too
    // soon for this one.
    cancelInvoke("LateCol");
    invoke("LateCol", kKickOpens);
}

void SuperPowerScript::LateCol() {
    // Checked again because the object may have gone during the delay.
    if (!PowerKickObject) return;
    if (auto* c = PowerKickObject->getComponent<SphereCollider>()) c->setEnabled(true);
}

// Two delays run in turn: the clean-up comes 1 s after this event and the gun 0.5 s after that,
// 1.5 s in all.
void SuperPowerScript::StopKick() { invoke("LateActiveData", kKickCleanUp); }

// Shared by the normal end, LateActiveData, and by onDisable, so it undoes the kick and leaves the
// gun to the caller. The button is unlocked even when the hit object is gone.
void SuperPowerScript::kickCleanUp() {
    kicking = false;
    if (PowerKickBtn) PowerKickBtn->interactable = true;
    if (PowerKickObject) {
        if (auto* c = PowerKickObject->getComponent<SphereCollider>()) c->setEnabled(false);
        PowerKickObject->setActive(false);
    }
}

void SuperPowerScript::LateActiveData() {
    kickCleanUp();
    invoke("EnableEquipMode", kEquipAfterEnd);
}

// A form change or a death can take the robot away between the kick's
// start and its end: the button comes back and the hit object goes now,
// or the kick would stay locked for the rest of the level.
void SuperPowerScript::onDisable() {
    if (kicking) {
        // Both pending calls are dropped before the clean-up; a late LateCol would switch the
        // collider back on after it.
        cancelInvoke("LateCol");
        cancelInvoke("LateActiveData");
        kickCleanUp();
    }
    // These two end whether or not a kick was on, since a stomp or a shake can also be cut short
    // before its own timed end.
    if (stompTrigger) stompTrigger->setActive(false);
    DisableShaker();
}

// ---- blasts, spikes, bursts ----------------------------------------------------

void SuperPowerScript::superSonicBlast() {
    invoke("EnableEquipMode", kEquipAfterStart);
    // With both pieces absent only superSonicEffect is named, as it is tested first. The gun call
    // below runs either way.
    if (!superSonicEffect || !supersonicPosition) {
        missing(superSonicEffect ? "supersonicPosition" : "superSonicEffect");
    } else {
        const Transform& at = supersonicPosition->transform();
        scene().spawn(*superSonicEffect, at.position(), at.rotation());
    }
    equipActive(true);
}

void SuperPowerScript::GroundSpikes() {
    invoke("EnableEquipMode", kEquipAfterStart);
    if (groundEffectObject) groundEffectObject->setActive(true);
    if (groundSpikesEffect) {
        const glm::vec3 p = transform().position();
        // Only x and z come from the robot, and the height is fixed: a robot at (10, 7, -4) gets
        // its spikes at (10, 5.2, -4).
        Object& spikes = scene().spawn(*groundSpikesEffect, {p.x, kSpikesHeight, p.z});
        spikes.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        scene().destroy(spikes, kEffectLife);
        // The destroy above is delayed by 1.5 s, so the spikes still exist when this reference is
        // taken.
        lastSpikes = Ref<Object>(&spikes);
    } else {
        missing("groundSpikesEffect");
    }
    if (GameManager* gm = GameManager::instance.get()) gm->ShakeCamera();
    invoke("EnableEquipMode", kEquipAfterEnd);
    // The ground effect object is hidden after 1 s, half a second before the spawned spikes go.
    invoke("DisableGroundEffect", kEffectShown);
}

void SuperPowerScript::DisableGroundEffect() {
    if (groundEffectObject) groundEffectObject->setActive(false);
}

// Follows the pattern of GroundSpikes, but the spawned copy takes its place and rotation from
// positionTransform, and the camera is not shaken.
void SuperPowerScript::CrouchingEffect() {
    invoke("EnableEquipMode", kEquipAfterStart);
    if (crouchingEffectObject) crouchingEffectObject->setActive(true);
    if (crouchingEffect && positionTransform) {
        const Transform& at = positionTransform->transform();
        scene().destroy(scene().spawn(*crouchingEffect, at.position(), at.rotation()), kEffectLife);
    } else {
        missing(crouchingEffect ? "positionTransform" : "crouchingEffect");
    }
    invoke("EnableEquipMode", kEquipAfterEnd);
    invoke("DisableCrouchingEffect", kEffectShown);
}

void SuperPowerScript::DisableCrouchingEffect() {
    if (crouchingEffectObject) crouchingEffectObject->setActive(false);
}

// ---- stomp and throw ----------------------------------------------------------

void SuperPowerScript::OnStomp() {
    // The gun goes down at once; the sound, the animation and the hit object follow 0.2 s later in
    // SetAnim.
    equipActive(false);
    invoke("SetAnim", kSoundDelay);
}

void SuperPowerScript::SetAnim() {
    // Sound, animation and hit object are handled one by one, so a missing clip does not stop the
    // stomp itself. With no source the report names the source, even if clip1 is empty too.
    if (source && !clip1.empty()) source->playOneShot(clip1);
    else missing(source ? "clip1" : "source");
    if (anim) anim->setTrigger("Stomp");
    else missing("anim");
    if (stompTrigger) startSequence(stompWindow());
}

// The stomp's hit object is out for the moment the feet come down.
Sequence SuperPowerScript::stompWindow() {
    // Used without a check because SetAnim tests stompTrigger before it starts this sequence; a
    // new caller must do the same.
    stompTrigger->setActive(true);
    co_await waitGame(kStompWindow);
    // The object may have gone during the 0.6 s wait, so the reference is tested again.
    if (stompTrigger) stompTrigger->setActive(false);
}

void SuperPowerScript::OnThrow() {
    equipActive(false);
    invoke("SetThrow", kSoundDelay);
}

void SuperPowerScript::SetThrow() {
    if (source && !clip2.empty()) source->playOneShot(clip2);
    else missing(source ? "clip2" : "source");
    // Plays the state directly by name, where the stomp sets a trigger.
    if (anim) anim->play("THAA");
    else missing("anim");
}

void SuperPowerScript::SpawnProjectile() {
    if (!projectile || !projectilePos) {
        missing(projectile ? "projectilePos" : "projectile");
        return;
    }
    // The ball starts at projectilePos but is pushed along the robot's own forward direction. An
    // impulse is divided by the body's mass: 200 on a mass of 10 adds a speed of 20.
    Object& ball = scene().spawn(*projectile, projectilePos->transform().position());
    if (auto* body = ball.getComponent<Rigidbody>())
        body->addForce(transform().forward() * kBallImpulse, ForceMode::Impulse);
    // Applies with or without a Rigidbody, so a ball that was not pushed also goes after 1.5 s.
    scene().destroy(ball, kBallLife);
}

// ---- the area sweep and its effects ----------------------------------------------

void SuperPowerScript::PlayLightning() {
    // DamageMethod stops this effect, so a clip has to place this event before that one.
    if (lightning) lightning->play();
}

void SuperPowerScript::shakeFor(float seconds) {
    // The filter is optional: without one the sweep simply does not tremble.
    if (!camShaker) return;
    camShaker->setEnabled(true);
    // Moves the end of a shake already running: started at 0 s and again at 0.2 s, it ends at 0.55
    // s, not 0.35 s.
    cancelInvoke("DisableShaker");
    invoke("DisableShaker", seconds);
}

void SuperPowerScript::DamageMethod() {
    shakeFor(kShakerTime);
    if (lightning) lightning->stop();
    combat::AreaHit how;
    how.reactCivilians = true;
    how.killWrapped = true;
    how.killRaptors = true;
    // The sweep is centred on the robot, and its result replaces that of the sweep before.
    sweepReceiverHits = combat::areaSweep(scene(), transform().position(), combat::kSweepRadius, how);
}

void SuperPowerScript::EnableGroundEffect() {
    if (novaBlue2) novaBlue2->play();
    shakeFor(kShakerTime);
}

void SuperPowerScript::PlayParticle() {
    // The time scale belongs to the scene, not to this move, so this event also ends a slow motion
    // set earlier.
    scene().time().setTimeScale(1.0f);
    if (novaBlue) novaBlue->play();
}

void SuperPowerScript::PlayParticleNew() {
    scene().time().setTimeScale(1.0f);
    if (novaBlue2) novaBlue2->play();
}

// Reached by the delayed call from shakeFor and directly from onDisable, so it must also cope with
// a filter that is already off.
void SuperPowerScript::DisableShaker() {
    if (camShaker) camShaker->setEnabled(false);
}

MECHDRIVE_CLASS(SuperPowerScript) {
    // The foot-step events and DisableDamageObj have empty bodies but stay registered, so a call
    // by one of those names still finds an operation.
    cls.field("superSonicEffect", &SuperPowerScript::superSonicEffect)
        .field("supersonicPosition", &SuperPowerScript::supersonicPosition)
        .field("PowerKickObject", &SuperPowerScript::PowerKickObject)
        .field("PowerKickBtn", &SuperPowerScript::PowerKickBtn)
        .field("crouchingEffect", &SuperPowerScript::crouchingEffect)
        .field("positionTransform", &SuperPowerScript::positionTransform)
        .field("crouchingEffectObject", &SuperPowerScript::crouchingEffectObject)
        .field("groundSpikesEffect", &SuperPowerScript::groundSpikesEffect)
        .field("groundEffectObject", &SuperPowerScript::groundEffectObject)
        .field("anim", &SuperPowerScript::anim)
        .field("stompTrigger", &SuperPowerScript::stompTrigger)
        .field("novaBlue", &SuperPowerScript::novaBlue)
        .field("novaBlue2", &SuperPowerScript::novaBlue2)
        .field("projectile", &SuperPowerScript::projectile)
        .field("projectilePos", &SuperPowerScript::projectilePos)
        .field("damageObj", &SuperPowerScript::damageObj)
        .field("lightning", &SuperPowerScript::lightning)
        .field("clip1", &SuperPowerScript::clip1)
        .field("clip2", &SuperPowerScript::clip2)
        .field("source", &SuperPowerScript::source)
        .field("camShaker", &SuperPowerScript::camShaker)
        .field("sweepReceiverHits", &SuperPowerScript::sweepReceiverHits)
        .field("lastSpikes", &SuperPowerScript::lastSpikes)
        .field("kicking", &SuperPowerScript::kicking)
        .op("KickCollider", &SuperPowerScript::KickCollider)
        .op("StopKick", &SuperPowerScript::StopKick)
        .op("GroundSpikes", &SuperPowerScript::GroundSpikes)
        .op("CrouchingEffect", &SuperPowerScript::CrouchingEffect)
        .op("SuperSonicMode", &SuperPowerScript::superSonicBlast)
        .op("SpawnProjectile", &SuperPowerScript::SpawnProjectile)
        .op("PlayLightning", &SuperPowerScript::PlayLightning)
        .op("DamageMethod", &SuperPowerScript::DamageMethod)
        .op("EnableGroundEffect", &SuperPowerScript::EnableGroundEffect)
        .op("PlayParticle", &SuperPowerScript::PlayParticle)
        .op("PlayParticleNew", &SuperPowerScript::PlayParticleNew)
        .op("EnableEquipMode", &SuperPowerScript::EnableEquipMode)
        .op("LeftFootStep", &SuperPowerScript::LeftFootStep)
        .op("RightFootStep", &SuperPowerScript::RightFootStep)
        .op("DisableDamageObj", &SuperPowerScript::DisableDamageObj)
        .op("OnStomp", &SuperPowerScript::OnStomp)
        .op("OnThrow", &SuperPowerScript::OnThrow)
        .op("LateCol", &SuperPowerScript::LateCol)
        .op("LateActiveData", &SuperPowerScript::LateActiveData)
        .op("DisableGroundEffect", &SuperPowerScript::DisableGroundEffect)
        .op("DisableCrouchingEffect", &SuperPowerScript::DisableCrouchingEffect)
        .op("SetAnim", &SuperPowerScript::SetAnim)
        .op("SetThrow", &SuperPowerScript::SetThrow)
        .op("DisableShaker", &SuperPowerScript::DisableShaker);
}
