/*
 * Registers three CallProbe methods as operations under their own names.
 */
#include "combat_fixture.h"

using mdtest::CallProbe;

MECHDRIVE_CLASS(CallProbe) {
    cls.op("spawn_new_car", &CallProbe::spawn_new_car)
        .op("DestroyCivilian", &CallProbe::DestroyCivilian)
        .op("DamageCar", &CallProbe::DamageCar);
}
