#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/log.h"
#include "platform/value.h"

namespace platform {

class Component;
class Object;

struct FieldInfo {
    std::string name;
    ValueType type = ValueType::None;
    std::type_index recordType = typeid(void);  // the record type of an Any field
    bool isList = false;
    bool isStatic = false;
    // `self` is the instance, or nullptr for a static field.
    std::function<size_t(Component* self)> count;
    std::function<Value(Component* self, size_t index)> get;
    std::function<bool(Component* self, size_t index, const Value& value)> set;
};

struct OpInfo {
    std::string name;
    std::vector<ValueType> params;
    std::vector<std::type_index> paramRecords;  // the record type of each Any parameter
    ValueType result = ValueType::None;
    bool isStatic = false;
    std::function<Value(Component* self, std::span<const Value> args)> invoke;
    std::string signature() const;
};

// A plain value type of the game's (a damage package, say) that crosses the
// registry inside a Value: registered like a class, with MECHDRIVE_CLASS and
// its fields, scripts write it as TYPE{FIELD=VALUE,…} and read its fields by
// name.
struct RecordFieldInfo {
    std::string name;
    ValueType type = ValueType::None;
    std::type_index recordType = typeid(void);
    std::function<Value(const std::any& record)> get;
    std::function<bool(std::any& record, const Value& value)> set;
};

struct RecordInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::any()> make;  // a default-constructed record
    std::vector<RecordFieldInfo> fields;
    const RecordFieldInfo* field(std::string_view fieldName) const;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    const ClassInfo* base = nullptr;
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> factory;  // empty for abstract or static classes
    std::function<bool(const Component*)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<std::function<void()>> instanceResets;  // the class's `instance` statics
    std::unique_ptr<RecordInfo> record;                 // a plain value type's fields

    // Searches this class, then its bases.
    const FieldInfo* field(std::string_view fieldName) const;
    // The overload taking `argc` arguments; failing that, one taking a single
    // argument when none was given is not picked (arguments never invented).
    const OpInfo* op(std::string_view opName, size_t argc) const;
    bool hasOp(std::string_view opName) const;
    bool derivesFrom(const ClassInfo& other) const;
};

template <class C>
class ClassBuilder;


// Every behaviour class names itself, its fields and its operations here once;
// calls by name, delayed calls, broadcasts, button bindings in content, the
// scenario runner and the inspector all read the same table.
class Registry {
public:
    static Registry& global();

    template <class C>
    bool define(std::string name, void (*describe)(ClassBuilder<C>&));

    const ClassInfo* find(std::string_view name);
    const ClassInfo* find(std::type_index type);
    const RecordInfo* findRecord(std::string_view name);
    const RecordInfo* findRecord(std::type_index type);
    // The registered record a value carries, or null.
    const RecordInfo* recordOf(const Value& value);
    std::vector<const ClassInfo*> all();
    // Resets every `instance` static (a scene change starts a fresh set of managers).
    void resetInstances();

private:
    void build();
    struct Pending {
        std::function<void(ClassInfo&)> run;
        std::unique_ptr<ClassInfo> info;
    };
    std::vector<Pending> m_pending;
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> m_byName;
    std::map<std::type_index, ClassInfo*> m_byType;
    std::map<std::string, RecordInfo*, std::less<>> m_recordsByName;
    std::map<std::type_index, RecordInfo*> m_recordsByType;
};

// ---- conversions between C++ types and Value ------------------------------

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class... Args>
class Multicast;
struct Template;
template <class T>
struct IsMulticast : std::false_type {};
template <class... Args>
struct IsMulticast<Multicast<Args...>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
constexpr ValueType valueTypeOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<U>) return ValueType::None;
    else if constexpr (std::is_same_v<U, bool>) return ValueType::Bool;
    else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>) return ValueType::Int;
    else if constexpr (std::is_floating_point_v<U>) return ValueType::Float;
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) return ValueType::String;
    else if constexpr (std::is_same_v<U, glm::vec2>) return ValueType::Vec2;
    else if constexpr (std::is_same_v<U, glm::vec3>) return ValueType::Vec3;
    else if constexpr (std::is_same_v<U, glm::vec4>) return ValueType::Color;
    else if constexpr (IsRef<U>::value || std::is_pointer_v<U> || std::is_same_v<U, ObjectRef>) return ValueType::Object;
    else if constexpr (std::is_same_v<U, Value>) return ValueType::Any;
    else return ValueType::Any;
}

