#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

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
    auto listeners = m_listeners;
    for (auto& l : listeners) l(isOn);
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
    for (const auto& c : o.components()) {
        if (c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
    }
    return false;
}

bool isControl(const Object& o) {
    if (o.getComponent<Button>() || o.getComponent<Toggle>() || o.getComponent<Slider>() || o.getComponent<InputField>()) return true;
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

bool UiSystem::click(Object& object, std::string& why) {
    // Scripts click between frames, often straight after opening a panel the
    // last frame's layout has not seen yet.
    if (Scene* scene = m_engine.activeScene()) layout(*scene);
    return clickObject(object, &why);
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
}

void UiSystem::afterLate(Scene& scene, const Frame&) { layout(scene); }

void UiSystem::sceneUnloading(Scene&) {
    m_elements.clear();
    m_presses.clear();
    m_focus.reset();
}

const UiSystem::Element* UiSystem::find(const Object& o) const {
    for (const auto& e : m_elements) {
        if (e.object.get() == &o) return &e;
    }
    return nullptr;
}

Object* UiSystem::pick(glm::vec2 p) const {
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
    if (!s.interactable || !s.isActiveAndEnabled()) return;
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

bool UiSystem::pointerDown(glm::vec2 p, int pointerId) {
    std::erase_if(m_presses, [&](const Press& pr) { return pr.pointerId == pointerId; });
    Object* hit = pick(p);
    Object* target = controlOf(hit);
    if (!target) {
        if (pointerId == 0) m_focus.reset();
        return hit != nullptr;
    }
    m_presses.push_back({pointerId, Ref<Object>(target), p, p});
    const Element* e = find(*target);
    Engine::CallScope scope(m_engine);
    PointerEvent ev{pointerId, p, p, {0, 0}, e ? e->rect : ScreenRect{}, e ? e->scale : 1.0f};
    eachHandler(*target, [&](PointerHandler& h) { h.onPointerDown(ev); });
    if (auto* s = target->getComponent<Slider>(); s && e) dragSlider(*s, *e, p);
    if (auto* f = target->getComponent<InputField>(); f && f->isActiveAndEnabled()) m_focus = Ref<InputField>(f);
    else if (pointerId == 0) m_focus.reset();
    return true;
}

void UiSystem::pointerMove(glm::vec2 p, int pointerId) {
    Press* pr = press(pointerId);
    if (!pr) return;
    Object* target = pr->target.get();
    const glm::vec2 delta = p - pr->last;
    pr->last = p;
    if (!target || !target->activeInHierarchy()) return;
    const Element* e = find(*target);
    Engine::CallScope scope(m_engine);
    PointerEvent ev{pointerId, p, pr->start, delta, e ? e->rect : ScreenRect{}, e ? e->scale : 1.0f};
    eachHandler(*target, [&](PointerHandler& h) { h.onDrag(ev); });
    if (auto* s = target->getComponent<Slider>(); s && e) dragSlider(*s, *e, p);
}

bool UiSystem::pointerUp(glm::vec2 p, int pointerId) {
    Press* pr = press(pointerId);
    if (!pr) return false;
    const Press done = *pr;
    std::erase_if(m_presses, [&](const Press& x) { return x.pointerId == pointerId; });
    Object* target = done.target.get();
    if (!target) return true;
    const Element* e = find(*target);
    Engine::CallScope scope(m_engine);
    PointerEvent ev{pointerId, p, done.start, p - done.last, e ? e->rect : ScreenRect{}, e ? e->scale : 1.0f};
    eachHandler(*target, [&](PointerHandler& h) { h.onPointerUp(ev); });
    // A click needs the release over the same control it started on.
    if (!target->activeInHierarchy() || controlOf(pick(p)) != target) return true;
    if (auto* b = target->getComponent<Button>(); b && b->canPress()) b->press();
    if (auto* t = target->getComponent<Toggle>(); t && t->canPress()) t->toggle();
    return true;
}

bool UiSystem::clickObject(Object& object, std::string* why) {
    auto reason = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (!object.activeInHierarchy()) return reason("it is inactive");
    const Element* e = find(object);
    if (!e) return reason("it is not on a canvas");
    const glm::vec2 centre = (e->rect.min + e->rect.max) * 0.5f;
    if (!ScreenRect{{0.0f, 0.0f}, m_screen}.contains(centre)) return reason("it is off the screen");
    Object* top = controlOf(pick(centre));
    if (top != &object) {
        Object* cover = pick(centre);
        return reason(cover ? "\"" + cover->name() + "\" covers it" : "nothing there takes the pointer");
    }
    if (auto* b = object.getComponent<Button>(); b && !b->canPress()) return reason("it is not interactable");
    const int id = 1000;  // a pointer of its own, so a held mouse is left alone
    pointerDown(centre, id);
    pointerUp(centre, id);
    return true;
}

void UiSystem::textInput(std::string_view utf8) {
    InputField* f = m_focus.get();
    if (!f || !f->isActiveAndEnabled()) return;
    std::string next = f->text + printableText(utf8);
    if (f->characterLimit > 0) next.resize(utf8Cut(next, static_cast<size_t>(f->characterLimit)));
    Engine::CallScope scope(m_engine);
    f->setText(std::move(next));
}

void UiSystem::backspace() {
    InputField* f = m_focus.get();
    if (!f || f->text.empty()) return;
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
        .op("setAnchors", &RectLayout::setAnchors)
        .op("setPivot", &RectLayout::setPivot)
        .op("setPosition", &RectLayout::setPosition)
        .op("setSize", &RectLayout::setSize)
        .op("place", &RectLayout::place)
        .op("stretch", &RectLayout::stretch);
}
MECHDRIVE_CLASS(Toggle) {
    cls.field("isOn", &Toggle::isOn).field("interactable", &Toggle::interactable).op("setIsOn", &Toggle::setIsOn).op("toggle", &Toggle::toggle);
}
