/*
 * Registers Damage and Owner by name, as a record rather than a class.
 */
#include "combat/damage_package.h"

MECHDRIVE_RECORD(DamagePackage) { rec.field("Damage", &DamagePackage::Damage).field("Owner", &DamagePackage::Owner); }