// The C++ type behind an Any value type (a record), else void.
template <class T>
std::type_index recordTypeOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (valueTypeOf<U>() == ValueType::Any && !std::is_same_v<U, Value> && !std::is_void_v<U>) return typeid(U);
    else return typeid(void);
}

namespace detail {
std::string templateName(const Template* t);
Component* componentOfClass(Object* object, bool (*test)(const Component*));
Component* asComponent(const ObjectRef& ref, bool (*test)(const Component*));
Object* objectOf(Component* c);
}  // namespace detail

template <class T>
Value toValue(const T& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) return Value(v);
    else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>) return Value(static_cast<int>(v));
    else if constexpr (std::is_floating_point_v<U>) return Value(static_cast<float>(v));
    else if constexpr (std::is_same_v<U, std::string>) return Value(v);
    else if constexpr (std::is_same_v<U, std::string_view>) return Value(std::string(v));
    else if constexpr (std::is_same_v<U, glm::vec2> || std::is_same_v<U, glm::vec3> || std::is_same_v<U, glm::vec4>) return Value(v);
    else if constexpr (std::is_same_v<U, ObjectRef>) return Value(v);
    else if constexpr (std::is_same_v<U, Value>) return v;
    else if constexpr (IsRef<U>::value) {
        using Target = typename IsRef<U>::Target;
        ObjectRef r;
        if (auto* p = v.get()) {
            if constexpr (std::is_base_of_v<Component, Target>) {
                r.component = Ref<Component>(static_cast<Component*>(p));
                r.object = Ref<Object>(detail::objectOf(p));
            } else {
                r.object = Ref<Object>(p);
            }
        }
        return Value(r);
    } else return Value::any(v);
}

template <class T>
bool fromValue(const Value& in, T& out) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) return in.toBool(out);
    else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>) {
        int i = 0;
        if (!in.toInt(i)) return false;
        out = static_cast<U>(i);
        return true;
    } else if constexpr (std::is_floating_point_v<U>) {
        float f = 0;
        if (!in.toFloat(f)) return false;
        out = static_cast<U>(f);
        return true;
    } else if constexpr (std::is_same_v<U, std::string>) return in.toString(out);
    else if constexpr (std::is_same_v<U, glm::vec2>) return in.toVec2(out);
    else if constexpr (std::is_same_v<U, glm::vec3>) return in.toVec3(out);
    else if constexpr (std::is_same_v<U, glm::vec4>) return in.toColor(out);
    else if constexpr (std::is_same_v<U, ObjectRef>) return in.toRef(out);
    else if constexpr (std::is_same_v<U, Value>) { out = in; return true; }
    else if constexpr (IsRef<U>::value) {
        using Target = typename IsRef<U>::Target;
        ObjectRef r;
        if (!in.toRef(r)) return false;
        if constexpr (std::is_same_v<Target, Object>) {
            out = r.object;
            return true;
        } else {
            auto* c = detail::asComponent(r, [](const Component* c) {
                return dynamic_cast<const Target*>(c) != nullptr;
            });
            if (!c && r.get()) return false;
            out = Ref<Target>(static_cast<Target*>(c));
            return true;
        }
    } else {
        const std::any* a = in.asAny();
        if (!a) return false;
        if (auto* p = std::any_cast<U>(a)) { out = *p; return true; }
        return false;
    }
}

