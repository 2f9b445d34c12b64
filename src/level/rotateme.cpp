/*
 * Shows one set of wheels and hides the other as the car takes off or lands, with the road wheels
 * returning through a delayed call by name.
 */
#include "level/rotateme.h"

using namespace platform;

void rotateme::roadWheels(bool shown) {
    for (const auto* t : {&tyre1, &tyre2, &tyre3, &tyre4}) setActive(*t, shown);
}

void rotateme::flightWheels(bool shown) {
    for (const auto* t : {&flyTyre1, &flyTyre2, &flyTyre3, &flyTyre4}) setActive(*t, shown);
}

void rotateme::StartFlying() {
    // Without this, a take-off within a second of landing would bring the road wheels back in
    // mid-flight.
    cancelInvoke("activeTyres");
    roadWheels(false);
    flightWheels(true);
}

void rotateme::stopFlying() {
    // The flight wheels go at once, so for one second neither set is shown.
    flightWheels(false);
    invoke("activeTyres", kTyresDelay);
}

void rotateme::activeTyres() { roadWheels(true); }

MECHDRIVE_CLASS(rotateme) {
    cls.field("tyre1", &rotateme::tyre1)
        .field("tyre2", &rotateme::tyre2)
        .field("tyre3", &rotateme::tyre3)
        .field("tyre4", &rotateme::tyre4)
        .field("flyTyre1", &rotateme::flyTyre1)
        .field("flyTyre2", &rotateme::flyTyre2)
        .field("flyTyre3", &rotateme::flyTyre3)
        .field("flyTyre4", &rotateme::flyTyre4)
        .op("StartFlying", &rotateme::StartFlying)
        .op("stopFlying", &rotateme::stopFlying)
        .op("activeTyres", &rotateme::activeTyres);
}
