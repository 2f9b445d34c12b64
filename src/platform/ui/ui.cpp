#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace platform {

float Canvas::scaleFactor(float width, float height) const {
    // Both sizes are floored at 1, so the divisions and the logarithms below stay finite for a
    // zero or negative size.
    const float rw = std::max(referenceResolution.x, 1.0f), rh = std::max(referenceResolution.y, 1.0f);
    const float sx = std::max(width, 1.0f) / rw, sy = std::max(height, 1.0f) / rh;
    // Fitting keeps every control of a reference-sized screen on any aspect.
    if (matchWidthOrHeight < 0.0f) return std::min(sx, sy);
    // The blend is made on logarithms, so opposite ratios cancel: with sx = 2, sy = 0.5 and m =
    // 0.5 the result is 1, where a plain average would give 1.25.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp(std::log(sx) * (1.0f - m) + std::log(sy) * m);
}

// Works in the parent's own units, from its bottom-left corner with y upwards; collect() flips the
// result for the screen. For a 200 x 100 parent, both anchors and the pivot at 0.5, sizeDelta (40,
// 20) and anchoredPosition (10, 0), the reference point is (100, 50) and the rect runs from (90,
// 40) to (130, 60).
std::pair<glm::vec2, glm::vec2> layoutRect(const RectLayout& r, glm::vec2 parentSize) {
    const glm::vec2 a0 = parentSize * r.anchorMin, a1 = parentSize * r.anchorMax;
    // sizeDelta is added to the span between the anchors, so a negative one insets a stretched
    // rect. The floor at zero keeps max from falling below min.
    const glm::vec2 size = glm::max(a1 - a0 + r.sizeDelta, glm::vec2(0.0f));
    const glm::vec2 reference = a0 + (a1 - a0) * r.pivot;
    const glm::vec2 min = reference + r.anchoredPosition - size * r.pivot;
    return {min, min + size};
}

void Toggle::setIsOn(bool on) {
    // Listeners hear changes only. This also ends the loop when a listener sets the same value
    // again, since isOn is stored before the event is raised.
    if (on == isOn) return;
    isOn = on;
    onValueChanged.raise(isOn);
}

