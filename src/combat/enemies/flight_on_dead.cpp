/*
 * Registers the empty death handler by name.
 */
#include "combat/enemies/flight_on_dead.h"

MECHDRIVE_CLASS(FlightOnDead) { cls.op("OnDead", &FlightOnDead::OnDead); }
