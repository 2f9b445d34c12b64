#include "combat/enemies/animal_character_damage.h"

using namespace platform;

void AnimalCharacterDamage::ApplyDamage() {
    if (!AIComponent) return;
    // The controller is reached by its operation's name: animals are their own layer.
    if (AIComponent->sendMessage("AiHit") == 0)
        Log::warning("AnimalCharacterDamage on \"" + object().name() + "\": \"" + AIComponent->name() +
                     "\" has no AiHit to take the hit");
}

MECHDRIVE_CLASS(AnimalCharacterDamage) {
    cls.field("AIComponent", &AnimalCharacterDamage::AIComponent)
        .op("ApplyDamage", [](AnimalCharacterDamage& self) { self.ApplyDamage(); })
        .op("ApplyDamage", [](AnimalCharacterDamage& self, Value) { self.ApplyDamage(); });
}
