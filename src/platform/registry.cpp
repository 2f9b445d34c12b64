/*
 * Turns the class descriptions queued by Registry::define into tables searchable by name or C++
 * type. Definitions only queue up at first; the lookups and resetInstances() call build(), which
 * runs the descriptions, files the results and links classes to their bases. The ClassInfo
 * searches then follow those base links, nearest class first. The detail helpers at the end serve
 * the conversions between Value and component references.
 */
#include "platform/registry.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace platform {

std::string OpInfo::signature() const {
    std::string s = name + "(";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) s += ", ";
        s += valueTypeName(params[i]);
    }
    return s + ")";
}

const FieldInfo* ClassInfo::field(std::string_view fieldName) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const auto& f : c->fields) {
            if (f.name == fieldName) return &f;
        }
    }
    return nullptr;
}

// Arity must match exactly, but a miss continues into the bases. If a class has only a
// one-argument overload and its base has one with none, argc 0 finds the base's, where C++ name
// hiding would not.
const OpInfo* ClassInfo::op(std::string_view opName, size_t argc) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const auto& o : c->ops) {
            if (o.name == opName && o.params.size() == argc) return &o;
        }
    }
    return nullptr;
}

bool ClassInfo::hasOp(std::string_view opName) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const auto& o : c->ops) {
            if (o.name == opName) return true;
        }
    }
    return false;
}

bool ClassInfo::derivesFrom(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        if (c == &other) return true;
    }
    return false;
}

const RecordFieldInfo* RecordInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

Registry& Registry::global() {
    // Constructed on first call, because MECHDRIVE_CLASS registers from static initialisers, whose
    // order across source files is unspecified.
    static Registry r;
    return r;
}

void Registry::build() {
    if (m_pending.empty()) return;
    // The queue is moved out first, so a define() made while a description runs cannot invalidate
    // this loop; it waits for the next build.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& p : pending) {
        ClassInfo* info = p.info.get();
        p.run(*info);
        if (m_byName.count(info->name)) {
            Log::error("class \"" + info->name + "\" registered twice; the first one stays");
            continue;
        }
        // These raw pointers survive the move of p.info below, since only ownership moves and the
        // ClassInfo stays where it is on the heap.
        m_byType[info->type] = info;
        if (info->record) {
            m_recordsByType[info->type] = info->record.get();
            m_recordsByName[info->name] = info->record.get();
        }
        m_byName.emplace(info->name, std::move(p.info));
    }
    // Bases are linked in a second pass because a derived class may be queued before its base.
    // typeid(void) means no base was declared.
    for (auto& [name, info] : m_byName) {
        if (info->baseType != typeid(void) && !info->base) {
            auto it = m_byType.find(info->baseType);
            if (it != m_byType.end()) info->base = it->second;
            else Log::error("base class of \"" + name + "\" is not registered");
        }
    }
}

const ClassInfo* Registry::find(std::string_view name) {
    build();
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) {
    build();
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

const RecordInfo* Registry::findRecord(std::string_view name) {
    build();
    auto it = m_recordsByName.find(name);
    return it == m_recordsByName.end() ? nullptr : it->second;
}

const RecordInfo* Registry::findRecord(std::type_index type) {
    build();
    auto it = m_recordsByType.find(type);
    return it == m_recordsByType.end() ? nullptr : it->second;
}

const RecordInfo* Registry::recordOf(const Value& value) {
    const std::any* a = value.asAny();
    return a && a->has_value() ? findRecord(std::type_index(a->type())) : nullptr;
}

std::vector<const ClassInfo*> Registry::all() {
    build();
    std::vector<const ClassInfo*> out;
    for (auto& [name, info] : m_byName) out.push_back(info.get());
    return out;
}

void Registry::resetInstances() {
    build();
    for (auto& [name, info] : m_byName) {
        for (auto& reset : info->instanceResets) reset();
    }
}

namespace detail {
std::string templateName(const Template* t) { return t ? t->name : "null"; }
Object* objectOf(Component* c) { return c ? &c->object() : nullptr; }

Component* componentOfClass(Object* object, bool (*test)(const Component*)) {
    if (!object) return nullptr;
    for (const auto& c : object->components()) {
        if (test(c.get())) return c.get();
    }
    return nullptr;
}

// The referenced component wins if it passes the test; otherwise the first passing component on
// the referenced object is taken, so a reference to one component can resolve to its sibling.
Component* asComponent(const ObjectRef& ref, bool (*test)(const Component*)) {
    if (Component* c = ref.component.get(); c && test(c)) return c;
    return componentOfClass(ref.object.get(), test);
}
}  // namespace detail

}  // namespace platform
