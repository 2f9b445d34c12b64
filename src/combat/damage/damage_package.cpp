/*
 * Registers Damage and Owner by name with the class registry.
 */
#include "combat/damage/damage_package.h"

MECHDRIVE_CLASS(DamagePackage) { cls.field("Damage", &DamagePackage::Damage).field("Owner", &DamagePackage::Owner); }
