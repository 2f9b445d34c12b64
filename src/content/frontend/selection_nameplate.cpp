/*
 * Puts the name at the index `shown` reports onto a label every late frame, blanking it when the
 * index is out of range.
 */
#include "content/frontend/selection_nameplate.h"

using namespace platform;

void SelectionNameplate::show() {
    Text* t = label.get();
    if (!t || !shown) return;
    const int i = shown();
    t->text = i >= 0 && static_cast<size_t>(i) < names.size() ? names[static_cast<size_t>(i)] : std::string();
}

MECHDRIVE_CLASS(SelectionNameplate) { cls.field("label", &SelectionNameplate::label).field("names", &SelectionNameplate::names); }
