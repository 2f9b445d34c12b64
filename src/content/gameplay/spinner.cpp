/*
 * Registers the spin axis and speed under their field names.
 */
#include "content/gameplay/spinner.h"

MECHDRIVE_CLASS(Spinner) { cls.field("axis", &Spinner::axis).field("degreesPerSecond", &Spinner::degreesPerSecond); }
