/*
 * Switches the referenced object on and off together with this component; an empty reference is
 * skipped.
 */
#include "content/frontend/selection_stage.h"

using namespace platform;

void SelectionStage::onEnable() {
    if (Object* s = stage.get()) s->setActive(true);
}

void SelectionStage::onDisable() {
    if (Object* s = stage.get()) s->setActive(false);
}

MECHDRIVE_CLASS(SelectionStage) { cls.field("stage", &SelectionStage::stage); }
