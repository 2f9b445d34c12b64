#pragma once

#include <any>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <variant>

#include "platform/handle.h"

namespace platform {

class Object;
class Component;

// The order matches Value::Storage.
enum class ValueType { None, Bool, Int, Float, String, Vec2, Vec3, Color, Object, Any };

const char* valueTypeName(ValueType type);

// What an object reference argument or field points at: an object, and the
// component on it when the reference was to a component.
struct ObjectRef {
    Ref<Object> object;
    Ref<Component> component;
    Object* get() const { return object.get(); }
};

// The one value type that crosses the registry: arguments of calls by name,
// broadcasts, delayed calls and scenario commands, and field reads and writes.
// `Any` carries the game's own record types (a damage package, say); the
// registry knows the registered ones by name and field, so scripts can write
// and read them too. Colours are r, g, b, a in 0..1.
class Value {
public:
    using Storage = std::variant<std::monostate, bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4, ObjectRef, std::any>;

    Value() = default;
    Value(bool v) : m_v(v) {}
    Value(int v) : m_v(v) {}
    Value(float v) : m_v(v) {}
    Value(double v) : m_v(static_cast<float>(v)) {}
    Value(const char* v) : m_v(std::string(v)) {}
    Value(std::string v) : m_v(std::move(v)) {}
    Value(glm::vec2 v) : m_v(v) {}
    Value(glm::vec3 v) : m_v(v) {}
    Value(glm::vec4 v) : m_v(v) {}
    Value(ObjectRef v) : m_v(std::move(v)) {}
    template <class T>
    static Value any(T v) {
        Value out;
        out.m_v = std::any(std::move(v));
        return out;
    }

    ValueType type() const { return static_cast<ValueType>(m_v.index()); }
    bool isNone() const { return m_v.index() == 0; }

    // Conversions are lenient where a script or a designer would expect them
    // (an int where a float is wanted); they report failure, never throw.
    bool toBool(bool& out) const;
    bool toInt(int& out) const;
    bool toFloat(float& out) const;
    bool toString(std::string& out) const;
    bool toVec2(glm::vec2& out) const;
    bool toVec3(glm::vec3& out) const;
    bool toColor(glm::vec4& out) const;
    bool toRef(ObjectRef& out) const;
    const std::any* asAny() const { return std::get_if<std::any>(&m_v); }

    std::string text() const;  // for messages and comparisons
    const Storage& storage() const { return m_v; }

private:
    Storage m_v;
};

}  // namespace platform
