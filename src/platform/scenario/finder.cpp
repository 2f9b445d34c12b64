/*
 * Turns the names written in a scenario line into live objects and components, then reads or
 * writes their fields. A caller first gets a Target from target(), then hands it with a field path
 * to readField() or writeField(), which go through the Transform table or through resolvePath()
 * and the registered accessors. object() gives a reference instead and shares byName() with
 * target(), so both understand the same ways of naming an object. The active scene is asked for
 * anew in each lookup, and failed lookups, reads and writes put their reason in error.
 */
#include "platform/scenario/finder.h"

#include <algorithm>
#include <vector>

#include "platform/creation_order.h"

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace platform::scenario {

// For "name[3]" the bracket is at 4 and the size is 7, so the index text has length 7 - 4 - 2 = 1,
// which is "3". The test for a closing ']' comes first and keeps that subtraction from going below
// zero. A negative index is refused because -1 means that no index was written. On false, name and
// index may already have been changed.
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
    // Only the colon's place is tested here; target() looks the class up. A colon at either end
    // makes no split, so the text goes on as a name without a component part.
    const size_t colon = written.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == written.size()) return false;
    object = written.substr(0, colon);
    cls = written.substr(colon + 1);
    return true;
}

// The first match in the object's component order wins, and a class without an isInstance function
// matches nothing.
Component* componentOf(Object& o, const ClassInfo& cls) {
    for (const auto& c : o.components()) {
        if (cls.isInstance && cls.isInstance(c.get())) return c.get();
    }
    return nullptr;
}

// `enabled`, which every component has whether or not its class registers it.
const FieldInfo& enabledField() {
    // Built once and kept for the whole run, because resolvePath() hands out a pointer to it
    // inside a FieldPath.
    static const FieldInfo f = [] {
        FieldInfo e;
        e.name = "enabled";
        e.type = ValueType::Bool;
        // One element, so index 0 reaches it just as it does a registered single field.
        e.count = [](Component*) { return size_t{1}; };
        e.get = [](Component* self, size_t) { return Value(self->enabled()); };
        e.set = [](Component* self, size_t, const Value& v) {
            bool on = false;
            // A value that does not convert leaves the component as it was, and the false makes
            // writeField() report it.
            if (!v.toBool(on)) return false;
            self->setEnabled(on);
            return true;
        };
        return e;
    }();
    return f;
}

// One row of the Transform table. Plain function pointers are enough because the lambdas capture
// nothing, which also lets the table be constexpr.
struct TransformField {
    const char* name;
    glm::vec3 (*get)(const Transform&);
    void (*set)(Transform&, const glm::vec3&);  // null: read only
};

// The single list behind lookup, transformClass() and the names in the error text, so a new row
// shows up in all three. A row with a null setter is refused by writeField() before the pointer is
// called.
constexpr TransformField kTransformFields[] = {
    {"position", [](const Transform& t) { return t.position(); }, [](Transform& t, const glm::vec3& v) { t.setPosition(v); }},
    {"rotation", [](const Transform& t) { return t.eulerAngles(); }, [](Transform& t, const glm::vec3& v) { t.setEulerAngles(v); }},
    {"localPosition", [](const Transform& t) { return t.localPosition(); },
     [](Transform& t, const glm::vec3& v) { t.setLocalPosition(v); }},
    {"localRotation", [](const Transform& t) { return t.localEulerAngles(); },
     [](Transform& t, const glm::vec3& v) { t.setLocalEulerAngles(v); }},
    {"localScale", [](const Transform& t) { return t.localScale(); }, [](Transform& t, const glm::vec3& v) { t.setLocalScale(v); }},
    {"forward", [](const Transform& t) { return t.forward(); }, nullptr},
};

