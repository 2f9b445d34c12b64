/*
 * Leads the player through stages picked by the manager's objectiveCount and active form: robot at
 * 0, vehicle at 1, vehicle from 2 on. Each stage reports through UpdateObjective and shows its
 * next prompt. ShootBikeDone reaches the flying car prompt without the trigger and leaves the
 * objective count to others.
 */
#include "level/tutorial_check_point.h"

#include "level/check_point.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics.h"

using namespace platform;

void TutorialCheckPoint::prompt(Object* prompt) {
    if (!prompt) return;
    prompt->setActive(true);
    if (auto* anim = prompt->getComponent<Animator>()) anim->setEnabled(true);
}

void TutorialCheckPoint::onStart() {
    if (!currentPointer) return;
    currentPointer->object().setActive(true);
    // Past the first objective the pointer just shown is handed to the manager to be disabled.
    if (GameManager::instance && GameManager::instance->objectiveCount >= 1)
        GameManager::instance->DisablePointer(currentPointer);
}

void TutorialCheckPoint::onTriggerEnter(Collider& other) {
    GameManager* manager = GameManager::instance.get();
    if (!manager || !isPlayerCollider(other)) return;
    const int done = manager->objectiveCount;
    // Count and form must both match: a robot entering at count 1 changes nothing, and the
    // checkpoint stays active for a later entry.
    if (done == 0 && manager->robotPlayerActive) {
        manager->UpdateObjective();
        prompt(transformIntoCar.get());
        object().setActive(false);
        for (auto& b : previousButton)
            if (b) b->setActive(false);
    } else if (done == 1 && manager->vehiclePlayerActive) {
        manager->FadeStart();
        // The car is halted by passing through kinematic and back; the velocity is zeroed last, so
        // the body ends up dynamic and still.
        if (Rigidbody* body = other.attachedRigidbody()) {
            body->isKinematic = true;
            body->isKinematic = false;
            body->setVelocity(glm::vec3(0.0f));
        }
        // Unlike the other stages this one leaves the checkpoint active, so a later entry can run
        // the stage for count 2 and up.
        manager->UpdateObjective();
        if (shootCar) {
            shootCar->setActive(true);
            // The animator is found by position, as the third child of the first child of the
            // first child, so reordering the children under shootCar would break this.
            Object* a = shootCar->child(0);
            Object* b = a ? a->child(0) : nullptr;
            Object* c = b ? b->child(2) : nullptr;
            if (c)
                if (auto* anim = c->getComponent<Animator>()) anim->setEnabled(true);
        }
    } else if (done >= 2 && manager->vehiclePlayerActive) {
        prompt(transformIntoFlyingCar.get());
        manager->UpdateObjective();
        object().setActive(false);
    }
}

void TutorialCheckPoint::ShootBikeDone() {
    GameManager* manager = GameManager::instance.get();
    if (!manager || !manager->vehiclePlayerActive) return;
    for (auto& b : previousButton)
        if (b) b->setActive(false);
    prompt(transformIntoFlyingCar.get());
    object().setActive(false);
}

MECHDRIVE_CLASS(TutorialCheckPoint) {
    cls.field("currentPointer", &TutorialCheckPoint::currentPointer)
        .field("transformIntoCar", &TutorialCheckPoint::transformIntoCar)
        .field("shootCar", &TutorialCheckPoint::shootCar)
        .field("transformIntoFlyingCar", &TutorialCheckPoint::transformIntoFlyingCar)
        .field("previousButton", &TutorialCheckPoint::previousButton)
        .op("ShootBikeDone", &TutorialCheckPoint::ShootBikeDone);
}