// Drops ASCII control bytes, so "a\nb" becomes "ab". Bytes from 0x80 up pass through, which keeps
// multi-byte UTF-8 characters whole.
std::string printableText(std::string_view utf8) {
    std::string out;
    for (unsigned char c : utf8) {
        if (c < 0x20 || c == 0x7f) continue;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

namespace {

// Tells what stops a pointer, which is wider than what reacts to it: a plain Image with
// raycastTarget blocks whatever lies behind it. The test is enabled(), not canPress(), so a locked
// control can still cover things.
bool takesPointer(const Object& o) {
    if (auto* img = o.getComponent<Image>(); img && img->enabled() && img->raycastTarget) return true;
    if (auto* b = o.getComponent<Button>(); b && b->enabled()) return true;
    if (auto* t = o.getComponent<Toggle>(); t && t->enabled()) return true;
    if (auto* s = o.getComponent<Slider>(); s && s->enabled()) return true;
    if (auto* f = o.getComponent<InputField>(); f && f->enabled()) return true;
    if (auto* d = o.getComponent<Dropdown>(); d && d->enabled()) return true;
    for (const auto& c : o.components()) {
        if (c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
    }
    return false;
}

// Asks only for the kind of component, not whether it is enabled. A press on the icon of a
// disabled button therefore still belongs to that button and does not climb to a control further
// up.
bool isControl(const Object& o) {
    if (o.getComponent<Button>() || o.getComponent<Toggle>() || o.getComponent<Slider>() || o.getComponent<InputField>() ||
        o.getComponent<Dropdown>()) return true;
    for (const auto& c : o.components()) {
        if (dynamic_cast<PointerHandler*>(c.get())) return true;
    }
    return false;
}

// A press on a button's label or icon belongs to the button.
Object* controlOf(Object* hit) {
    for (Object* o = hit; o; o = o->parent()) {
        if (isControl(*o)) return o;
        // The canvas object itself has been tested by now. Stopping here keeps a press inside a
        // nested canvas from reaching a control that contains that canvas.
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// A locked control gives a scripted gesture its reason to fail.
bool interactable(const Object& o) {
    // An object may carry several of these components, and one locked component is enough to
    // refuse. An object with none of them, such as one with just a PointerHandler, passes.
    if (auto* b = o.getComponent<Button>(); b && !b->canPress()) return false;
    if (auto* t = o.getComponent<Toggle>(); t && !t->canPress()) return false;
    if (auto* s = o.getComponent<Slider>(); s && !s->canPress()) return false;
    if (auto* f = o.getComponent<InputField>(); f && !f->canPress()) return false;
    if (auto* d = o.getComponent<Dropdown>(); d && !d->canPress()) return false;
    return true;
}

glm::vec2 centreOf(const ScreenRect& r) { return (r.min + r.max) * 0.5f; }

// Scripted gestures use a pointer of their own, so a held mouse is left alone.
constexpr int kScriptPointer = 1000;
// The longest step a scripted drag moves the pointer, in pixels.
constexpr float kDragStep = 8.0f;

// Gives the longest length within the limit that does not split a UTF-8 character. For "aé", three
// bytes, a limit of 2 lands on the second byte of é and steps back to 1. When the whole string
// fits, no byte is examined.
size_t utf8Cut(const std::string& s, size_t limit) {
    size_t n = std::min(limit, s.size());
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : m_engine(engine) {}

UiSystem::~UiSystem() {
    // Dropped without being removed: leave no router pointing at freed memory.
    if (m_engine.pointerRouter() == this) m_engine.setPointerRouter(nullptr);
}

void UiSystem::added(Engine& engine) { engine.setPointerRouter(this); }

void UiSystem::removed(Engine& engine) {
    // Another router may have been installed since added(), and that one must stay.
    if (engine.pointerRouter() == this) engine.setPointerRouter(nullptr);
}

void UiSystem::refresh() {
    // Scripts act between frames, often straight after opening a panel the
    // last frame's layout has not seen yet.
    if (Scene* scene = m_engine.activeScene()) layout(*scene);
}

bool UiSystem::click(Object& object, std::string& why) {
    refresh();
    return clickObject(object, &why);
}

bool UiSystem::clickAt(Object& object, glm::vec2 fraction, std::string& why) {
    refresh();
    // Written as a negated range test so that a NaN fraction is refused too, because every
    // comparison with NaN is false.
    if (!(fraction.x >= 0.0f && fraction.x <= 1.0f && fraction.y >= 0.0f && fraction.y <= 1.0f)) {
        why = "the point is outside the object (fractions run from 0 to 1)";
        return false;
    }
    const Element* e = object.activeInHierarchy() ? find(object) : nullptr;
    // The empty rect only stands in for a missing element: reaches() turns down an inactive or
    // unlisted object before it looks at the point.
    const ScreenRect r = e ? e->rect : ScreenRect{};
    // Fractions count from the bottom-left; the screen from the top-left.
    const glm::vec2 point{r.min.x + r.size().x * fraction.x, r.max.y - r.size().y * fraction.y};
    return pressAt(object, point, &why);
}

// Works the list as a user would: one press to open it, if needed, and one on the wanted row. The
// object and the option number are checked before anything is pressed, so those failures leave the
// list as it was.
bool UiSystem::choose(Object& object, int option, std::string& why) {
    refresh();
    Dropdown* d = object.getComponent<Dropdown>();
    if (!d) {
        why = "it is not a dropdown";
        return false;
    }
    const Element* e = object.activeInHierarchy() ? find(object) : nullptr;
    const glm::vec2 centre = e ? centreOf(e->rect) : glm::vec2(0.0f);
    if (!reaches(object, centre, &why)) return false;
    const int count = static_cast<int>(d->options.size());
    if (option < 0 || option >= count) {
        why = "it has " + std::to_string(count) + " option(s), no " + std::to_string(option);
        return false;
    }
    // An open list is left alone, because a press on its dropdown would close it and pointerDown()
    // would not reopen it.
    if (m_open.get() != d) {
        pointerDown(centre, kScriptPointer);
        pointerUp(centre, kScriptPointer);
    }
    if (m_open.get() != d) {
        why = "its list did not open";
        return false;
    }
    const glm::vec2 row = centreOf(optionRect(option));
    // A long list can run past the screen edge. It is closed again here so that a failed choice
    // does not leave it open.
    if (!ScreenRect{{0.0f, 0.0f}, m_screen}.contains(row)) {
        closeDropdown();
        why = "option " + std::to_string(option) + " is off the screen";
        return false;
    }
    // The press itself sets the value and closes the list, and it records no Press. The release
    // that follows returns false but still ends this pointer's hover.
    pointerDown(row, kScriptPointer);
    pointerUp(row, kScriptPointer);
    return true;
}

// Both centres are fixed before the press, so a target that moves during the drag is not followed.
// Only the start has to be uncovered; the end must just be active, laid out and on the screen.
bool UiSystem::drag(Object& from, Object& to, std::string& why) {
    refresh();
    const Element* a = from.activeInHierarchy() ? find(from) : nullptr;
    const glm::vec2 start = a ? centreOf(a->rect) : glm::vec2(0.0f);
    if (!reaches(from, start, &why)) return false;
    const Element* b = to.activeInHierarchy() ? find(to) : nullptr;
    if (!to.activeInHierarchy()) {
        why = "\"" + to.name() + "\" is inactive";
        return false;
    }
    if (!b) {
        why = "\"" + to.name() + "\" is not on a canvas";
        return false;
    }
    const glm::vec2 end = centreOf(b->rect);
    if (!ScreenRect{{0.0f, 0.0f}, m_screen}.contains(end)) {
        why = "\"" + to.name() + "\" is off the screen";
        return false;
    }
    const float distance = glm::length(end - start);
    // Rounding up keeps each step within kDragStep: a drag of 20 pixels takes 3 steps of about
    // 6.7. The floor of 1 gives at least one move even when both centres coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(distance / kDragStep)));
    pointerDown(start, kScriptPointer);
    for (int i = 1; i <= steps; ++i) {
        // Each point is worked out from the start, not from the previous point, so rounding errors
        // do not add up along the way.
        pointerMove(start + (end - start) * (static_cast<float>(i) / static_cast<float>(steps)), kScriptPointer);
    }
    pointerUp(end, kScriptPointer);
    return true;
}

// Adds to the text already in the field and then ends the edit. The field is focused by a real
// press, so a covered or locked field fails with the reason reaches() gives.
bool UiSystem::type(Object& object, std::string_view text, std::string& why) {
    refresh();
    InputField* f = object.getComponent<InputField>();
    if (!f) {
        why = "it is not an input field";
        return false;
    }
    if (!clickObject(object, &why)) return false;
    if (m_focus.get() != f) {
        why = "it did not take the focus";
        return false;
    }
    // Going through textInput() applies the same control-character filter and length limit as
    // typing.
    textInput(text);
    blur();
    return true;
}

void UiSystem::setScreenSize(int width, int height) {
    // A window reported as zero in size still gets a screen of one pixel, so later divisions by
    // its size hold.
    m_screen = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

void UiSystem::collect(Object& o, ScreenRect parent, float scale, int order, int dialogs) {
    if (!o.activeInHierarchy()) return;
    if (auto* d = o.getComponent<Dialog>(); d && d->enabled()) ++dialogs;
    ScreenRect rect = parent;
    if (auto* c = o.getComponent<Canvas>()) {
        if (!c->enabled()) return;
        order = c->sortingOrder;
        if (!o.parent() || !o.parent()->getComponentInParent<Canvas>()) {
            rect = {{0.0f, 0.0f}, m_screen};
            scale = c->scaleFactor(m_screen.x, m_screen.y);
        }
    }
    if (auto* r = o.getComponent<RectLayout>()) {
        const auto [min, max] = layoutRect(*r, parent.size() / scale);
        rect.min = {parent.min.x + min.x * scale, parent.max.y - max.y * scale};
        rect.max = {parent.min.x + max.x * scale, parent.max.y - min.y * scale};
        // The object's own scale grows or shrinks it and everything on it about
        // its centre, so a pulse or a pop-up animated on the transform shows
        // and stays where it stood.
        const glm::vec3 own = o.transform().localScale();
        if ((own.x != 1.0f || own.y != 1.0f) && own.x >= 0.0f && own.y >= 0.0f) {
            const glm::vec2 centre = (rect.min + rect.max) * 0.5f;
            rect.min = centre + (rect.min - centre) * glm::vec2(own);
            rect.max = centre + (rect.max - centre) * glm::vec2(own);
            scale *= std::max(std::min(own.x, own.y), 1e-4f);
        }
    }
    m_elements.push_back({Ref<Object>(&o), rect, scale, order, 0, dialogs});
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), rect, scale, order, dialogs);
}

void UiSystem::layout(Scene& scene) {
    m_elements.clear();
    // Start at each outermost canvas, in scene order; collect() walks its
    // tree. The scene's kind query spares a cast per component of the world.
    Object* last = nullptr;
    for (Canvas* c : scene.findAll<Canvas>()) {
        Object& o = c->object();
        if (&o == last) continue;
        last = &o;
        if (!(o.parent() && o.parent()->getComponentInParent<Canvas>())) collect(o, {{0, 0}, m_screen}, 1.0f, 0, 0);
    }
    // A shown dialog goes over the rest of its sorting order, one opened
    // inside another over that one; otherwise scene order holds.
    std::stable_sort(m_elements.begin(), m_elements.end(), [](const Element& a, const Element& b) {
        return a.canvasOrder != b.canvasOrder ? a.canvasOrder < b.canvasOrder : a.dialogs < b.dialogs;
    });
    m_topDialog = -1;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        Element& e = m_elements[i];
        e.drawIndex = static_cast<int>(i);
        const Object* o = e.object.get();
        if (const auto* d = o ? o->getComponent<Dialog>() : nullptr; d && d->enabled()) m_topDialog = e.drawIndex;
    }
    if (Dropdown* d = m_open.get(); d && (!d->canPress() || !find(d->object()))) m_open.reset();
}

void UiSystem::afterLate(Scene& scene, const Frame&) {
    // The layout comes first because settleFocus() judges which controls can be reached from the
    // fresh rectangles.
    layout(scene);
    settleFocus();
}

void UiSystem::sceneUnloading(Scene&) {
    m_elements.clear();
    m_topDialog = -1;
    m_presses.clear();
    m_hovers.clear();
    m_focus.reset();
    m_open.reset();
    dropKeyFocus();
    m_editEnded = false;
    m_heldDirection = m_stickDirection = -1;
}

const UiSystem::Element* UiSystem::find(const Object& o) const {
    for (const auto& e : m_elements) {
        if (e.object.get() == &o) return &e;
    }
    return nullptr;
}

// Rows are as tall as the dropdown and hang below it, or above when only that fits. With a
// dropdown at y 500 to 540, three options and a screen 600 high, the list would end at 660, so it
// starts at 380, with option 0 still at the top. If neither side fits it stays below. With no list
// open the rect is empty.
ScreenRect UiSystem::optionRect(int index) const {
    Dropdown* d = m_open.get();
    const Element* e = d ? find(d->object()) : nullptr;
    if (!e) return {};
    const float h = e->rect.size().y;
    const float list = h * static_cast<float>(d->options.size());
    float top = e->rect.max.y;
    if (top + list > m_screen.y && e->rect.min.y - list >= 0.0f) top = e->rect.min.y - list;
    const float y = top + h * static_cast<float>(index);
    return {{e->rect.min.x, y}, {e->rect.max.x, y + h}};
}

int UiSystem::optionAt(glm::vec2 p) const {
    Dropdown* d = m_open.get();
    if (!d) return -1;
    for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
        if (optionRect(i).contains(p)) return i;
    }
    return -1;
}

Object* UiSystem::topDialog() const {
    if (m_topDialog < 0 || m_topDialog >= static_cast<int>(m_elements.size())) return nullptr;
    Object* o = m_elements[static_cast<size_t>(m_topDialog)].object.get();
    return o && o->activeInHierarchy() ? o : nullptr;
}

Object* UiSystem::pick(glm::vec2 p) const {
    if (optionAt(p) >= 0) return &m_open->object();
    Object* dialog = topDialog();
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        // Everything drawn before the dialog on top lies beneath it.
        if (dialog && it->drawIndex < m_topDialog) return dialog;
        Object* o = it->object.get();
        if (!o || !o->activeInHierarchy() || !it->rect.contains(p)) continue;
        if (takesPointer(*o)) return o;
    }
    return nullptr;
}

// The result points into m_presses, so it must be looked up again after anything that may add or
// remove a press.
UiSystem::Press* UiSystem::press(int pointerId) {
    for (auto& p : m_presses) {
        if (p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

bool UiSystem::isPressed(const Object& o) const {
    // Press targets are the controls found by controlOf(), so a label inside a pressed button does
    // not count as pressed.
    return std::any_of(m_presses.begin(), m_presses.end(), [&](const Press& p) { return p.target.get() == &o; });
}

// Maps the pointer's x across the rect onto the value range. For a rect from x 100 to 300 and a
// range of 0 to 10, x = 150 gives 2.5. Beyond the ends it sticks to the nearest end, and a
// reversed range works the same way.
void UiSystem::dragSlider(Slider& s, const Element& e, glm::vec2 p) {
    if (!s.canPress()) return;
    const float w = std::max(e.rect.size().x, 1.0f);
    const float t = std::clamp((p.x - e.rect.min.x) / w, 0.0f, 1.0f);
    s.setValue(s.minValue + (s.maxValue - s.minValue) * t);
}

namespace {
template <class F>
void eachHandler(Object& o, F&& f) {
    for (const auto& c : o.components()) {
        // Tested just before each call, so a handler that an earlier one has switched off is
        // skipped.
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) f(*h);
    }
}
}  // namespace

void UiSystem::setFocus(InputField* field) {
    InputField* old = m_focus.get();
    // The new focus is stored before the old field's endEdit(), so code run from there sees the
    // new state, and a further focus change it makes is not overwritten.
    m_focus = Ref<InputField>(field);
    if (old && old != field) {
        // Lets the next beginFrame() know that an edit ended, so the key that ended it does not
        // also press something.
        m_editEnded = true;
        Engine::CallScope scope(m_engine);
        old->endEdit();
    }
}

// Keeps at most one hovered object per pointer and sends exit before enter. The record is updated
// before any hook runs, so a nested call compares against the new target.
void UiSystem::hover(int pointerId, Object* over, glm::vec2 p, bool pressed) {
    auto it = std::find_if(m_hovers.begin(), m_hovers.end(), [&](const Hover& h) { return h.pointerId == pointerId; });
    Object* was = it == m_hovers.end() ? nullptr : it->target.get();
    if (was == over) return;
    if (over) {
        if (it == m_hovers.end()) it = m_hovers.insert(m_hovers.end(), {pointerId, Ref<Object>(over)});
        else it->target = Ref<Object>(over);
    } else if (it != m_hovers.end()) {
        m_hovers.erase(it);
    }
    Engine::CallScope scope(m_engine);
    auto event = [&](Object& o) {
        // Built separately for each object, because the rect and scale in the event are those of
        // the object receiving it.
        const Element* e = find(o);
        const Press* pr = press(pointerId);
        return PointerEvent{pointerId, p, pr ? pr->start : p, {0, 0}, e ? e->rect : ScreenRect{}, e ? e->scale : 1.0f, pressed};
    };
    if (was && was->activeInHierarchy()) {
        const PointerEvent ev = event(*was);
        eachHandler(*was, [&](PointerHandler& h) { h.onPointerExit(ev); });
    }
    if (over) {
        const PointerEvent ev = event(*over);
        eachHandler(*over, [&](PointerHandler& h) { h.onPointerEnter(ev); });
    }
}

bool UiSystem::pointerDown(glm::vec2 p, int pointerId) {
    // A press still recorded for this id is dropped without an onPointerUp, which keeps one press
    // per pointer.
    std::erase_if(m_presses, [&](const Press& pr) { return pr.pointerId == pointerId; });
    // A player back on the mouse or a finger sees no focus ring; a key's own
    // scripted press (a shortcut) leaves the focus where it is.
    if (pointerId != kScriptPointer) dropKeyFocus();
    // A finger has no move before it lands, so hover is updated here to make enter arrive ahead of
    // down.
    hover(pointerId, controlOf(pick(p)), p, false);
    Engine::CallScope scope(m_engine);
    Dropdown* closed = m_open.get();
    if (closed) {
        // The row has to be read before m_open is cleared, because optionAt() answers only for an
        // open list.
        const int row = optionAt(p);
        m_open.reset();
        if (row >= 0) {
            // Only the mouse, pointer 0, takes the text focus away by pressing elsewhere. Other
            // pointers leave an edit running.
            if (pointerId == 0) setFocus(nullptr);
            closed->setValue(row);
            return true;
        }
    }
    // Looked up again after hover(), whose hooks may have changed what lies under the point.
    Object* hit = pick(p);
    Object* target = controlOf(hit);
    if (!target) {
        // A hit without a control, such as a panel's background image, still counts as used, so
        // the press does not fall through to the game.
        if (pointerId == 0) setFocus(nullptr);
        // Closing a list is the UI's use of the press, not the game's.
        return hit != nullptr || closed != nullptr;
    }
    // Recorded before the handlers run, so isPressed() is already true inside onPointerDown().
    m_presses.push_back({pointerId, Ref<Object>(target), p, p});
    const Element* e = find(*target);
    PointerEvent ev{pointerId, p, p, {0, 0}, e ? e->rect : ScreenRect{}, e ? e->scale : 1.0f, true};
    eachHandler(*target, [&](PointerHandler& h) { h.onPointerDown(ev); });
    // A slider jumps to the pressed point at once, without waiting for a move.
    if (auto* s = target->getComponent<Slider>(); s && e) dragSlider(*s, *e, p);
    // A pointer of any id can give a field the focus; type() relies on this for its scripted
    // press.
    if (auto* f = target->getComponent<InputField>(); f && f->canPress()) setFocus(f);
    else if (pointerId == 0) setFocus(nullptr);
    // A press on the dropdown whose list it just closed leaves it closed.
    if (auto* d = target->getComponent<Dropdown>(); d && d != closed && d->canPress() && !d->options.empty()) {
        m_open = Ref<Dropdown>(d);
        // No row is highlighted in a list opened by a pointer. navigate() then starts from the
        // dropdown's current value.
        m_highlight = -1;
    }
    return true;
}

void UiSystem::pointerMove(glm::vec2 p, int pointerId) {
    Press* pr = press(pointerId);
    hover(pointerId, controlOf(pick(p)), p, pr != nullptr);
    pr = press(pointerId);  // enter and exit hooks may have pressed or lifted pointers
    if (!pr) return;
    Object* target = pr->target.get();
    const glm::vec2 delta = p - pr->last;
    // Updated before the early return, so movement made while the target is inactive does not
    // arrive later as one large delta.
    pr->last = p;
    if (!target || !target->activeInHierarchy()) return;
    const Element* e = find(*target);
    Engine::CallScope scope(m_engine);
    PointerEvent ev{pointerId, p, pr->start, delta, e ? e->rect : ScreenRect{}, e ? e->scale : 1.0f, true};
    eachHandler(*target, [&](PointerHandler& h) { h.onDrag(ev); });
    // The target comes from the press, not from what lies under the pointer now, so a slider keeps
    // following after the pointer leaves its rect.
    if (auto* s = target->getComponent<Slider>(); s && e) dragSlider(*s, *e, p);
}

bool UiSystem::pointerUp(glm::vec2 p, int pointerId) {
    Press* pr = press(pointerId);
    if (!pr) {
        // There is a hover to end even without a press, for example after choosing a row in a
        // dropdown list.
        if (pointerId != 0) hover(pointerId, nullptr, p, false);
        return false;
    }
    // Copied because the entry is erased next. Erasing it before the handlers means isPressed() is
    // already false for this pointer inside onPointerUp().
    const Press done = *pr;
    std::erase_if(m_presses, [&](const Press& x) { return x.pointerId == pointerId; });
    Object* target = done.target.get();
    {
        Engine::CallScope scope(m_engine);
        if (target) {
            const Element* e = find(*target);
            PointerEvent ev{pointerId, p, done.start, p - done.last, e ? e->rect : ScreenRect{}, e ? e->scale : 1.0f, false};
            eachHandler(*target, [&](PointerHandler& h) { h.onPointerUp(ev); });
            // A click needs the release over the same control it started on.
            if (target->activeInHierarchy() && controlOf(pick(p)) == target) {
                // Buttons and toggles act on release, while sliders, fields and dropdowns have
                // already acted in pointerDown(). canPress() is asked here, after the handlers,
                // because they may have locked the control.
                if (auto* b = target->getComponent<Button>(); b && b->canPress()) b->press();
                if (auto* t = target->getComponent<Toggle>(); t && t->canPress()) t->toggle();
            }
        }
    }
    // A lifted finger is nowhere; the mouse stays where it is.
    if (pointerId != 0) hover(pointerId, nullptr, p, false);
    return true;
}

// Decides whether a press at the point would arrive at this object, and gives the first reason it
// would not. The object must be the control itself: a press on a label resolves to the button that
// owns it, so naming the label fails.
bool UiSystem::reaches(Object& object, glm::vec2 point, std::string* why) const {
    auto reason = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (!object.activeInHierarchy()) return reason("it is inactive");
    if (!find(object)) return reason("it is not on a canvas");
    // Must come before pick(), which would otherwise report an off-screen point as uncovered or
    // covered by something else.
    if (!ScreenRect{{0.0f, 0.0f}, m_screen}.contains(point)) return reason("it is off the screen");
    Object* cover = pick(point);
    if (controlOf(cover) != &object) {
        return reason(cover ? "\"" + cover->name() + "\" covers it" : "nothing there takes the pointer");
    }
    if (!interactable(object)) return reason("it is not interactable");
    return true;
}

// True means that the press was delivered, not that the control did anything with it.
bool UiSystem::pressAt(Object& object, glm::vec2 point, std::string* why) {
    if (!reaches(object, point, why)) return false;
    pointerDown(point, kScriptPointer);
    pointerUp(point, kScriptPointer);
    return true;
}

// Relies on a fresh layout, so the public gestures call refresh() before coming here.
bool UiSystem::clickObject(Object& object, std::string* why) {
    const Element* e = object.activeInHierarchy() ? find(object) : nullptr;
    return pressAt(object, e ? centreOf(e->rect) : glm::vec2(0.0f), why);
}

void UiSystem::textInput(std::string_view utf8) {
    InputField* f = m_focus.get();
    if (!f || !f->canPress()) return;
    std::string next = f->text + printableText(utf8);
    // The limit counts bytes, but the cut falls between characters. With a limit of 4, "abc" plus
    // é makes 5 bytes and is cut to "abc", not to three letters and half a character.
    if (f->characterLimit > 0) next.resize(utf8Cut(next, static_cast<size_t>(f->characterLimit)));
    Engine::CallScope scope(m_engine);
    f->setText(std::move(next));
}

void UiSystem::backspace() {
    InputField* f = m_focus.get();
    // The check for empty text also protects the size() - 1 below, which would wrap round to a
    // huge number.
    if (!f || !f->canPress() || f->text.empty()) return;
    std::string next = f->text;
    // Steps back over continuation bytes to the start of the last character: for "aé" n goes from
    // 2 to 1, and "a" is left.
    size_t n = next.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(next[n]) & 0xC0) == 0x80) --n;
    next.resize(n);
    Engine::CallScope scope(m_engine);
    f->setText(std::move(next));
}

// ---- keyboard and gamepad navigation ------------------------------------------

void BackControl::onEnable() {
    // One counter serves all the controls, so the one enabled most recently holds the highest
    // number, which is what back() looks for.
    static uint64_t next = 0;
    m_activation = ++next;
}

namespace {

// A control the keys can work: one of the pressable kinds, enabled, and not
// locked. Touch controls (sticks, pads, on-screen buttons) play the game and
// are left to fingers.
bool focusable(const Object& o) {
    const bool kind = (o.getComponent<Button>() && o.getComponent<Button>()->enabled()) ||
                      (o.getComponent<Toggle>() && o.getComponent<Toggle>()->enabled()) ||
                      (o.getComponent<Slider>() && o.getComponent<Slider>()->enabled()) ||
                      (o.getComponent<InputField>() && o.getComponent<InputField>()->enabled()) ||
                      (o.getComponent<Dropdown>() && o.getComponent<Dropdown>()->enabled());
    return kind && interactable(o);
}

// The outermost canvas above a control, or null when a canvas on the way
// leaves the keys out.
const Object* keyCanvasOf(const Object& o) {
    const Object* root = nullptr;
    for (const Object* p = &o; p; p = p->parent()) {
        if (const Canvas* c = p->getComponent<Canvas>()) {
            // One canvas with keyNavigation off excludes everything beneath it, even when the
            // canvases further out allow keys.
            if (!c->keyNavigation) return nullptr;
            root = p;
        }
    }
    return root;
}

// Screen y grows downwards, so Up is negative. The default stands for Right; Next and Previous are
// handled in moveFocus() before it asks for a direction.
glm::vec2 direction(UiSystem::Nav d) {
    switch (d) {
        case UiSystem::Nav::Up: return {0.0f, -1.0f};
        case UiSystem::Nav::Down: return {0.0f, 1.0f};
        case UiSystem::Nav::Left: return {-1.0f, 0.0f};
        default: return {1.0f, 0.0f};
    }
}

// How far off the line of travel a control may sit, per unit along it: about
// 63 degrees each side, so a control up and across still counts as across.
constexpr float kCone = 2.0f;
// Sideways distance counts this much more than distance along the way; in a
// row or column it only tells apart controls equally far along.
constexpr float kAcrossWeight = 2.0f;
constexpr float kBeamAcrossWeight = 0.01f;
// A held direction repeats after this long, then at this period (real seconds).
constexpr double kRepeatDelay = 0.4;
constexpr double kRepeatPeriod = 0.12;
// A stick counts as pushed beyond this.
constexpr float kStickPush = 0.5f;
// A focused slider moves by this share of its range a press.
constexpr float kSliderStep = 0.1f;
// Panels over panels a focus waits under, at most.
constexpr size_t kFocusesBehind = 8;

struct NavKeys {
    std::vector<std::string> up, down, left, right, tab, submit, enter, back;
};

// Some names sit in two lists, such as Return in submit and enter. beginFrame() goes by enter
// while a field is edited or an edit has just ended, and by submit otherwise.
const NavKeys& navKeys() {
    static const NavKeys keys{
        {Input::keyButton("UpArrow"), Input::padButton(0, "DPadUp")},
        {Input::keyButton("DownArrow"), Input::padButton(0, "DPadDown")},
        {Input::keyButton("LeftArrow"), Input::padButton(0, "DPadLeft")},
        {Input::keyButton("RightArrow"), Input::padButton(0, "DPadRight")},
        {Input::keyButton("Tab")},
        {Input::keyButton("Return"), Input::keyButton("KeypadEnter"), Input::keyButton("Space"), Input::padButton(0, "A"),
         Input::padButton(0, "Start")},
        // What ends an edit: Space and the rest of the letters are typing.
        {Input::keyButton("Return"), Input::keyButton("KeypadEnter"), Input::keyButton("Escape"), Input::padButton(0, "A"),
         Input::padButton(0, "B"), Input::padButton(0, "Start")},
        {Input::keyButton("Escape"), Input::padButton(0, "B")},
    };
    return keys;
}

// The names of `names` that went down this frame.
std::vector<std::string> pressed(const Input& in, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names) {
        if (in.getButtonDown(n)) out.push_back(n);
    }
    return out;
}

bool anyHeld(const Input& in, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return in.getButton(n); });
}

void useUp(Input& in, const std::vector<std::string>& names) {
    for (const auto& n : names) in.consume(n);
}

}  // namespace

