/*
 * Shows the pointer on enable and schedules its hiding.
 */
#include "level/enable_pointer.h"

void EnablePointer::onEnable() {
    if (pointer) pointer->setActive(true);
    // Drops a pending hide that would cut this showing short.
    cancelInvoke("DisableMe");
    invoke("DisableMe", 5.0f);
}

MECHDRIVE_CLASS(EnablePointer) {
    cls.field("pointer", &EnablePointer::pointer).op("DisableMe", &EnablePointer::DisableMe);
}
