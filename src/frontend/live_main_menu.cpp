/*
 * Drives an endless show of three forms by switching objects and cameras on and off. Two timed
 * steps lead from the standing robot through the change to the car; the steps to the flying car
 * and back to the robot are ops called from outside, and the last one starts the timer again. A
 * form that has finished is put back at its starting place, so the next round begins like the
 * first.
 */
#include "frontend/live_main_menu.h"

#include "kits/car/car_camera.h"
#include "kits/waypoint/waypoint_mover.h"
#include "platform/animation/animator.h"

using namespace platform;

namespace {

// Puts `what` where `where` is, with its path (when it has one) from the start.
void moveTo(const Ref<Object>& what, const Ref<Object>& where) {
    // With either object missing nothing moves, and the path is not restarted either.
    Object* o = what.get();
    Object* at = where.get();
    if (!o || !at) return;
    o->transform().setPosition(at->transform().position());
    o->transform().setRotation(at->transform().rotation());
    if (auto* mover = o->getComponent<kits::WaypointMover>()) mover->restartAt(0);
}

// A follow camera jumps behind its target instead of swinging in from
// where the last lap left it.
void showCamera(const Ref<Object>& camera) {
    setActive(camera, true);
    if (Object* c = camera.get()) {
        if (auto* follow = c->getComponent<kits::CarCamera>(); follow && follow->enabled()) follow->reset();
    }
}

}  // namespace

void LiveMainMenu::onStart() {
    // No camera is switched on here, so the first round relies on the scene starting with the
    // transformer's camera active.
    setActive(NewRobo, true);
    invoke("Delay", kStandSeconds);
}

void LiveMainMenu::Delay() {
    setActive(NewRobo, false);
    // The model is made active before its animation is started; the car takes over kChangeSeconds
    // later.
    setActive(transformer, true);
    if (Object* t = transformer.get()) {
        if (auto* animator = t->getComponent<Animator>()) animator->play("Robot2Car");
    }
    invoke("ShiftToCar", kChangeSeconds);
}

void LiveMainMenu::ShiftToCar() {
    // The new camera comes on before the old one goes off, so there is no moment without an active
    // camera.
    showCamera(loopCarCamera);
    setActive(transformer, false);
    setActive(transformerCamera, false);
    setActive(loopCar, true);
}

void LiveMainMenu::ShiftToAirJet() {
    // The camera is switched on early to cover the loss of the car's camera. The second call,
    // through showCamera, resets its follow once the flying car is active.
    setActive(flyingCarCamera, true);
    // The car goes back to its start now, ready for when ShiftToCar shows it again.
    moveTo(loopCar, positionOfCar);
    setActive(loopCar, false);
    setActive(loopCarCamera, false);
    setActive(flyingCar, true);
    showCamera(flyingCarCamera);
}

void LiveMainMenu::ShiftTotransformer() {
    setActive(flyingCar, false);
    setActive(transformerCamera, true);
    setActive(flyingCarCamera, false);
    moveTo(flyingCar, positionOfJet);
    setActive(NewRobo, true);
    // Closes the circle: the same wait as in onStart leads into Delay again.
    invoke("Delay", kStandSeconds);
}

MECHDRIVE_CLASS(LiveMainMenu) {
    cls.field("transformer", &LiveMainMenu::transformer)
        .field("loopCar", &LiveMainMenu::loopCar)
        .field("flyingCar", &LiveMainMenu::flyingCar)
        .field("NewRobo", &LiveMainMenu::NewRobo)
        .field("transformerCamera", &LiveMainMenu::transformerCamera)
        .field("loopCarCamera", &LiveMainMenu::loopCarCamera)
        .field("flyingCarCamera", &LiveMainMenu::flyingCarCamera)
        .field("positionOfCar", &LiveMainMenu::positionOfCar)
        .field("positionOfJet", &LiveMainMenu::positionOfJet)
        .op("Delay", &LiveMainMenu::Delay)
        .op("ShiftToCar", &LiveMainMenu::ShiftToCar)
        .op("ShiftToAirJet", &LiveMainMenu::ShiftToAirJet)
        .op("ShiftTotransformer", &LiveMainMenu::ShiftTotransformer);
}
