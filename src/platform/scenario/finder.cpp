/*
 * Turns the names written in a scenario into live objects, components and fields of the active
 * scene, and reads or writes fields through the registry. A written name is first split as text,
 * then matched against registered classes, and only then looked up in the scene. The object and
 * target lookups lean on each other for the OBJECT:CLASS and CLASS.FIELD forms, while field access
 * starts from a target already found and resolves its path in one shared step. Failures come back
 * as a false or empty result with a message in `error`, worded for the scenario's report.
 */
#include "platform/scenario/finder.h"

#include <vector>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace platform::scenario {

// `items[2]` gives the name `items` and index 2, while `items` alone gives -1, which callers read
// as "no element named". A bracket at the very start, a missing closing bracket and a negative
// index are refused.
bool splitIndex(const std::string& s, std::string& name, int& index) {
    index = -1;
    const size_t open = s.find('[');
    if (open == std::string::npos) {
        name = s;
        return !s.empty();
    }
    if (s.back() != ']' || open == 0) return false;
    name = s.substr(0, open);
    return parseInt(s.substr(open + 1, s.size() - open - 2), index) && index >= 0;
}

namespace {

// OBJECT:CLASS splits at the last colon when what follows names a class.
bool splitComponent(const std::string& written, std::string& object, std::string& cls) {
    // This is a split of text only: it needs something on both sides of the last colon and leaves
    // the check of the class to the caller. `A:B:Label` gives object `A:B` and class `Label`.
    const size_t colon = written.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == written.size()) return false;
    object = written.substr(0, colon);
    cls = written.substr(colon + 1);
    return true;
}

Component* componentOf(Object& o, const ClassInfo& cls) {
    for (const auto& c : o.components()) {
        // The first match in component order wins. A class without an instance test matches
        // nothing.
        if (cls.isInstance && cls.isInstance(c.get())) return c.get();
    }
    return nullptr;
}

}  // namespace

// Follows CLASS.FIELD or CLASS.FIELD[i] to what the field refers to. The scene is used without a
// null check, so callers must have made sure that one is active.
std::optional<ObjectRef> Finder::referenceField(const ClassInfo& cls, const std::string& rest, std::string& error) const {
    Scene* scene = m_engine.activeScene();
    std::string fieldName;
    int index = -1;
    if (!splitIndex(rest, fieldName, index)) {
        error = "a malformed index in " + cls.name + "." + rest;
        return std::nullopt;
    }
    const FieldInfo* f = cls.field(fieldName);
    if (!f) {
        error = "no field " + fieldName + " on " + cls.name;
        return std::nullopt;
    }
    if (f->type != ValueType::Object) {
        error = cls.name + "." + fieldName + " is not a reference";
        return std::nullopt;
    }
    // A static field needs no instance. For others the first instance in the scene stands for the
    // class, so with several of them the line can't choose.
    Component* self = f->isStatic ? nullptr : scene->findFirstOfClass(cls, true);
    if (!f->isStatic && !self) {
        error = "no " + cls.name + " in scene " + scene->name();
        return std::nullopt;
    }
    if (f->isList && index < 0) {
        error = cls.name + "." + fieldName + " is a list; name an element with [i]";
        return std::nullopt;
    }
    const size_t count = f->count(self);
    const size_t i = index < 0 ? 0 : static_cast<size_t>(index);
    // Checked before the read, so neither an index past the end nor an empty list reaches the
    // field's getter.
    if (i >= count) {
        error = cls.name + "." + fieldName + " has " + std::to_string(count) + " element(s), no [" + std::to_string(i) + "]";
        return std::nullopt;
    }
    ObjectRef r;
    f->get(self, i).toRef(r);
    // An unset reference is an error with its own message, so callers get either an object or a
    // reason.
    if (!r.get()) {
        error = cls.name + "." + rest + " is null";
        return std::nullopt;
    }
    return r;
}

std::optional<ObjectRef> Finder::byName(const std::string& written, std::string& error) const {
    Scene* scene = m_engine.activeScene();
    const size_t dot = written.find('.');
    // A slash marks a path, so the class reading is tried only without one. Once the part before
    // the dot is a registered class the matter is settled: if the field lookup fails, there is no
    // fallback to an object with a dot in its name.
    if (dot != std::string::npos && written.find('/') == std::string::npos) {
        if (const ClassInfo* ci = Registry::global().find(written.substr(0, dot))) {
            return referenceField(*ci, written.substr(dot + 1), error);
        }
    }
    Object* o = scene->findPath(written);
    // A bare name that isn't a path from the top is searched for in the whole scene. The first
    // match not being destroyed is kept, as the `!o` test stops later ones from replacing it.
    if (!o && written.find('/') == std::string::npos) {
        scene->visit([&](Object& x) {
            if (!o && x.name() == written && !x.destroying()) o = &x;
        });
    }
    if (!o) {
        error = "no object " + quote(written) + " in scene " + scene->name();
        return std::nullopt;
    }
    ObjectRef r;
    r.object = Ref<Object>(o);
    return r;
}