// Lists what the keys may reach, in reading order. The order matters: Next and Previous step
// through it, a first key press takes an end of it, and ties in moveFocus() go to the earlier
// entry.
std::vector<Object*> UiSystem::navigableControls() const {
    struct Candidate {
        Object* object;
        const Object* canvas;
        glm::vec2 centre;
        ScreenRect rect;
    };
    std::vector<Candidate> all;
    const ScreenRect screen{{0.0f, 0.0f}, m_screen};
    for (const auto& e : m_elements) {
        Object* o = e.object.get();
        if (!o || !o->activeInHierarchy() || !focusable(*o)) continue;
        const Object* canvas = keyCanvasOf(*o);
        const glm::vec2 c = centreOf(e.rect);
        // The control has to be what a press at its own centre would find, so anything covered by
        // a popup or an open list is left out.
        if (!canvas || !screen.contains(c) || controlOf(pick(c)) != o) continue;
        all.push_back({o, canvas, c, e.rect});
    }
    if (all.empty()) return {};
    // Drawn last is on top: the canvas of the last candidate is the topmost with any.
    const Object* top = all.back().canvas;
    // Keeping a single canvas stops the keys from wandering out of a popup into controls still
    // visible beside it.
    std::erase_if(all, [&](const Candidate& c) { return c.canvas != top; });
    // Rows by centre height: a control joins the row whose first member's box
    // its centre still falls in, and each row reads left to right.
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.centre.y < b.centre.y; });
    std::vector<std::vector<Candidate>> rows;
    for (const Candidate& c : all) {
        // With a first box from y 100 to 140, a centre at 135 joins the row and one at 150 starts
        // a new one. Comparing with the first member, not the latest, keeps a staircase of
        // controls from merging into one row.
        if (rows.empty() || c.centre.y > rows.back().front().rect.max.y) rows.emplace_back();
        rows.back().push_back(c);
    }
    std::vector<Object*> out;
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const Candidate& a, const Candidate& b) { return a.centre.x < b.centre.x; });
        for (const Candidate& c : row) out.push_back(c.object);
    }
    return out;
}

