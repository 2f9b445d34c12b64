/*
 * Passes a hit on to the animal's controller, dropping any damage value, and logs a warning when
 * there is no controller to take it.
 */
#include "combat/enemies/animal_character_damage.h"

#include "combat/traffic/my_animal_controller.h"

using namespace platform;

void AnimalCharacterDamage::ApplyDamage() {
    if (!AIComponent) return;
    // An inactive animal takes no hit, as a broadcast would reach none.
    auto* animal = AIComponent->activeInHierarchy() ? AIComponent->getComponent<MyAnimalController>() : nullptr;
    // An inactive object and one without the controller both arrive here as null, so they share
    // the warning.
    if (animal) animal->AiHit();
    else
        Log::warning("AnimalCharacterDamage on \"" + object().name() + "\": \"" + AIComponent->name() +
                     "\" has no AiHit to take the hit");
}

// Registered with and without a value, so both forms of the call land.
MECHDRIVE_CLASS(AnimalCharacterDamage) {
    cls.field("AIComponent", &AnimalCharacterDamage::AIComponent)
        .op("ApplyDamage", [](AnimalCharacterDamage& self) { self.ApplyDamage(); })
        .op("ApplyDamage", [](AnimalCharacterDamage& self, Value) { self.ApplyDamage(); });
}
