/*
 * Sets up an object's health figures at start and forwards hits on the player to GameManager,
 * which keeps the health that counts. HP on the player's form is a copy taken at start and set
 * again on revival; ApplyDamage does not lower it. The fields are registered by name, along with
 * the two operations.
 */
#include "combat/damage_manager.h"

#include "level/game_manager.h"
#include "level/shake_object.h"
#include "platform/render/components.h"

using namespace platform;

bool DamageManager::isPlayer() const { return object().compareTag("Player"); }

void DamageManager::onStart() {
    myMode = mode_is = Prefs::getInt("mode_is");
    is_dead = false;
    if (isPlayer()) {
        // Without a GameManager the player's form keeps the HP it was set up with.
        if (GameManager::instance) HP = GameManager::instance->playerHealth;
    } else {
        HPmax = HP;
        // A monster starts at 100 of 100, whatever HP it was given; other objects take their given
        // HP as the maximum.
        if (is_monster) HP = HPmax = 100.0f;
    }
    if (OnFireParticle) OnFireParticle->stop();
    // Comes after the branches above so that these two tags override the HP chosen there; HPmax is
    // not touched.
    if (object().compareTag("raptor") || object().compareTag("tank")) HP = 100.0f;
}

void DamageManager::ApplyDamage(DamagePackage dm) {
    // A hit on an object without the Player tag, or with no GameManager present, changes nothing
    // here.
    if (isPlayer() && GameManager::instance) GameManager::instance->ReducePlayerHealth(static_cast<float>(dm.Damage));
}

void DamageManager::ReviveThePlayer() {
    // The local copy and the manager's health are set from the same constant so that they agree
    // after a revival.
    HP = kRevivedHealth;
    if (GameManager::instance) GameManager::instance->RevivePlayer(kRevivedHealth);
    is_dead = false;
}

MECHDRIVE_CLASS(DamageManager) {
    cls.field("is_monster", &DamageManager::is_monster)
        .field("is_traffic", &DamageManager::is_traffic)
        .field("use_below_obj", &DamageManager::use_below_obj)
        .field("obj_to_off_for_points_based", &DamageManager::obj_to_off_for_points_based)
        .field("traffic", &DamageManager::traffic)
        .field("HitSound", &DamageManager::HitSound)
        .field("HP", &DamageManager::HP)
        .field("HPmax", &DamageManager::HPmax)
        .field("OnFireParticle", &DamageManager::OnFireParticle)
        .field("gun_script", &DamageManager::gun_script)
        .field("tank_look_at_point", &DamageManager::tank_look_at_point)
        .field("is_dead", &DamageManager::is_dead)
        .field("points_to_give", &DamageManager::points_to_give)
        .field("mode_is", &DamageManager::mode_is)
        .field("isdead", &DamageManager::isdead)
        .field("is_Croc", &DamageManager::is_Croc)
        .field("Is_Tank", &DamageManager::Is_Tank)
        .field("killedOnce", &DamageManager::killedOnce)
        .field("isFlyingHeli", &DamageManager::isFlyingHeli)
        .field("isHeli", &DamageManager::isHeli)
        .field("myMode", &DamageManager::myMode)
        .field("camShaker", &DamageManager::camShaker)
        .field("myspawner", &DamageManager::myspawner)
        .field("killed", &DamageManager::killed)
        .op("ApplyDamage", &DamageManager::ApplyDamage)
        .op("ReviveThePlayer", &DamageManager::ReviveThePlayer);
}
