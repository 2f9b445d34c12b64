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
    const float rw = std::max(referenceResolution.x, 1.0f), rh = std::max(referenceResolution.y, 1.0f);
    const float sx = std::max(width, 1.0f) / rw, sy = std::max(height, 1.0f) / rh;
    // Fitting keeps every control of a reference-sized screen on any aspect.
    if (matchWidthOrHeight < 0.0f) return std::min(sx, sy);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp(std::log(sx) * (1.0f - m) + std::log(sy) * m);
}

std::pair<glm::vec2, glm::vec2> layoutRect(const RectLayout& r, glm::vec2 parentSize) {
    const glm::vec2 a0 = parentSize * r.anchorMin, a1 = parentSize * r.anchorMax;
    const glm::vec2 size = glm::max(a1 - a0 + r.sizeDelta, glm::vec2(0.0f));
    const glm::vec2 reference = a0 + (a1 - a0) * r.pivot;
    const glm::vec2 min = reference + r.anchoredPosition - size * r.pivot;
    return {min, min + size};
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    onValueChanged.raise(isOn);
}

std::string printableText(std::string_view utf8) {
    std::string out;
    for (unsigned char c : utf8) {
        if (c < 0x20 || c == 0x7f) continue;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

namespace {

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
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// A locked control gives a scripted gesture its reason to fail.
bool interactable(const Object& o) {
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
    if (!(fraction.x >= 0.0f && fraction.x <= 1.0f && fraction.y >= 0.0f && fraction.y <= 1.0f)) {
        why = "the point is outside the object (fractions run from 0 to 1)";
        return false;
    }
    const Element* e = object.activeInHierarchy() ? find(object) : nullptr;
    const ScreenRect r = e ? e->rect : ScreenRect{};
    // Fractions count from the bottom-left; the screen from the top-left.
    const glm::vec2 point{r.min.x + r.size().x * fraction.x, r.max.y - r.size().y * fraction.y};
    return pressAt(object, point, &why);
}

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
    if (m_open.get() != d) {
        pointerDown(centre, kScriptPointer);
        pointerUp(centre, kScriptPointer);
    }
    if (m_open.get() != d) {
        why = "its list did not open";
        return false;
    }
    const glm::vec2 row = centreOf(optionRect(option));
    if (!ScreenRect{{0.0f, 0.0f}, m_screen}.contains(row)) {
        closeDropdown();
        why = "option " + std::to_string(option) + " is off the screen";
        return false;
    }
    pointerDown(row, kScriptPointer);
    pointerUp(row, kScriptPointer);
    return true;
}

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
    const int steps = std::max(1, static_cast<int>(std::ceil(distance / kDragStep)));
    pointerDown(start, kScriptPointer);
    for (int i = 1; i <= steps; ++i) {
        pointerMove(start + (end - start) * (static_cast<float>(i) / static_cast<float>(steps)), kScriptPointer);
    }
    pointerUp(end, kScriptPointer);
    return true;
}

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
    textInput(text);
    blur();
    return true;
}

void UiSystem::setScreenSize(int width, int height) {
    m_screen = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

void UiSystem::collect(Object& o, ScreenRect parent, float scale, int order) {
    if (!o.activeInHierarchy()) return;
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
    }
    m_elements.push_back({Ref<Object>(&o), rect, scale, order, 0});
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), rect, scale, order);
}

void UiSystem::layout(Scene& scene) {
    m_elements.clear();
    for (const auto& root : scene.roots()) {
        root->visit([&](Object& o) {
            // Start at each outermost canvas; collect() walks its tree.
            if (o.getComponent<Canvas>() && !(o.parent() && o.parent()->getComponentInParent<Canvas>())) {
                collect(o, {{0, 0}, m_screen}, 1.0f, 0);
            }
        }, false);
    }
    std::stable_sort(m_elements.begin(), m_elements.end(),
                     [](const Element& a, const Element& b) { return a.canvasOrder < b.canvasOrder; });
    for (size_t i = 0; i < m_elements.size(); ++i) m_elements[i].drawIndex = static_cast<int>(i);
    if (Dropdown* d = m_open.get(); d && (!d->canPress() || !find(d->object()))) m_open.reset();
}

void UiSystem::afterLate(Scene& scene, const Frame&) { layout(scene); }

void UiSystem::sceneUnloading(Scene&) {
    m_elements.clear();
    m_presses.clear();
    m_hovers.clear();
    m_focus.reset();
    m_open.reset();
}

const UiSystem::Element* UiSystem::find(const Object& o) const {
    for (const auto& e : m_elements) {
        if (e.object.get() == &o) return &e;
    }
    return nullptr;
}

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

Object* UiSystem::pick(glm::vec2 p) const {
    if (optionAt(p) >= 0) return &m_open->object();
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        Object* o = it->object.get();
        if (!o || !o->activeInHierarchy() || !it->rect.contains(p)) continue;
        if (takesPointer(*o)) return o;
    }
    return nullptr;
}

UiSystem::Press* UiSystem::press(int pointerId) {
    for (auto& p : m_presses) {
        if (p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

bool UiSystem::isPressed(const Object& o) const {
    return std::any_of(m_presses.begin(), m_presses.end(), [&](const Press& p) { return p.target.get() == &o; });
}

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
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) f(*h);
    }
}
}  // namespace