// Returns a pointer into the constant table, or null when no row has exactly this name.
const TransformField* transformField(const std::string& name) {
    for (const auto& f : kTransformFields) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

// A vector's x, y or z, for reading one coordinate of a position.
bool vectorPart(Value& v, const std::string& sub) {
    // The letter becomes an index into the widened copy below, with -1 for other text, such as the
    // name of a record field.
    const int i = sub == "x" ? 0 : sub == "y" ? 1 : sub == "z" ? 2 : sub == "w" ? 3 : -1;
    if (i < 0) return false;
    glm::vec4 c{0.0f};
    if (v.type() == ValueType::Vec2) {
        glm::vec2 x;
        v.toVec2(x);
        c = glm::vec4(x, 0, 0);
        // The index is held to the vector's own size, so z of a Vec2 is refused instead of reading
        // as the 0 it was padded with.
        if (i > 1) return false;
    } else if (v.type() == ValueType::Vec3) {
        glm::vec3 x;
        v.toVec3(x);
        c = glm::vec4(x, 0);
        if (i > 2) return false;
    } else {
        return false;
    }
    // The input is replaced only here, once success is certain. After a false return the caller
    // still has its original value, which descend() needs to try it as a record.
    v = Value(c[i]);
    return true;
}

}  // namespace

// Carries only names and the Vec3 type, with no get or set assigned. Values must therefore be
// reached through the Target's transform flag and the table, not through this class's fields.
const ClassInfo& transformClass() {
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "Transform";
        for (const auto& f : kTransformFields) {
            FieldInfo fi;
            fi.name = f.name;
            fi.type = ValueType::Vec3;
            c.fields.push_back(std::move(fi));
        }
        return c;
    }();
    return info;
}

// Takes a bare field name, without an index or sub-field, since the text is looked up whole.
bool Finder::hasField(const Target& t, const std::string& name) const {
    if (!t.cls) return false;
    // `enabled` counts only when there is an instance, the same condition as in resolvePath(), so
    // the two must change together.
    return t.cls->field(name) || (name == "enabled" && t.cls->isComponent && t.self);
}

// Follows a field of the first instance of the class, or a static field, to what it refers to. The
// active scene is used without a null test, so callers must have made sure there is one, as
// object() and target() do.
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
    // Tested before the value is fetched, because the result is converted with toRef() below.
    if (f->type != ValueType::Object) {
        error = cls.name + "." + fieldName + " is not a reference";
        return std::nullopt;
    }
    // A static field is read with a null instance, so it works even when the scene holds no
    // instance of the class.
    Component* self = f->isStatic ? nullptr : scene->findFirstOfClass(cls, true);
    if (!f->isStatic && !self) {
        error = "no " + cls.name + " in scene " + scene->name();
        return std::nullopt;
    }
    // Without this test a bare list name would quietly mean element 0.
    if (f->isList && index < 0) {
        error = cls.name + "." + fieldName + " is a list; name an element with [i]";
        return std::nullopt;
    }
    const size_t count = f->count(self);
    // No index means element 0. With three elements the valid indices are 0 to 2, so [3] is
    // refused, and so is a missing index on a field that counts zero.
    const size_t i = index < 0 ? 0 : static_cast<size_t>(index);
    if (i >= count) {
        error = cls.name + "." + fieldName + " has " + std::to_string(count) + " element(s), no [" + std::to_string(i) + "]";
        return std::nullopt;
    }
    ObjectRef r;
    f->get(self, i).toRef(r);
    // An unset reference is an error here, so callers may use get() on the result without testing
    // it.
    if (!r.get()) {
        error = cls.name + "." + rest + " is null";
        return std::nullopt;
    }
    return r;
}

