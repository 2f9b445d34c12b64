/*
 * Two small visibility links: one compares its text with its panel each frame and calls setActive
 * only when they disagree, the other passes its own enabling and disabling straight on to a second
 * object.
 */
#include "content/gameplay/show_when_filled.h"

#include "platform/registry.h"
#include "platform/widgets.h"

using namespace platform;

void ShowWhenFilled::onFrame(const Frame&) {
    Object* o = panel.get();
    const Text* t = text.get();
    if (!o || !t) return;
    const bool filled = !t->text.empty();
    if (o->activeSelf() != filled) o->setActive(filled);
}

MECHDRIVE_CLASS(ShowWhenFilled) { cls.field("text", &ShowWhenFilled::text).field("panel", &ShowWhenFilled::panel); }

void ShowWhileShown::onEnable() {
    if (Object* o = other.get()) o->setActive(true);
}

void ShowWhileShown::onDisable() {
    if (Object* o = other.get()) o->setActive(false);
}

MECHDRIVE_CLASS(ShowWhileShown) { cls.field("other", &ShowWhileShown::other); }