void UiSystem::setKeyFocus(Object* control) {
    m_keyFocus = Ref<Object>(control);
    if (!control) return;
    m_navigating = true;
    // The place is remembered so that settleFocus() can pick the nearest control if this one
    // disappears.
    if (const Element* e = find(*control)) m_lastFocus = centreOf(e->rect);
}

void UiSystem::dropKeyFocus() {
    m_keyFocus.reset();
    m_behind.clear();
    // With this off, settleFocus() leaves the focus empty until a key or a script sets it again.
    m_navigating = false;
    m_highlight = -1;
}

bool UiSystem::focusControl(Object& control) {
    refresh();
    // A control that is covered, locked, off the screen or on a lower canvas is refused, and the
    // focus stays where it was.
    const auto controls = navigableControls();
    if (std::find(controls.begin(), controls.end(), &control) == controls.end()) return false;
    setKeyFocus(&control);
    return true;
}

void UiSystem::settleFocus() {
    if (!m_navigating) return;
    const auto controls = navigableControls();
    auto reachable = [&](Object* o) { return o && std::find(controls.begin(), controls.end(), o) != controls.end(); };
    Object* f = m_keyFocus.get();
    if (reachable(f)) {
        if (const Element* e = find(*f)) m_lastFocus = centreOf(e->rect);
        return;
    }
    // A panel closing hands the focus back to the control that had it when the
    // panel opened over it; controls gone for good are forgotten on the way.
    while (!m_behind.empty() && !reachable(m_behind.back().get())) {
        Object* o = m_behind.back().get();
        // This control still exists but something covers it, so it keeps its place in the stack
        // and the search stops.
        if (o && o->activeInHierarchy() && focusable(*o)) break;
        m_behind.pop_back();
    }
    if (!m_behind.empty() && reachable(m_behind.back().get())) {
        setKeyFocus(m_behind.back().get());
        m_behind.pop_back();
        return;
    }
    // A focus still there but under a newer panel waits for it to close.
    if (f && f->activeInHierarchy() && focusable(*f)) {
        // At the limit the oldest waiting focus is forgotten, so the stack cannot grow without
        // end.
        if (m_behind.size() == kFocusesBehind) m_behind.erase(m_behind.begin());
        m_behind.emplace_back(f);
    }
    Object* nearest = nullptr;
    float best = 0.0f;
    for (Object* o : controls) {
        // find() has an answer for each of these, because navigableControls() builds its list from
        // the same elements.
        const float d = glm::length(centreOf(find(*o)->rect) - m_lastFocus);
        if (!nearest || d < best) {
            nearest = o;
            best = d;
        }
    }
    // With nothing to take it the focus waits for the next panel, still on the keys.
    m_keyFocus = Ref<Object>(nearest);
}

