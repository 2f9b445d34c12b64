/*
 * Registers the score field and the empty death handler by name.
 */
#include "combat/enemies/enemy_dead.h"

MECHDRIVE_CLASS(EnemyDead) { cls.field("ScoreAdd", &EnemyDead::ScoreAdd).op("OnDead", &EnemyDead::OnDead); }
