/*
 * Registers Expire and its one setting, the delay before destruction.
 */
#include "content/gameplay/expire.h"

MECHDRIVE_CLASS(Expire) { cls.field("seconds", &Expire::seconds); }