// Returns false only when there is no control to go to; a direction that leads nowhere still
// counts as used.
bool UiSystem::moveFocus(Nav command) {
    const auto controls = navigableControls();
    if (controls.empty()) return false;
    Object* from = m_keyFocus.get();
    const auto at = std::find(controls.begin(), controls.end(), from);
    if (!from || at == controls.end()) {
        // The first key brings the focus in at the start of the reading order (the end, going back).
        setKeyFocus(command == Nav::Previous ? controls.back() : controls.front());
        return true;
    }
    const int n = static_cast<int>(controls.size());
    const int i = static_cast<int>(at - controls.begin());
    if (command == Nav::Next || command == Nav::Previous) {
        // Previous adds n - 1 instead of subtracting 1, which avoids a negative remainder: with
        // four controls, from index 0, (0 + 3) % 4 gives 3, the last.
        setKeyFocus(controls[static_cast<size_t>((i + (command == Nav::Next ? 1 : n - 1)) % n)]);
        return true;
    }
    const glm::vec2 d = direction(command);
    const ScreenRect& fr = find(*from)->rect;
    const glm::vec2 c = centreOf(fr);
    // First what lies ahead in the focus's own row or column (its beam), the
    // nearest; then the best in the cone ahead; then anything on that side;
    // then round to the far side, in the beam if anything is, the farthest.
    auto inBeam = [&](const ScreenRect& r) {
        // Two boxes share a beam when their spans across the direction of travel overlap. Edges
        // that merely touch do not count.
        return d.x != 0.0f ? r.min.y < fr.max.y && r.max.y > fr.min.y : r.min.x < fr.max.x && r.max.x > fr.min.x;
    };
    struct Best {
        Object* object = nullptr;
        float score = 0.0f;
        // Ties go to the earlier in reading order, the order of `controls`.
        void offer(Object* o, float s) {
            if (!object || s < score) object = o, score = s;
        }
    } beam, ahead, aside, beamWrap, wrap;
    for (Object* o : controls) {
        if (o == from) continue;
        const ScreenRect& r = find(*o)->rect;
        const glm::vec2 v = centreOf(r) - c;
        const float along = glm::dot(v, d);
        // d has length 1, so the dot product is the distance along the way and this cross product
        // is the distance to the side.
        const float across = std::abs(v.x * d.y - v.y * d.x);
        const bool inCone = across <= std::abs(along) * kCone;
        if (along > 0.0f) {
            if (inBeam(r)) beam.offer(o, along + across * kBeamAcrossWeight);
            // Moving right, an offset of (30, 50) lies in the cone, as 50 is at most 60, and
            // scores 30 + 100 = 130. An offset of (100, 10) scores 120 and wins although it is
            // farther away.
            if (inCone) ahead.offer(o, along + across * kAcrossWeight);
            aside.offer(o, along + across * kAcrossWeight);
        } else if (along < 0.0f) {
            // along is negative on this side, so the lowest score belongs to the farthest control:
            // -300 beats -100. That makes the focus wrap round to the opposite edge.
            if (inBeam(r)) beamWrap.offer(o, along + across * kBeamAcrossWeight);
            if (inCone) wrap.offer(o, along + across * kAcrossWeight);
        }
    }
    // The order ranks the groups, so a control in the beam wins over one outside it, however close
    // that one is.
    Object* const order[] = {beam.object, ahead.object, aside.object, beamWrap.object, wrap.object};
    Object* to = nullptr;
    for (Object* o : order) {
        if (o) {
            to = o;
            break;
        }
    }
    if (!to) return true;  // nothing that way: the key is still the focus's
    setKeyFocus(to);
    return true;
}

