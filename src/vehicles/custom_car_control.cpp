/*
 * Finds the car's controller at the start if none was assigned, fills its boost once, then
 * rewrites the top speed every frame and, after a delayed call sets control, the boost too.
 */
#include "vehicles/custom_car_control.h"

#include "kits/racing/race_car.h"

using namespace platform;

void CustomCarControl::onStart() {
    if (!my_Controls) my_Controls = Ref<kits::RaceCarController>(object().getComponent<kits::RaceCarController>());
    if (!my_Controls) {
        Log::warning("CustomCarControl on " + object().name() + ": no racing car controller to hold");
        return;
    }
    my_Controls->boost = kBoost;
    // Dropping a pending call first means a second start restarts the delay instead of leaving two
    // calls queued.
    cancelInvoke("StartControlling");
    invoke("StartControlling", kControlAfter);
}

void CustomCarControl::StartControlling() { control = true; }

void CustomCarControl::onFrame(const Frame&) {
    if (!my_Controls) return;
    if (control) my_Controls->boost = kBoost;
    my_Controls->topSpeed = kTopSpeed;
}

MECHDRIVE_CLASS(CustomCarControl) {
    cls.field("my_Controls", &CustomCarControl::my_Controls)
        .field("control", &CustomCarControl::control)
        .op("StartControlling", &CustomCarControl::StartControlling);
}