// Handles the text on both sides of '#'. byName() passes only "newest" or a suffix made of digits,
// and it relies on this method's error being final.
std::optional<ObjectRef> Finder::numbered(const std::string& base, const std::string& which, std::string& error) const {
    Scene* scene = m_engine.activeScene();
    if (which == "newest") {
        // The instance of the class made last, on any object of the scene.
        const ClassInfo* ci = Registry::global().find(base);
        if (!ci || !ci->isComponent) {
            error = "a registered component class before #newest, not " + quote(base);
            return std::nullopt;
        }
        // A search for the highest creation serial over the whole scene. Objects being destroyed
        // are skipped, so a component on its way out is never picked.
        Component* newest = nullptr;
        scene->visit([&](Object& o) {
            if (o.destroying()) return;
            for (const auto& c : o.components()) {
                if (ci->isInstance(c.get()) && (!newest || creationSerial(*c) > creationSerial(*newest))) newest = c.get();
            }
        });
        if (!newest) {
            error = "no " + ci->name + " in scene " + scene->name();
            return std::nullopt;
        }
        ObjectRef r;
        r.object = Ref<Object>(&newest->object());
        r.component = Ref<Component>(newest);
        return r;
    }
    int n = 0;
    // Counting starts at 1, so "Door#0" is refused although it consists of digits.
    if (!parseInt(which, n) || n < 1) {
        error = "NAME#N with N from 1, or CLASS#newest, not " + quote(base + "#" + which);
        return std::nullopt;
    }
    int seen = 0;
    Object* found = nullptr;
    scene->visit([&](Object& x) {
        // The order of the tests matters: seen rises only for a live object with this name, and
        // stops once one is found. With n = 2 and three objects of that name, the first makes seen
        // 1, the second makes it 2 and is kept, and the third is not counted. When too few exist,
        // seen is the total that the message gives.
        if (!found && x.name() == base && !x.destroying() && ++seen == n) found = &x;
    });
    if (!found) {
        error = "only " + std::to_string(seen) + " object(s) named " + quote(base) + " in scene " + scene->name() +
                ", no #" + std::to_string(n);
        return std::nullopt;
    }
    ObjectRef r;
    r.object = Ref<Object>(found);
    return r;
}