void UiSystem::setFocus(InputField* field) {
    InputField* old = m_focus.get();
    m_focus = Ref<InputField>(field);
    if (old && old != field) {
        Engine::CallScope scope(m_engine);
        old->endEdit();
    }
}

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
    std::erase_if(m_presses, [&](const Press& pr) { return pr.pointerId == pointerId; });
    hover(pointerId, controlOf(pick(p)), p, false);
    Engine::CallScope scope(m_engine);
    Dropdown* closed = m_open.get();
    if (closed) {
        const int row = optionAt(p);
        m_open.reset();
        if (row >= 0) {
            if (pointerId == 0) setFocus(nullptr);
            closed->setValue(row);
            return true;
        }
    }
    Object* hit = pick(p);
    Object* target = controlOf(hit);
    if (!target) {
        if (pointerId == 0) setFocus(nullptr);
        // Closing a list is the UI's use of the press, not the game's.
        return hit != nullptr || closed != nullptr;
    }
    m_presses.push_back({pointerId, Ref<Object>(target), p, p});
    const Element* e = find(*target);
    PointerEvent ev{pointerId, p, p, {0, 0}, e ? e->rect : ScreenRect{}, e ? e->scale : 1.0f, true};
    eachHandler(*target, [&](PointerHandler& h) { h.onPointerDown(ev); });
    if (auto* s = target->getComponent<Slider>(); s && e) dragSlider(*s, *e, p);
    if (auto* f = target->getComponent<InputField>(); f && f->canPress()) setFocus(f);
    else if (pointerId == 0) setFocus(nullptr);
    // A press on the dropdown whose list it just closed leaves it closed.
    if (auto* d = target->getComponent<Dropdown>(); d && d != closed && d->canPress() && !d->options.empty()) {
        m_open = Ref<Dropdown>(d);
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
    pr->last = p;
    if (!target || !target->activeInHierarchy()) return;
    const Element* e = find(*target);
    Engine::CallScope scope(m_engine);
    PointerEvent ev{pointerId, p, pr->start, delta, e ? e->rect : ScreenRect{}, e ? e->scale : 1.0f, true};
    eachHandler(*target, [&](PointerHandler& h) { h.onDrag(ev); });
    if (auto* s = target->getComponent<Slider>(); s && e) dragSlider(*s, *e, p);
}

bool UiSystem::pointerUp(glm::vec2 p, int pointerId) {
    Press* pr = press(pointerId);
    if (!pr) {
        if (pointerId != 0) hover(pointerId, nullptr, p, false);
        return false;
    }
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
                if (auto* b = target->getComponent<Button>(); b && b->canPress()) b->press();
                if (auto* t = target->getComponent<Toggle>(); t && t->canPress()) t->toggle();
            }
        }
    }
    // A lifted finger is nowhere; the mouse stays where it is.
    if (pointerId != 0) hover(pointerId, nullptr, p, false);
    return true;
}

bool UiSystem::reaches(Object& object, glm::vec2 point, std::string* why) const {
    auto reason = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (!object.activeInHierarchy()) return reason("it is inactive");
    if (!find(object)) return reason("it is not on a canvas");
    if (!ScreenRect{{0.0f, 0.0f}, m_screen}.contains(point)) return reason("it is off the screen");
    Object* cover = pick(point);
    if (controlOf(cover) != &object) {
        return reason(cover ? "\"" + cover->name() + "\" covers it" : "nothing there takes the pointer");
    }
    if (!interactable(object)) return reason("it is not interactable");
    return true;
}

bool UiSystem::pressAt(Object& object, glm::vec2 point, std::string* why) {
    if (!reaches(object, point, why)) return false;
    pointerDown(point, kScriptPointer);
    pointerUp(point, kScriptPointer);
    return true;
}

bool UiSystem::clickObject(Object& object, std::string* why) {
    const Element* e = object.activeInHierarchy() ? find(object) : nullptr;
    return pressAt(object, e ? centreOf(e->rect) : glm::vec2(0.0f), why);
}

void UiSystem::textInput(std::string_view utf8) {
    InputField* f = m_focus.get();
    if (!f || !f->canPress()) return;
    std::string next = f->text + printableText(utf8);
    if (f->characterLimit > 0) next.resize(utf8Cut(next, static_cast<size_t>(f->characterLimit)));
    Engine::CallScope scope(m_engine);
    f->setText(std::move(next));
}

void UiSystem::backspace() {
    InputField* f = m_focus.get();
    if (!f || !f->canPress() || f->text.empty()) return;
    std::string next = f->text;
    size_t n = next.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(next[n]) & 0xC0) == 0x80) --n;
    next.resize(n);
    Engine::CallScope scope(m_engine);
    f->setText(std::move(next));
}

void runGuiPass(Scene& scene) {
    for (Behaviour* b : scene.findAll<Behaviour>()) {
        if (b->isActiveAndEnabled()) Hooks::gui(*b);
    }
}

}  // namespace platform

using namespace platform;

MECHDRIVE_CLASS(Canvas) {
    cls.field("sortingOrder", &Canvas::sortingOrder).field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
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
MECHDRIVE_CLASS(Toggle) {
    cls.field("isOn", &Toggle::isOn).field("interactable", &Toggle::interactable).op("SetIsOn", &Toggle::setIsOn).op("Toggle", &Toggle::toggle);
}
