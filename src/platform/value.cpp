/*
 * Reads a Value back out as a concrete type or as text. Each conversion looks at the alternative
 * the variant holds, accepts a few close relatives, and otherwise returns false with the caller's
 * variable untouched. The text form switches on the type, asks the registry to spell out records,
 * and calls itself for each record field.
 */
#include "platform/value.h"

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/text_format.h"

namespace platform {

const char* valueTypeName(ValueType type) {
    switch (type) {
        case ValueType::None: return "none";
        case ValueType::Bool: return "bool";
        case ValueType::Int: return "int";
        case ValueType::Float: return "float";
        case ValueType::String: return "string";
        case ValueType::Vec2: return "vec2";
        case ValueType::Vec3: return "vec3";
        case ValueType::Color: return "colour";
        case ValueType::Object: return "object";
        case ValueType::Any: return "record";
    }
    // Reached only by a number outside the enumerators, such as one made by a cast.
    return "?";
}

// Any non-zero int is true, so -1 gives true; a float or the string "true" is refused.
bool Value::toBool(bool& out) const {
    if (auto* b = std::get_if<bool>(&m_v)) { out = *b; return true; }
    if (auto* i = std::get_if<int>(&m_v)) { out = *i != 0; return true; }
    return false;
}

// Floats are refused rather than truncated. A double is stored as a float, so Value(2.0) fails
// here while Value(2) gives 2.
bool Value::toInt(int& out) const {
    if (auto* i = std::get_if<int>(&m_v)) { out = *i; return true; }
    if (auto* b = std::get_if<bool>(&m_v)) { out = *b ? 1 : 0; return true; }
    return false;
}

// Ints beyond 16777216 may be rounded, as a float can't hold each of them exactly.
bool Value::toFloat(float& out) const {
    if (auto* f = std::get_if<float>(&m_v)) { out = *f; return true; }
    if (auto* i = std::get_if<int>(&m_v)) { out = static_cast<float>(*i); return true; }
    return false;
}

bool Value::toString(std::string& out) const {
    if (auto* s = std::get_if<std::string>(&m_v)) { out = *s; return true; }
    return false;
}

bool Value::toVec2(glm::vec2& out) const {
    if (auto* v = std::get_if<glm::vec2>(&m_v)) { out = *v; return true; }
    return false;
}

bool Value::toColor(glm::vec4& out) const {
    if (auto* v = std::get_if<glm::vec4>(&m_v)) { out = *v; return true; }
    return false;
}

bool Value::toVec3(glm::vec3& out) const {
    if (auto* v = std::get_if<glm::vec3>(&m_v)) { out = *v; return true; }
    return false;
}

// None counts as a null reference and succeeds, clearing `out`, so true doesn't promise that there
// is an object to use.
bool Value::toRef(ObjectRef& out) const {
    if (auto* r = std::get_if<ObjectRef>(&m_v)) { out = *r; return true; }
    if (isNone()) { out = {}; return true; }
    return false;
}

std::string Value::text() const {
    switch (type()) {
        case ValueType::None: return "none";
        case ValueType::Bool: return std::get<bool>(m_v) ? "true" : "false";
        case ValueType::Int: return std::to_string(std::get<int>(m_v));
        case ValueType::Float: return text::floatDefault(std::get<float>(m_v));
        case ValueType::String: return std::get<std::string>(m_v);
        case ValueType::Vec3: {
            auto v = std::get<glm::vec3>(m_v);
            return "(" + text::floatDefault(v.x) + ", " + text::floatDefault(v.y) + ", " + text::floatDefault(v.z) + ")";
        }
        case ValueType::Vec2: {
            auto v = std::get<glm::vec2>(m_v);
            return "(" + text::floatDefault(v.x) + ", " + text::floatDefault(v.y) + ")";
        }
        case ValueType::Color: {
            auto v = std::get<glm::vec4>(m_v);
            return "(" + text::floatDefault(v.r) + ", " + text::floatDefault(v.g) + ", " + text::floatDefault(v.b) + ", " +
                   text::floatDefault(v.a) + ")";
        }
        case ValueType::Object: {
            // A reference to a component also prints its object's name; one whose object is gone
            // prints "null".
            auto* o = std::get<ObjectRef>(m_v).get();
            return o ? o->name() : "null";
        }
        case ValueType::Any: {
            // The registry finds the fields by the type inside the any; an unregistered record has
            // no names to print and gets a fixed placeholder.
            const RecordInfo* r = Registry::global().recordOf(*this);
            if (!r) return "<record>";
            std::string out = r->name + "{";
            for (size_t i = 0; i < r->fields.size(); ++i) {
                if (i) out += ",";
                const Value v = r->fields[i].get(std::get<std::any>(m_v));
                // Strings are quoted only inside a record, so a string field a and an int field b
                // print as {a="x",b=3}. Quotes within the string are not escaped.
                out += r->fields[i].name + "=" + (v.type() == ValueType::String ? "\"" + v.text() + "\"" : v.text());
            }
            return out + "}";
        }
    }
    return "";
}

}  // namespace platform
