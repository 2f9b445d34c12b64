/*
 * Binds member functions of the two probe types to string names, each spelled exactly like the
 * method it reaches.
 */
#include "combat_fixture.h"

using mdtest::CallProbe;
using mdtest::SliderProbe;

MECHDRIVE_CLASS(SliderProbe) { cls.op("chane_slider", &SliderProbe::chane_slider); }

MECHDRIVE_CLASS(CallProbe) {
    cls.op("spawn_new_car", &CallProbe::spawn_new_car)
        .op("DestroyCivilian", &CallProbe::DestroyCivilian)
        .op("DamageCar", &CallProbe::DamageCar)
        .op("StopShooting", &CallProbe::StopShooting);
}
