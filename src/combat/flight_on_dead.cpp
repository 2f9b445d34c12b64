/*
 * Registers OnDead, whose body is empty, so the call changes nothing here.
 */
#include "combat/flight_on_dead.h"

MECHDRIVE_CLASS(FlightOnDead) { cls.op("OnDead", &FlightOnDead::OnDead); }
