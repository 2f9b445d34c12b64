/*
 * Turns a key or virtual button press into one click on an on-screen button. onFrame folds the
 * configured inputs into a single flag, so two keys pressed in the same frame still click once.
 * trigger then walks the targets in list order, and it can also be called as an op.
 */
#include "content/gameplay/button_shortcut.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/widgets.h"

using namespace platform;

bool ButtonShortcut::trigger() {
    PointerRouter* router = scene().engine().pointerRouter();
    for (const Ref<Object>& target : targets) {
        Object* o = target.get();
        if (!o || !o->activeInHierarchy()) continue;
        Button* b = o->getComponent<Button>();
        if (!b || !b->canPress()) continue;
        // Through the pointer router a covered button stays out of reach, as it would for a finger.
        std::string why;
        const bool clicked = router ? router->click(*o, why) : b->press();
        // A refused click moves on to the next target; lastClicked changes only when a click
        // lands.
        if (!clicked) continue;
        lastClicked = target;
        return true;
    }
    return false;
}

void ButtonShortcut::onFrame(const Frame&) {
    const Input& input = scene().engine().input();
    bool down = !button.empty() && input.getButtonDown(button);
    for (const std::string& k : keys) down = down || input.getKeyDown(k);
    if (down) trigger();
}

MECHDRIVE_CLASS(ButtonShortcut) {
    cls.field("keys", &ButtonShortcut::keys)
        .field("button", &ButtonShortcut::button)
        .field("targets", &ButtonShortcut::targets)
        .field("lastClicked", &ButtonShortcut::lastClicked)
        .op("Trigger", &ButtonShortcut::trigger);
}