// Arguments arrive as const Value&; a parameter of type const std::string& or
// a record by const reference is read into a local first.
template <class T>
using ArgStorage = std::conditional_t<std::is_same_v<std::remove_cvref_t<T>, std::string_view>, std::string,
                                      std::remove_cvref_t<T>>;

template <class... Args, size_t... I>
bool convertArgs([[maybe_unused]] std::span<const Value> in, [[maybe_unused]] std::tuple<ArgStorage<Args>...>& out, std::index_sequence<I...>) {
    return (fromValue(in[I], std::get<I>(out)) && ...);
}

struct CallFailure {
    std::string message;
};

namespace detail {
template <class... T>
struct TypeList {};

// The result and parameters of a callable: a function pointer, a member
// function pointer (whose class is reported apart from the parameters), or a
// class with one call operator (a lambda).
template <class F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {
    static constexpr bool isMethod = false;
};
template <class R, class... A>
struct CallableTraits<R (*)(A...)> {
    using Result = R;
    using Params = TypeList<A...>;
    static constexpr bool isMethod = false;
};
template <class R, class... A>
struct CallableTraits<R (*)(A...) noexcept> : CallableTraits<R (*)(A...)> {};
template <class R, class K, class... A>
struct CallableTraits<R (K::*)(A...)> {
    using Result = R;
    using Params = TypeList<A...>;
    using Class = K;
    static constexpr bool isMethod = true;
};
template <class R, class K, class... A>
struct CallableTraits<R (K::*)(A...) const> : CallableTraits<R (K::*)(A...)> {};
template <class R, class K, class... A>
struct CallableTraits<R (K::*)(A...) noexcept> : CallableTraits<R (K::*)(A...)> {};
template <class R, class K, class... A>
struct CallableTraits<R (K::*)(A...) const noexcept> : CallableTraits<R (K::*)(A...)> {};

// Whether a lambda's parameters start with the instance (`C&` or `const C&`).
template <class C, class Params>
struct TakesSelf : std::false_type {};
template <class C, class First, class... Rest>
struct TakesSelf<C, TypeList<First, Rest...>>
    : std::bool_constant<std::is_lvalue_reference_v<First> && std::is_same_v<std::remove_cvref_t<First>, C>> {
    using Remaining = TypeList<Rest...>;
};
}  // namespace detail

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : m_info(info) {}

    template <class Base>
    ClassBuilder& base() {
        m_info.baseType = typeid(Base);
        return *this;
    }

    template <class M>
    ClassBuilder& field(std::string name, M C::*member) {
        if constexpr (std::is_base_of_v<Component, C>) {
            FieldInfo f = makeField<M>(std::move(name), [member](Component* self) -> M* {
                return &(static_cast<C*>(self)->*member);
            });
            m_info.fields.push_back(std::move(f));
        } else {
            recordField(std::move(name), member);
        }
        return *this;
    }

    template <class M>
    ClassBuilder& staticField(std::string name, M* variable) {
        FieldInfo f = makeField<M>(std::move(name), [variable](Component*) -> M* { return variable; });
        f.isStatic = true;
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    // A static value behind accessors (an engine setting, say): a getter
    // taking nothing and, unless the value is read-only, a setter taking the
    // getter's type; functions or lambdas.
    template <class Get, class Set = std::nullptr_t>
    ClassBuilder& staticProperty(std::string name, Get get, Set set = nullptr) {
        using T = std::remove_cvref_t<typename detail::CallableTraits<std::decay_t<Get>>::Result>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = valueTypeOf<T>();
        f.recordType = recordTypeOf<T>();
        f.isStatic = true;
        f.count = [](Component*) { return size_t{1}; };
        f.get = [get](Component*, size_t) -> Value { return toValue<T>(get()); };
        f.set = [set](Component*, size_t, const Value& in) {
            if constexpr (std::is_null_pointer_v<Set>) {
                return false;
            } else {
                T v{};
                if (!fromValue(in, v)) return false;
                set(v);
                return true;
            }
        };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    // The manager's `instance` static: readable as the field "instance", and
    // cleared when the scene that owned it goes away.
    template <class T>
    ClassBuilder& instance(Ref<T>* variable) {
        staticField("instance", variable);
        m_info.instanceResets.push_back([variable] { variable->reset(); });
        return *this;
    }

    // An operation from a member function pointer, a free function or a
    // lambda; the signature comes from the callable. A lambda whose first
    // parameter is `C&` (or `const C&`) runs on the instance it is called on;
    // any other free callable is a static operation. Overloads are separate
    // lambdas under one name, told apart by arity.
    template <class F>
    ClassBuilder& op(std::string name, F fn) {
        using Traits = detail::CallableTraits<std::decay_t<F>>;
        using R = typename Traits::Result;
        using Params = typename Traits::Params;
        if constexpr (Traits::isMethod) {
            static_assert(std::is_base_of_v<typename Traits::Class, C>, "a method of another class");
            return addOp<R>(std::move(name), false, Params{}, [fn](Component* self, auto&... xs) -> R {
                return (instanceOf(self)->*fn)(xs...);
            });
        } else if constexpr (detail::TakesSelf<C, Params>::value) {
            return addOp<R>(std::move(name), false, typename detail::TakesSelf<C, Params>::Remaining{},
                            [fn](Component* self, auto&... xs) -> R { return fn(*instanceOf(self), xs...); });
        } else {
            return addOp<R>(std::move(name), true, Params{},
                            [fn](Component*, auto&... xs) -> R { return fn(xs...); });
        }
    }

private:
    // A field of a plain value type: the class is a record, its values travel
    // inside a Value, and scripts write it as TYPE{FIELD=VALUE,…}.
    template <class M>
    void recordField(std::string name, M C::*member) {
        static_assert(std::is_default_constructible_v<C> && std::is_copy_constructible_v<C>,
                      "a record is a plain value: default-constructible and copyable");
        static_assert(!IsVector<M>::value, "record fields are single values");
        if (!m_info.record) {
            m_info.record = std::make_unique<RecordInfo>();
            m_info.record->name = m_info.name;
            m_info.record->type = typeid(C);
            m_info.record->make = [] { return std::any(C{}); };
        }
        RecordFieldInfo f;
        f.name = std::move(name);
        f.type = valueTypeOf<M>();
        f.recordType = recordTypeOf<M>();
        f.get = [member](const std::any& a) -> Value {
            const C* r = std::any_cast<C>(&a);
            return r ? toValue<M>(r->*member) : Value{};
        };
        f.set = [member](std::any& a, const Value& in) {
            C* r = std::any_cast<C>(&a);
            if (!r) return false;
            M m{};
            if (!fromValue(in, m)) return false;
            r->*member = std::move(m);
            return true;
        };
        m_info.record->fields.push_back(std::move(f));
    }

    template <class M, class Access>
    static FieldInfo makeField(std::string name, Access access) {
        FieldInfo f;
        f.name = std::move(name);
        if constexpr (std::is_same_v<M, const Template*>) {
            // A template set by content reads as its name; scripts cannot swap it.
            f.type = ValueType::String;
            f.count = [](Component*) { return size_t{1}; };
            f.get = [access](Component* self, size_t) -> Value { return Value(detail::templateName(*access(self))); };
            f.set = [](Component*, size_t, const Value&) { return false; };
        } else if constexpr (IsMulticast<M>::value) {
            // A notification list reads as how many listen to it.
            f.type = ValueType::Int;
            f.count = [](Component*) { return size_t{1}; };
            f.get = [access](Component* self, size_t) -> Value { return Value(static_cast<int>(access(self)->count())); };
            f.set = [](Component*, size_t, const Value&) { return false; };
        } else if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::Element;
            f.type = valueTypeOf<E>();
            f.recordType = recordTypeOf<E>();
            f.isList = true;
            f.count = [access](Component* self) { return access(self)->size(); };
            f.get = [access](Component* self, size_t i) -> Value {
                auto* v = access(self);
                if (i >= v->size()) return {};
                return toValue<E>((*v)[i]);
            };
            f.set = [access](Component* self, size_t i, const Value& in) {
                auto* v = access(self);
                if (i >= v->size()) return false;
                E e{};
                if (!fromValue(in, e)) return false;
                (*v)[i] = std::move(e);
                return true;
            };
        } else {
            f.type = valueTypeOf<M>();
            f.recordType = recordTypeOf<M>();
            f.count = [](Component*) { return size_t{1}; };
            f.get = [access](Component* self, size_t) -> Value { return toValue<M>(*access(self)); };
            f.set = [access](Component* self, size_t, const Value& in) {
                M m{};
                if (!fromValue(in, m)) return false;
                *access(self) = std::move(m);
                return true;
            };
        }
        return f;
    }

    static C* instanceOf(Component* self) {
        static_assert(std::is_base_of_v<Component, C>, "only components have instance operations");
        return static_cast<C*>(self);
    }

    template <class R, class... Args, class Call>
    ClassBuilder& addOp(std::string name, bool isStatic, detail::TypeList<Args...>, Call call) {
        OpInfo o;
        o.name = std::move(name);
        o.params = {valueTypeOf<Args>()...};
        o.paramRecords = {recordTypeOf<Args>()...};
        o.result = valueTypeOf<R>();
        o.isStatic = isStatic;
        std::string opName = o.name;
        o.invoke = [call, opName](Component* self, std::span<const Value> in) -> Value {
            std::tuple<ArgStorage<Args>...> args;
            if (in.size() != sizeof...(Args) ||
                !convertArgs<Args...>(in, args, std::index_sequence_for<Args...>{})) {
                throw CallFailure{"arguments do not fit " + opName};
            }
            auto run = [&](auto&... xs) -> R { return call(self, xs...); };
            if constexpr (std::is_void_v<R>) {
                std::apply(run, args);
                return {};
            } else {
                return toValue<R>(std::apply(run, args));
            }
        };
        m_info.ops.push_back(std::move(o));
        return *this;
    }

    ClassInfo& m_info;
};

