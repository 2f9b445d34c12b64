#pragma once

#include <optional>
#include <string>

#include "platform/scenario/values.h"

namespace platform {
class Engine;
class Component;
class Object;
struct ClassInfo;
struct FieldInfo;
}  // namespace platform

namespace platform::scenario {

// What a line of a scenario names: an object, a component of a class on it,
// or the first instance of a class in the active scene.
struct Target {
    const ClassInfo* cls = nullptr;  // whose fields and operations apply
    Component* self = nullptr;       // null for a class with no instance (statics only)
    Object* object = nullptr;
    // CLASS.FIELD: the object a reference field points at, and the component
    // the reference named, if any. Operations pick their receiver on it.
    bool viaReference = false;
    // OBJECT:Transform: the object's own transform, which every object has.
    bool transform = false;
};

// The class `Transform` as scripts name it after a colon: position, rotation
// (Euler degrees), localPosition, localRotation, localScale and forward.
const ClassInfo& transformClass();

class Finder {
public:
    explicit Finder(Engine& engine) : m_engine(engine) {}

    // OBJECT: a path of names from a root ("Canvas/Pause", inactive objects
    // included), a single name found anywhere, CLASS.FIELD[i] (the object a
    // reference field of the first instance points at) or OBJECT:CLASS (that
    // component of that object).
    std::optional<ObjectRef> object(const std::string& written, std::string& error) const;

    // CLASS, OBJECT:CLASS or CLASS.FIELD[i].
    bool target(const std::string& written, Target& out, std::string& error) const;

    // FIELD, FIELD[i], FIELD.SUB (a field of a record), in any combination.
    // A whole list reads as its length (`isList` set).
    bool readField(const Target& t, const std::string& path, Value& out, bool& isList, std::string& error) const;
    bool writeField(const Target& t, const std::string& path, const Token& value, std::string& error) const;
    // Whether the target has a field of that name: a registered one, or
    // `enabled`, which every component has.
    bool hasField(const Target& t, const std::string& name) const;

    ObjectResolver resolver() const {
        return [this](const std::string& written, std::string& error) { return object(written, error); };
    }

private:
    struct FieldPath;
    bool resolvePath(const Target& t, const std::string& path, FieldPath& out, std::string& error) const;
    std::optional<ObjectRef> referenceField(const ClassInfo& cls, const std::string& rest, std::string& error) const;
    std::optional<ObjectRef> byName(const std::string& written, std::string& error) const;
    std::optional<ObjectRef> numbered(const std::string& base, const std::string& which, std::string& error) const;
    Engine& m_engine;
};

// "name[3]" → ("name", 3); "name" → ("name", -1).
bool splitIndex(const std::string& s, std::string& name, int& index);

}  // namespace platform::scenario
