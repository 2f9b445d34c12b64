#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/handle.h"
#include "platform/transform.h"
#include "platform/value.h"

namespace platform {

class Component;
class Scene;

// A scene object: name, tag, layer, activation, a transform and an ordered
// list of children it owns. Objects are created and destroyed through their
// scene; references to them are `Ref<Object>`.
class Object final : public Trackable {
public:
    Object(Scene& scene, std::string name);
    ~Object() override;

    Scene& scene() const { return m_scene; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);
    bool destroying() const { return m_destroying; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    Object* parent() const { return m_parent; }
    Object& root();
    size_t childCount() const { return m_children.size(); }
    Object* child(size_t index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }
    size_t siblingIndex() const;
    // Moves this object under `parent` (nullptr: a root of the scene), by
    // default keeping where it is in the world.
    void setParent(Object* parent, bool keepWorldPose = true);
    void detachChildren();
    bool isChildOf(const Object& ancestor) const;
    // "a/b/c" below this object, inactive ones included.
    Object* findChild(std::string_view path) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    // Adds a registered class by name; nullptr (and a log line) when unknown.
    Component* addComponent(std::string_view className);
    // Removal is deferred to the end of the frame, like destroying an object.
    void removeComponent(Component& component);

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    Component* getComponent(std::string_view className) const;

    // Calls the operation `name` on every behaviour of this object (and, with
    // upwards, of each parent in turn) that has one. No receiver is fine.
    // Returns how many received it.
    int sendMessage(std::string_view name, const Value& arg = {});
    int sendMessageUpwards(std::string_view name, const Value& arg = {});
    int broadcastMessage(std::string_view name, const Value& arg = {});

    // Depth-first, this object first.
    template <class F>
    void visit(F&& f, bool includeInactive = true);

private:
    friend class Scene;
    friend class Component;
    void attachComponent(std::unique_ptr<Component> c);
    void propagateActive(bool parentActive);
    void collectComponents(bool (*)(const Component*), bool includeInactive,
                           std::vector<Component*>& out, bool firstOnly) const;

    Scene& m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroying = false;
    Transform m_transform;
    Object* m_parent = nullptr;
    std::vector<std::unique_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

// Shows or hides an object that may be absent or already gone (an optional
// reference of a behaviour): nothing happens then.
void setActive(const Ref<Object>& object, bool active);

}  // namespace platform

#include "platform/component.h"

namespace platform {

template <class T, class... Args>
T& Object::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attachComponent(std::move(c));
    return ref;
}

template <class T>
T* Object::getComponent() const {
    for (const auto& c : m_components) {
        if (c->m_removed) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (c->m_removed) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    std::vector<Component*> out;
    collectComponents([](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
                      includeInactive, out, true);
    return out.empty() ? nullptr : static_cast<T*>(out.front());
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    collectComponents([](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
                      includeInactive, found, false);
    std::vector<T*> out;
    out.reserve(found.size());
    for (auto* c : found) out.push_back(static_cast<T*>(c));
    return out;
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->m_parent) {
        if (auto* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class F>
void Object::visit(F&& f, bool includeInactive) {
    if (!includeInactive && !m_activeInHierarchy) return;
    f(*this);
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->visit(f, includeInactive);
}

}  // namespace platform