bool UiSystem::submit() {
    Object* o = m_keyFocus.get();
    if (!o) return false;
    Engine::CallScope scope(m_engine);
    if (auto* f = o->getComponent<InputField>(); f && f->canPress()) {
        setFocus(m_focus.get() == f ? nullptr : f);
        return true;
    }
    if (auto* d = o->getComponent<Dropdown>(); d && d->canPress()) {
        if (m_open.get() == d) {
            if (m_highlight >= 0) d->setValue(m_highlight);
            m_open.reset();
        } else if (!d->options.empty()) {
            m_open = Ref<Dropdown>(d);
            // Starts the highlight on the current value, so submitting again at once keeps the
            // choice.
            m_highlight = d->value;
        }
        return true;
    }
    if (auto* b = o->getComponent<Button>(); b && b->canPress()) b->press();
    if (auto* t = o->getComponent<Toggle>(); t && t->canPress()) t->toggle();
    // The key counts as used whenever a control has the focus, even one that does nothing on
    // submit, such as a slider.
    return true;
}

// Presses the most recently enabled BackControl among the controls the keys can reach, so a
// popup's own back button is chosen over those on a canvas beneath it.
bool UiSystem::back() {
    Object* chosen = nullptr;
    uint64_t newest = 0;
    for (Object* o : navigableControls()) {
        const BackControl* b = o->getComponent<BackControl>();
        if (!b || !b->isActiveAndEnabled()) continue;
        // Back works by pressing or toggling, so a BackControl on any other kind of control is
        // passed over.
        if (!o->getComponent<Button>() && !o->getComponent<Toggle>()) continue;
        if (!chosen || b->activation() > newest) chosen = o, newest = b->activation();
    }
    if (!chosen) return false;
    Engine::CallScope scope(m_engine);
    if (auto* b = chosen->getComponent<Button>(); b && b->canPress()) b->press();
    if (auto* t = chosen->getComponent<Toggle>(); t && t->canPress()) t->toggle();
    return true;
}