// Tries the forms in order: a '#' suffix, CLASS.FIELD, a path, and last a single name anywhere in
// the scene. A '/' rules out the other three, so such text is only ever a path. The caller must
// have checked that a scene is active.
std::optional<ObjectRef> Finder::byName(const std::string& written, std::string& error) const {
    Scene* scene = m_engine.activeScene();
    // NAME#N: the N-th object of that name in scene order; CLASS#newest.
    if (const size_t hash = written.rfind('#'); hash != std::string::npos && hash > 0 && hash + 1 < written.size() &&
                                                written.find('/') == std::string::npos) {
        const std::string which = written.substr(hash + 1);
        const bool digits = std::all_of(which.begin(), which.end(), [](char c) { return c >= '0' && c <= '9'; });
        // Any other suffix falls through, so an object really named "Door#left" can still be found
        // by its name.
        if (digits || which == "newest") return numbered(written.substr(0, hash), which, error);
    }
    const size_t dot = written.find('.');
    if (dot != std::string::npos && written.find('/') == std::string::npos) {
        // The dot counts only when the text before it is a registered class; otherwise the whole
        // text stays an object name. Once the class matches, a bad field is final and no object of
        // that name is looked for.
        if (const ClassInfo* ci = Registry::global().find(written.substr(0, dot))) {
            return referenceField(*ci, written.substr(dot + 1), error);
        }
    }
    Object* o = scene->findPath(written);
    // Runs only when the path lookup found nothing, so an object found by path wins over others of
    // the same name. Among the rest, the first live one in visiting order is taken.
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
    // byName() and the methods below it use the scene without a null test, so it is tested here.
    if (!m_engine.activeScene()) {
        error = "no active scene";
        return std::nullopt;
    }
    std::string objectPart, classPart;
    // The component form goes through target(), which keeps its rules in one place. For
    // OBJECT:Transform the Target has no component, so only the object part of the reference is
    // filled with something.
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

// Tries OBJECT:CLASS, then a '#' form without a dot, then CLASS.FIELD, then a plain CLASS. The
// result is cleared first and filled only after the checks of its form have passed, so after a
// false return it is an empty Target.
bool Finder::target(const std::string& written, Target& out, std::string& error) const {
    out = {};
    Scene* scene = m_engine.activeScene();
    std::string objectPart, classPart;
    if (splitComponent(written, objectPart, classPart)) {
        // Comes before the registry lookup because Transform is served by the table in this file.
        // Here self stays null, and the transform flag tells readField() and writeField() where to
        // look.
        if (classPart == "Transform") {
            if (!scene) {
                error = "no active scene";
                return false;
            }
            auto r = byName(objectPart, error);
            if (!r) return false;
            out.cls = &transformClass();
            out.object = r->get();
            out.transform = true;
            return true;
        }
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
        // When the object part already named a component, as in "Door#newest:Door", that one is
        // kept if it is of the class. Searching the object again could return an older Door on the
        // same object.
        Component* c = named && ci->isInstance(named) ? named : componentOf(*r->get(), *ci);
        if (!c) {
            error = "no " + ci->name + " on " + quote(r->get()->name());
            return false;
        }
        out = {ci, c, r->get(), false};
        return true;
    }
    if (written.find('#') != std::string::npos && written.find('.') == std::string::npos) {
        // CLASS#newest names a component; NAME#N an object, which needs :CLASS.
        if (!scene) {
            error = "no active scene";
            return false;
        }
        auto r = byName(written, error);
        if (!r) return false;
        Component* c = r->component.get();
        if (!c) {
            error = "a component of " + quote(written) + " (name one with " + written + ":CLASS)";
            return false;
        }
        out = {c->classInfo(), c, r->get(), false};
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
        // A reference that names only an object leaves cls null. hasField() then answers false,
        // and resolvePath() asks for OBJECT:CLASS.
        out = {c ? c->classInfo() : nullptr, c, r->get(), true};
        return true;
    }
    out.cls = ci;
    // Succeeds even without a scene or an instance, so static fields stay reachable. resolvePath()
    // refuses other fields while self is null.
    out.self = scene ? scene->findFirstOfClass(*ci, true) : nullptr;
    out.object = out.self ? &out.self->object() : nullptr;
    return true;
}

// A field path as steps: the registered field with its element, then the
// record fields below it.
struct Finder::FieldPath {
    // Not owned: it points into the class's registered fields or at enabledField().
    const FieldInfo* field = nullptr;
    // -1 when no [i] was written; otherwise resolvePath() has checked it against the element
    // count.
    int index = -1;
    std::vector<std::string> subFields;
};

// Checks the first step fully against the class and instance, but only collects the names after
// it. "slots[2].item.count" gives the field slots, index 2 and the sub-fields item and count,
// which descend() or writeInside() check as they reach them.
bool Finder::resolvePath(const Target& t, const std::string& path, FieldPath& out, std::string& error) const {
    if (!t.cls) {
        error = "a class to read fields of (name one with OBJECT:CLASS)";
        return false;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) parts.push_back(path.substr(start, dot - start));
    // The text after the last dot, or the whole path when there is none. An empty path still gives
    // one empty part, so parts[0] exists and splitIndex() refuses it.
    parts.push_back(path.substr(start));
    std::string name;
    if (!splitIndex(parts[0], name, out.index)) {
        error = "FIELD or FIELD[i], not " + quote(parts[0]);
        return false;
    }
    out.field = t.cls->field(name);
    // A field registered under the name `enabled` wins; the built-in one only fills the gap.
    if (!out.field && name == "enabled" && t.cls->isComponent && t.self) out.field = &enabledField();
    if (!out.field) {
        error = "no field " + name + " on " + t.cls->name;
        return false;
    }
    // Must come before the count() calls below, which are given self.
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
    // Sub-fields belong to one element, so a list needs an index before them. A bare list without
    // sub-fields passes, and readField() and writeField() each decide what it means.
    if (!out.subFields.empty() && out.field->isList && out.index < 0) {
        error = t.cls->name + "." + name + " is a list; name an element with [i]";
        return false;
    }
    return true;
}

namespace {

// Replaces the value by one of its parts, so calling it for each name in turn walks down a path.
// Vector coordinates are tried before record fields.
bool descend(Value& v, const std::string& sub, std::string& error) {
    if (vectorPart(v, sub)) return true;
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
    // Works on a copy, and v is replaced only at the end, so a failure at any depth leaves the
    // caller's value unchanged.
    std::any record = *v.asAny();
    Value inner;
    if (at + 1 == subs.size()) {
        if (!readValue(leaf, {f->type, f->recordType}, objects, inner, error)) return false;
    } else {
        // For the steps a and b, this level takes a out of the record, the nested call sets b
        // inside it, and the set below puts the changed a back. Leaving out that last step would
        // lose the change.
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

namespace {

// Splits at the first dot, so "position.x" gives the row position and the sub-field x. The
// sub-field is not checked here because reading allows a coordinate and writing does not.
bool transformPath(const std::string& path, const TransformField*& field, std::string& sub, std::string& error) {
    const size_t dot = path.find('.');
    const std::string name = path.substr(0, dot);
    sub = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    field = transformField(name);
    if (!field) {
        std::string names;
        for (const auto& f : kTransformFields) names += (names.empty() ? "" : ", ") + std::string(f.name);
        error = "no field " + name + " on Transform (" + names + ")";
        return false;
    }
    return true;
}

}  // namespace

bool Finder::readField(const Target& t, const std::string& path, Value& out, bool& isList, std::string& error) const {
    FieldPath p;
    isList = false;
    if (t.transform) {
        const TransformField* f = nullptr;
        std::string sub;
        if (!transformPath(path, f, sub, error)) return false;
        out = Value(f->get(t.object->transform()));
        if (!sub.empty() && !vectorPart(out, sub)) {
            error = "x, y or z of Transform." + std::string(f->name) + ", not " + quote(sub);
            return false;
        }
        return true;
    }
    if (!resolvePath(t, path, p, error)) return false;
    Component* self = p.field->isStatic ? nullptr : t.self;
    // A whole list has no single value, so a list of three elements reads as the number 3 with
    // isList set.
    if (p.field->isList && p.index < 0) {
        isList = true;
        out = Value(static_cast<int>(p.field->count(self)));
        return true;
    }
    out = p.field->get(self, p.index < 0 ? 0 : static_cast<size_t>(p.index));
    // Each step overwrites out with its part, so after a failure it may hold the value of an outer
    // step.
    for (const auto& sub : p.subFields) {
        if (!descend(out, sub, error)) return false;
    }
    return true;
}

bool Finder::writeField(const Target& t, const std::string& path, const Token& value, std::string& error) const {
    FieldPath p;
    if (t.transform) {
        const TransformField* f = nullptr;
        std::string sub;
        if (!transformPath(path, f, sub, error)) return false;
        // The setters take a whole vector, so "position.x" can be read but not written.
        if (!sub.empty()) {
            error = "a whole Transform." + std::string(f->name) + " to set (x,y,z)";
            return false;
        }
        if (!f->set) {
            error = "Transform.forward follows rotation; set that instead";
            return false;
        }
        Value v;
        if (!readValue(value, {ValueType::Vec3}, resolver(), v, error)) return false;
        glm::vec3 x{0.0f};
        v.toVec3(x);
        // Opened only once the value has been read and converted, so a malformed value never gets
        // this far and the scope covers just the setter.
        Engine::CallScope scope(m_engine);
        f->set(t.object->transform(), x);
        return true;
    }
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
        // A change inside a record means reading the whole field, editing the value and setting
        // the whole field again below.
        v = p.field->get(self, i);
        if (!writeInside(v, p.subFields, 0, value, resolver(), error)) return false;
    }
    Engine::CallScope scope(m_engine);
    // The setter has the last word: a value of the right type can still be refused, and that is
    // reported with the text as written.
    if (!p.field->set(self, i, v)) {
        error = "a value " + t.cls->name + "." + path + " accepts, not " + quote(value.text);
        return false;
    }
    return true;
}

}  // namespace platform::scenario
