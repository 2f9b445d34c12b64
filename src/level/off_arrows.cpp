/*
 * Hides one list of arrows, then shows the other, when the player's vehicle enters the trigger; an
 * arrow in both lists ends up shown.
 */
#include "level/off_arrows.h"

#include "level/check_point.h"

using namespace platform;

void off_arrows::onTriggerEnter(Collider& other) {
    if (!isPlayerCollider(other, "Player_Vehicle")) return;
    for (auto& a : arrows_to_off)
        if (a) a->setActive(false);
    for (auto& a : arrows_to_on)
        if (a) a->setActive(true);
}

MECHDRIVE_CLASS(off_arrows) {
    cls.field("arrows_to_off", &off_arrows::arrows_to_off).field("arrows_to_on", &off_arrows::arrows_to_on);
}
