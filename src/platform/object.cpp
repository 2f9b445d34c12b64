/*
 * Implements the object tree: ownership, activation, component lookup and messages by name. A
 * parent owns its children and the scene owns the roots, so reparenting passes ownership through
 * the scene. Activation runs downwards through propagateActive(), which reports each affected
 * component to the scene. Callbacks may change the tree while it is being walked, so loops that
 * run them go by index or hold Ref handles instead of iterators.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace platform {

Object::Object(Scene& scene, std::string name) : m_scene(scene), m_name(std::move(name)), m_transform(*this) {}

Object::~Object() {
    // Children and components go before the object itself so their handles
    // die while the parent still exists.
    m_children.clear();
    // Cleared after the children, so components of a child are destroyed while those of its parent
    // still exist.
    m_components.clear();
}

Object& Object::root() {
    Object* o = this;
    while (o->m_parent) o = o->m_parent;
    return *o;
}

// Searches the parent's list, or the scene's roots for an object without a parent. An object not
// found there also gives 0.
size_t Object::siblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_scene.m_roots;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i;
    }
    return 0;
}

// Both the tag given up and the one taken are reported, since the set of objects changes for each.
void Object::setTag(std::string tag) {
    if (tag == m_tag) return;
    m_scene.touchTag(m_tag);
    m_tag = std::move(tag);
    m_scene.touchTag(m_tag);
}

// Records the object's own switch; the effective state also needs an active parent. Switching on a
// child of an inactive parent changes only activeSelf until that parent is switched on. A root
// counts as having an active parent.
void Object::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    propagateActive(m_parent ? m_parent->m_activeInHierarchy : true);
}

void setActive(const Ref<Object>& object, bool active) {
    if (Object* o = object.get()) o->setActive(active);
}

void Object::propagateActive(bool parentActive) {
    const bool now = parentActive && m_activeSelf;
    // An unchanged state ends the walk, because everything below depends on it and is already
    // right.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    m_scene.touchObject(*this, false);
    // While the scene is building only the flags are set; no component is activated or deactivated
    // from here.
    if (m_scene.building()) {
        for (auto& c : m_children) c->propagateActive(now);
        return;
    }
    if (now) {
        // The size is read again on each pass because a callback may add components and reallocate
        // the list.
        for (size_t i = 0; i < m_components.size(); ++i) {
            if (!m_activeInHierarchy) return;  // a callback switched us off again
            if (!m_components[i]->m_removed) m_scene.componentActivated(*m_components[i]);
        }
    } else {
        for (size_t i = 0; i < m_components.size(); ++i) m_scene.componentDeactivated(*m_components[i], true);
    }
    // Passes the current member, not now, as a callback above may have changed it.
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->propagateActive(m_activeInHierarchy);
}

void Object::setParent(Object* parent, bool keepWorldPose) {
    if (parent == m_parent) return;
    // A cycle would make root() and isChildOf() loop forever and leave objects owning each other.
    if (parent && (parent == this || parent->isChildOf(*this))) {
        Log::error("cannot parent \"" + m_name + "\" under its own child \"" + parent->m_name + "\"");
        return;
    }
    // World values depend on the parent chain, so they are read before the object is detached.
    const glm::vec3 pos = m_transform.position();
    const glm::quat rot = m_transform.rotation();
    const glm::vec3 scale = m_transform.lossyScale();
    auto self = m_scene.detach(*this);
    m_scene.adopt(std::move(self), parent);
    if (keepWorldPose) {
        m_transform.setPosition(pos);
        m_transform.setRotation(rot);
        // Divides out the new parent's scale: a world scale of 2 under a parent of 4 becomes 0.5
        // locally. An axis where the parent is 0 keeps the world value, avoiding division by zero.
        const glm::vec3 ps = parent ? parent->transform().lossyScale() : glm::vec3(1.0f);
        m_transform.setLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                   ps.z != 0 ? scale.z / ps.z : scale.z});
    }
    // The new parent may be in a different active state from the old one.
    propagateActive(parent ? parent->m_activeInHierarchy : true);
}

void Object::detachChildren() {
    while (!m_children.empty()) m_children.back()->setParent(nullptr, true);
}

bool Object::isChildOf(const Object& ancestor) const {
    for (const Object* o = m_parent; o; o = o->m_parent) {
        if (o == &ancestor) return true;
    }
    return false;
}

// Goes down one name per level: "a/b" finds child a, then b below it. The first match at each
// level is final, objects being destroyed are skipped, and an empty path returns this object.
Object* Object::findChild(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& c : at->m_children) {
            if (c->m_name == part && !c->m_destroying) {
                next = c.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(at);
}

// The owner is set before the scene hears of the component, since activation may already ask for
// it. In a building scene or under an inactive object it is attached without being activated.
void Object::attachComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.m_object = this;
    m_components.push_back(std::move(c));
    m_scene.touchComponent(ref);
    if (!m_scene.building() && m_activeInHierarchy) m_scene.componentActivated(ref);
}

Component* Object::addComponent(std::string_view className) {
    const ClassInfo* ci = Registry::global().find(className);
    if (!ci || !ci->factory) {
        Log::error("cannot add component \"" + std::string(className) + "\" to \"" + m_name +
                   "\": no such registered class");
        return nullptr;
    }
    auto c = ci->factory();
    Component* raw = c.get();
    attachComponent(std::move(c));
    return raw;
}

void Object::removeComponent(Component& component) { m_scene.destroy(component); }

// Returns the first match in attachment order, passing over components whose removal is still
// waiting.
Component* Object::getComponent(std::string_view className) const {
    const ClassInfo* ci = Registry::global().find(className);
    if (!ci || !ci->isInstance) return nullptr;
    for (const auto& c : m_components) {
        if (!c->m_removed && ci->isInstance(c.get())) return c.get();
    }
    return nullptr;
}

// Depth first, this object before its children. With firstOnly, out must come in empty, because
// any entry in it ends the search.
void Object::collectComponents(bool (*test)(const Component*), bool includeInactive,
                               std::vector<Component*>& out, bool firstOnly) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    for (const auto& c : m_components) {
        if (!c->m_removed && test(c.get())) {
            out.push_back(c.get());
            if (firstOnly) return;
        }
    }
    for (const auto& child : m_children) {
        child->collectComponents(test, includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

namespace {
int deliver(Object& o, std::string_view name, const Value& arg) {
    if (!o.activeInHierarchy()) return 0;
    int received = 0;
    // Copy: a receiver may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : o.components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        const ClassInfo* ci = c->classInfo();
        if (!ci || !ci->hasOp(name)) continue;
        // Picks the overload by argument count. If only a version without parameters exists, the
        // argument is dropped and the span below is empty.
        const OpInfo* op = arg.isNone() ? ci->op(name, 0) : ci->op(name, 1);
        if (!op && !arg.isNone()) op = ci->op(name, 0);  // a receiver may ignore the argument
        if (!op) continue;
        Value args[1] = {arg};
        std::span<const Value> span(args, op->params.empty() ? 0 : 1);
        if (c->callWith(name, span)) ++received;
    }
    return received;
}
}  // namespace

int Object::sendMessage(std::string_view name, const Value& arg) { return deliver(*this, name, arg); }

int Object::sendMessageUpwards(std::string_view name, const Value& arg) {
    int n = 0;
    // The handle empties if a receiver destroys the object, which ends the climb. The parent is
    // read after delivery, so a move made by a receiver is followed.
    for (Ref<Object> o(this); o;) {
        n += deliver(*o, name, arg);
        if (!o) break;
        o = Ref<Object>(o->parent());
    }
    return n;
}

int Object::broadcastMessage(std::string_view name, const Value& arg) {
    int n = deliver(*this, name, arg);
    // Listed after this object's own delivery, so children added by its receivers are included;
    // those gone by their turn are skipped.
    std::vector<Ref<Object>> kids;
    for (const auto& c : m_children) kids.emplace_back(c.get());
    for (auto& k : kids) {
        if (k) n += k->broadcastMessage(name, arg);
    }
    return n;
}

}  // namespace platform