template <class C>
bool Registry::define(std::string name, void (*describe)(ClassBuilder<C>&)) {
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = typeid(C);
    if constexpr (std::is_base_of_v<Component, C>) {
        info->isComponent = true;
        info->isInstance = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
            info->factory = [] { return std::unique_ptr<Component>(new C()); };
        }
    }
    m_pending.push_back({[describe](ClassInfo& ci) {
                             ClassBuilder<C> builder(ci);
                             describe(builder);
                         },
                         std::move(info)});
    return true;
}

}  // namespace platform

#define MD_CONCAT_INNER(a, b) a##b
#define MD_CONCAT(a, b) MD_CONCAT_INNER(a, b)

// Registers a class under its own name:
//   MECHDRIVE_CLASS(Timer) { cls.field("timeLeft", &Timer::timeLeft).op("StartTimer", &Timer::StartTimer); }
// A plain struct registered with fields is a record:
//   MECHDRIVE_CLASS(DamagePackage) { cls.field("Damage", &DamagePackage::Damage).field("Owner", &DamagePackage::Owner); }
#define MECHDRIVE_CLASS(Type) MECHDRIVE_CLASS_NAMED(Type, #Type)
#define MECHDRIVE_CLASS_NAMED(Type, Name)                                                              \
    static void MD_CONCAT(md_describe_, __LINE__)(::platform::ClassBuilder<Type> & cls);                \
    [[maybe_unused]] static const bool MD_CONCAT(md_registered_, __LINE__) =                          \
        ::platform::Registry::global().define<Type>(Name, &MD_CONCAT(md_describe_, __LINE__));         \
    static void MD_CONCAT(md_describe_, __LINE__)([[maybe_unused]] ::platform::ClassBuilder<Type> & cls)