// Returns whether the UI used the command, which decides whether beginFrame() consumes the keys.
// The layout and the focus are brought up to date first, because a panel may have opened since the
// last frame.
bool UiSystem::navigate(Nav command) {
    refresh();
    settleFocus();
    // An open list takes the keys until it closes, whoever opened it.
    if (Dropdown* d = m_open.get()) {
        const int last = static_cast<int>(d->options.size()) - 1;
        // The highlight is -1 in a list opened by a pointer, so movement starts from the current
        // value. It stops at both ends: with three options, Down on row 2 stays on 2.
        const int row = m_highlight >= 0 ? m_highlight : d->value;
        switch (command) {
            case Nav::Up: m_highlight = std::max(row - 1, 0); return true;
            case Nav::Down: m_highlight = std::min(row + 1, last); return true;
            case Nav::Left:
            case Nav::Right: return true;
            case Nav::Submit: {
                Engine::CallScope scope(m_engine);
                d->setValue(row);
                m_open.reset();
                return true;
            }
            case Nav::Back: m_open.reset(); return true;
            case Nav::Next:
            // Tab closes the list without choosing, then goes on below to move the focus.
            case Nav::Previous: m_open.reset(); break;
        }
    }
    // Ending the edit uses the command up, so the same key does not also press a control or go
    // back.
    if (m_focus && (command == Nav::Submit || command == Nav::Back)) {
        blur();
        return true;
    }
    switch (command) {
        case Nav::Back: return back();
        case Nav::Submit: return submit();
        case Nav::Left:
        case Nav::Right:
            if (Object* o = m_keyFocus.get()) {
                if (auto* s = o->getComponent<Slider>(); s && s->canPress()) {
                    // A focused slider keeps Left and Right for itself, so only Up, Down or Tab
                    // leads away from it. A range of 0 to 50 moves by 5 a press.
                    const float step = (s->maxValue - s->minValue) * kSliderStep;
                    const float v = s->value + (command == Nav::Right ? step : -step);
                    Engine::CallScope scope(m_engine);
                    // std::clamp needs its lower bound first, and a slider's minValue may be the
                    // larger of the two.
                    s->setValue(std::clamp(v, std::min(s->minValue, s->maxValue), std::max(s->minValue, s->maxValue)));
                    return true;
                }
            }
            [[fallthrough]];
        default:
            if (m_focus) blur();
            return moveFocus(command);
    }
}