std::optional<ObjectRef> Finder::object(const std::string& written, std::string& error) const {
    if (!m_engine.activeScene()) {
        error = "no active scene";
        return std::nullopt;
    }
    std::string objectPart, classPart;
    // The colon form goes through target so that the named component is kept in the result along
    // with its object.
    if (splitComponent(written, objectPart, classPart)) {
        Target t;
        if (!target(written, t, error)) return std::nullopt;
        ObjectRef r;
        r.object = Ref<Object>(t.object);
        r.component = Ref<Component>(t.self);
        return r;
    }
    return byName(written, error);
}

// Accepts OBJECT:CLASS, CLASS.FIELD and a bare CLASS, tried in that order. The object part of the
// first form may itself be a reference, as in `Shop.label:Label`.
bool Finder::target(const std::string& written, Target& out, std::string& error) const {
    out = {};
    Scene* scene = m_engine.activeScene();
    std::string objectPart, classPart;
    if (splitComponent(written, objectPart, classPart)) {
        const ClassInfo* ci = Registry::global().find(classPart);
        if (!ci || !ci->isComponent) {
            error = "a registered component class after ':', not " + quote(classPart);
            return false;
        }
        if (!scene) {
            error = "no active scene";
            return false;
        }
        auto r = byName(objectPart, error);
        if (!r) return false;
        Component* named = r->component.get();
        // If the reference already points at a component of the wanted class, that very one is
        // used. Otherwise an object with two such components could yield the wrong one.
        Component* c = named && ci->isInstance(named) ? named : componentOf(*r->get(), *ci);
        if (!c) {
            error = "no " + ci->name + " on " + quote(r->get()->name());
            return false;
        }
        // The class was stated outright, so this isn't marked as a reference even if its object
        // part was one; `set` and `field` accept it for that reason.
        out = {ci, c, r->get(), false};
        return true;
    }
    const size_t dot = written.find('.');
    const std::string className = dot == std::string::npos ? written : written.substr(0, dot);
    const ClassInfo* ci = Registry::global().find(className);
    if (!ci) {
        error = "no registered class " + className;
        return false;
    }
    if (dot != std::string::npos) {
        if (!scene) {
            error = "no active scene";
            return false;
        }
        auto r = referenceField(*ci, written.substr(dot + 1), error);
        if (!r) return false;
        Component* c = r->component.get();
        // The class is null when the reference holds an object without a component, so callers
        // must look at the last flag before using it.
        out = {c ? c->classInfo() : nullptr, c, r->get(), true};
        return true;
    }
    // A class without an instance is still a valid target, because its static members can be used.
    // Callers check `self` before touching anything else.
    out.cls = ci;
    out.self = scene ? scene->findFirstOfClass(*ci, true) : nullptr;
    out.object = out.self ? &out.self->object() : nullptr;
    return true;
}

// A field path as steps: the registered field with its element, then the
// record fields below it.
struct Finder::FieldPath {
    const FieldInfo* field = nullptr;
    // Stays -1 when the path names no element, which for a list means the list as a whole.
    int index = -1;
    std::vector<std::string> subFields;
};

// Splits and checks a path without reading the value, so that reads and writes refuse the same
// paths in the same words.
bool Finder::resolvePath(const Target& t, const std::string& path, FieldPath& out, std::string& error) const {
    if (!t.cls) {
        error = "a class to read fields of (name one with OBJECT:CLASS)";
        return false;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // Cuts at each dot: `items[2].price.base` becomes `items[2]`, `price` and `base`. Only the
    // first part may carry an index.
    for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) parts.push_back(path.substr(start, dot - start));
    parts.push_back(path.substr(start));
    std::string name;
    if (!splitIndex(parts[0], name, out.index)) {
        error = "FIELD or FIELD[i], not " + quote(parts[0]);
        return false;
    }
    out.field = t.cls->field(name);
    if (!out.field) {
        error = "no field " + name + " on " + t.cls->name;
        return false;
    }
    // This has to come before the range check below, which asks the field for its count on this
    // instance.
    if (!out.field->isStatic && !t.self) {
        error = "no " + t.cls->name + " in scene " + m_engine.activeSceneName();
        return false;
    }
    if (out.index >= 0 && !out.field->isList) {
        error = t.cls->name + "." + name + " is not a list";
        return false;
    }
    if (out.index >= 0 && static_cast<size_t>(out.index) >= out.field->count(t.self)) {
        error = t.cls->name + "." + name + " has " + std::to_string(out.field->count(t.self)) + " element(s), no [" +
                std::to_string(out.index) + "]";
        return false;
    }
    out.subFields.assign(parts.begin() + 1, parts.end());
    // Record fields belong to one element, so a path that goes below a list must say which.
    if (!out.subFields.empty() && out.field->isList && out.index < 0) {
        error = t.cls->name + "." + name + " is a list; name an element with [i]";
        return false;
    }
    return true;
}

