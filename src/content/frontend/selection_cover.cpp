/*
 * Works out whether the look should show and calls setActive just on a change, since Refresh runs
 * every late frame.
 */
#include "content/frontend/selection_cover.h"

using namespace platform;

void SelectionCover::Refresh() {
    Object* c = content.get();
    if (!c) return;
    const Object* a = above.get();
    // A missing `above` counts as closed.
    const bool show = !(a && a->activeInHierarchy());
    if (c->activeSelf() != show) c->setActive(show);
}

MECHDRIVE_CLASS(SelectionCover) {
    cls.field("above", &SelectionCover::above)
        .field("content", &SelectionCover::content)
        .op("Refresh", &SelectionCover::Refresh);
}