void UiSystem::beginFrame(Scene&, const Frame& frame) {
    Input& in = m_engine.input();
    const NavKeys& keys = navKeys();
    const bool editEnded = m_editEnded;
    m_editEnded = false;
    auto run = [&](Nav command, const std::vector<std::string>& names) {
        const auto down = pressed(in, names);
        if (down.empty()) return;
        // Keys the UI had no use for are not consumed.
        if (navigate(command)) useUp(in, down);
    };
    // The Return that ended an edit in the window's own key handling is spent.
    if (editEnded) useUp(in, pressed(in, keys.enter));
    const bool shift = in.getKey("LeftShift") || in.getKey("RightShift");
    if (m_focus) {
        // While typing only the keys that end the edit (and Tab, on to the next) are the UI's.
        if (auto down = pressed(in, keys.enter); !down.empty()) {
            blur();
            useUp(in, down);
        } else if (auto tab = pressed(in, keys.tab); !tab.empty()) {
            blur();
            navigate(shift ? Nav::Previous : Nav::Next);
            useUp(in, tab);
        }
        // Nothing below runs during an edit, so Space and the arrows do not press controls or move
        // the focus.
        return;
    }
    run(shift ? Nav::Previous : Nav::Next, keys.tab);
    run(Nav::Submit, keys.submit);
    run(Nav::Back, keys.back);

    // Directions: a fresh press moves at once; holding on repeats.
    const std::vector<std::string>* lists[] = {&keys.up, &keys.down, &keys.left, &keys.right};
    const glm::vec2 stick{in.getPadAxis(0, "LeftX"), in.getPadAxis(0, "LeftY")};
    int stickDir = -1;
    if (std::max(std::abs(stick.x), std::abs(stick.y)) > kStickPush) {
        // The larger axis decides, and a tie goes to the vertical. The numbers index both lists
        // and kDirections, 0 to 3 for up, down, left and right: a stick at (0.3, -0.8) gives 1,
        // down.
        stickDir = std::abs(stick.x) > std::abs(stick.y) ? (stick.x > 0 ? 3 : 2) : (stick.y > 0 ? 0 : 1);
    }
    int fresh = -1, held = -1;
    std::vector<std::string> freshKeys;
    for (int dir = 0; dir < 4; ++dir) {
        auto down = pressed(in, *lists[dir]);
        // The stick has no down event of its own, so a direction differing from last frame's
        // counts as the press.
        if (fresh < 0 && (!down.empty() || (dir == stickDir && m_stickDirection != stickDir))) {
            fresh = dir;
            freshKeys = std::move(down);
        }
        if (held < 0 && (anyHeld(in, *lists[dir]) || dir == stickDir)) held = dir;
    }
    // Stored for a centred stick as well, so letting go and pushing the same way again counts as a
    // fresh press.
    m_stickDirection = stickDir;
    static constexpr Nav kDirections[] = {Nav::Up, Nav::Down, Nav::Left, Nav::Right};
    if (fresh >= 0) {
        m_heldDirection = fresh;
        m_repeatIn = kRepeatDelay;
        if (navigate(kDirections[fresh])) useUp(in, freshKeys);
        return;
    }
    // Repeating continues only for the direction that last moved the focus. If Up is pressed while
    // Right is held and then let go, Right does not take over until it is pressed again.
    if (held < 0 || held != m_heldDirection) {
        m_heldDirection = -1;
        return;
    }
    m_repeatIn -= frame.realDt;
    if (m_repeatIn > 0.0) return;
    // Adding the period keeps the overshoot, so the rate holds on uneven frames: 0.01 left and a
    // frame of 0.03 gives -0.02, and the next wait is 0.10. At most one step is made per frame.
    m_repeatIn += kRepeatPeriod;
    navigate(kDirections[held]);
}

void runGuiPass(Scene& scene) {
    for (Behaviour* b : scene.findAll<Behaviour>()) {
        // Checked right before each call, so a behaviour that an earlier one switched off in this
        // pass is skipped.
        if (b->isActiveAndEnabled()) Hooks::gui(*b);
    }
}

}  // namespace platform

using namespace platform;

MECHDRIVE_CLASS(Canvas) {
    cls.field("sortingOrder", &Canvas::sortingOrder)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("keyNavigation", &Canvas::keyNavigation);
}
MECHDRIVE_CLASS(RectLayout) {
    cls.field("anchorMin", &RectLayout::anchorMin)
        .field("anchorMax", &RectLayout::anchorMax)
        .field("pivot", &RectLayout::pivot)
        .field("anchoredPosition", &RectLayout::anchoredPosition)
        .field("sizeDelta", &RectLayout::sizeDelta)
        .op("SetAnchors", &RectLayout::setAnchors)
        .op("SetPivot", &RectLayout::setPivot)
        .op("SetPosition", &RectLayout::setPosition)
        .op("SetSize", &RectLayout::setSize)
        .op("Place", &RectLayout::place)
        .op("Stretch", &RectLayout::stretch);
}
MECHDRIVE_CLASS(BackControl) {}
MECHDRIVE_CLASS(Dialog) {}
MECHDRIVE_CLASS(Toggle) {
    cls.field("isOn", &Toggle::isOn).field("interactable", &Toggle::interactable).op("SetIsOn", &Toggle::setIsOn).op("Toggle", &Toggle::toggle);
}

namespace {

// The UI of the engine of this run, while one is installed.
UiSystem* currentUi() {
    Engine* e = Engine::current();
    // A dynamic_cast of a null pointer gives null, so a missing router and a router of another
    // type both end as null, which each caller below handles.
    return e ? dynamic_cast<UiSystem*>(e->pointerRouter()) : nullptr;
}

}  // namespace

// The key focus as scripts read it: `expect field UiSystem focusedControl == Play`.
MECHDRIVE_CLASS_NAMED(platform::UiSystem, "UiSystem") {
    // The UI is looked up on each read, so no pointer outlives a run. Without a UI the references
    // are null and the highlighted option is -1.
    cls.staticProperty("focusedControl",
                       [] {
                           UiSystem* ui = currentUi();
                           return Ref<Object>(ui ? ui->focusedControl() : nullptr);
                       })
        .staticProperty("editing",
                        [] {
                            UiSystem* ui = currentUi();
                            InputField* f = ui ? ui->focused() : nullptr;
                            return Ref<Object>(f ? &f->object() : nullptr);
                        })
        .staticProperty("highlightedOption",
                        [] {
                            UiSystem* ui = currentUi();
                            return ui ? ui->highlightedOption() : -1;
                        })
        .op("FocusControl", [](Ref<Object> control) {
            UiSystem* ui = currentUi();
            // The order of the tests matters: control is dereferenced only once it is known to be
            // set. The result is also false when focusControl() refuses the control.
            return ui && control && ui->focusControl(*control);
        });
}