namespace {

bool descend(Value& v, const std::string& sub, std::string& error) {
    const RecordInfo* info = Registry::global().recordOf(v);
    if (!info) {
        error = "a record to read ." + sub + " of, not " + std::string(valueTypeName(v.type()));
        return false;
    }
    const RecordFieldInfo* f = info->field(sub);
    if (!f) {
        error = "no field " + sub + " on record " + info->name;
        return false;
    }
    // Replaces the record by its field, one level down. The new value is fetched before v is
    // overwritten, since it comes out of v's own contents.
    v = f->get(*v.asAny());
    return true;
}

// Writes `leaf` at `subs` inside the record `v`, innermost first.
bool writeInside(Value& v, const std::vector<std::string>& subs, size_t at, const Token& leaf, const ObjectResolver& objects,
                 std::string& error) {
    const RecordInfo* info = Registry::global().recordOf(v);
    if (!info) {
        error = "a record to write ." + subs[at] + " of";
        return false;
    }
    const RecordFieldInfo* f = info->field(subs[at]);
    if (!f) {
        error = "no field " + subs[at] + " on record " + info->name;
        return false;
    }
    // Edits a copy, and v is replaced only at the end, so a failure at any depth leaves v as it
    // was.
    std::any record = *v.asAny();
    Value inner;
    // The last name on the path takes the written value, read as that field's type. Earlier names
    // fetch the nested record, have it changed one level down and then store it back.
    if (at + 1 == subs.size()) {
        if (!readValue(leaf, {f->type, f->recordType}, objects, inner, error)) return false;
    } else {
        inner = f->get(record);
        if (!writeInside(inner, subs, at + 1, leaf, objects, error)) return false;
    }
    if (!f->set(record, inner)) {
        error = "a value " + info->name + "." + subs[at] + " accepts";
        return false;
    }
    v = Value::any(std::move(record));
    return true;
}

}  // namespace

bool Finder::readField(const Target& t, const std::string& path, Value& out, bool& isList, std::string& error) const {
    FieldPath p;
    isList = false;
    if (!resolvePath(t, path, p, error)) return false;
    Component* self = p.field->isStatic ? nullptr : t.self;
    // A list without an index reads as its length, with `isList` telling the caller that the
    // number isn't an element.
    if (p.field->isList && p.index < 0) {
        isList = true;
        out = Value(static_cast<int>(p.field->count(self)));
        return true;
    }
    out = p.field->get(self, p.index < 0 ? 0 : static_cast<size_t>(p.index));
    for (const auto& sub : p.subFields) {
        if (!descend(out, sub, error)) return false;
    }
    return true;
}

bool Finder::writeField(const Target& t, const std::string& path, const Token& value, std::string& error) const {
    FieldPath p;
    if (!resolvePath(t, path, p, error)) return false;
    Component* self = p.field->isStatic ? nullptr : t.self;
    if (p.field->isList && p.index < 0) {
        error = t.cls->name + "." + path + " is a list; name an element with [i]";
        return false;
    }
    const size_t i = p.index < 0 ? 0 : static_cast<size_t>(p.index);
    Value v;
    if (p.subFields.empty()) {
        if (!readValue(value, {p.field->type, p.field->recordType}, resolver(), v, error)) return false;
    } else {
        // A nested write reads the whole record, changes it and puts it back. For `items[2].price`
        // element 2 is fetched, its price replaced in the copy, and the full record set at index
        // 2.
        v = p.field->get(self, i);
        if (!writeInside(v, p.subFields, 0, value, resolver(), error)) return false;
    }
    // Opened only once the new value is ready, so a path or value that can't be read never gets as
    // far as the setter.
    Engine::CallScope scope(m_engine);
    if (!p.field->set(self, i, v)) {
        error = "a value " + t.cls->name + "." + path + " accepts, not " + quote(value.text);
        return false;
    }
    return true;
}

}  // namespace platform::scenario
