/*
 * Describes component types to the scene code: how to create one, in which order it runs and which
 * methods an event may call by name. defineComponent adds a type to the single registry and
 * returns a TypeDefinition, whose chained calls fill in that registered entry. Each method
 * overload wraps a function pointer in a uniform call taking a Component and a Value, and argFrom
 * converts the Value to the parameter type when the call is made.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Value.h"

namespace orvo {

// What a UI event may call on a component, by name.
struct BindableMethod {
    // The kind of argument the method takes; enumerations are recorded as Int.
    enum class Arg { None, Bool, Int, Float, Text };
    Arg arg = Arg::None;
    std::function<void(Component&, const Value&)> call;
};

struct ComponentType {
    std::string name;
    // type_index has no default constructor, so void stands in until defineComponent sets the real
    // type.
    std::type_index typeId{typeid(void)};
    int executionOrder = 0;  // lower starts and updates first
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, BindableMethod, std::less<>> methods;
};

// Every component type by its stable scene-data name.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    ComponentType& add(ComponentType type);
    const ComponentType* find(std::string_view name) const;
    const ComponentType* findByTypeId(const std::type_info& id) const;
    void addAlias(std::string alias, std::string name);
    std::vector<std::string> names() const;

private:
    std::map<std::string, ComponentType, std::less<>> types_;
    std::map<std::string, std::string, std::less<>> aliases_;
    std::map<std::type_index, std::string> byTypeId_;
};

namespace detail {
// const and references are stripped first, so a `const std::string&` parameter counts as Text.
template <class A> constexpr BindableMethod::Arg argKind() {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, bool>) return BindableMethod::Arg::Bool;
    else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) return BindableMethod::Arg::Int;
    else if constexpr (std::is_same_v<T, float>) return BindableMethod::Arg::Float;
    else {
        // The condition depends on T, so it stops the build only for a method whose parameter is
        // of another type.
        static_assert(std::is_same_v<T, std::string>, "bindable arguments are bool, int, an enumeration, float or text");
        return BindableMethod::Arg::Text;
    }
}
// Converts an event value to the method's argument type (numbers convert between each other).
template <class A> std::remove_cvref_t<A> argFrom(const Value& v) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
        // Numbers are not turned into text: a value that is not a string gives an empty one.
        return {};
    } else if constexpr (std::is_enum_v<T>) {
        // Scene data names an enumeration member by its number.
        return static_cast<T>(argFrom<int>(v));
    } else {
        // Each held type is cast to T: true becomes 1 for an int, 2.9f becomes 2, and 2 becomes
        // true for a bool. Text or an empty value gives zero or false.
        if (auto* b = std::get_if<bool>(&v)) return static_cast<T>(*b);
        if (auto* i = std::get_if<int>(&v)) return static_cast<T>(*i);
        if (auto* f = std::get_if<float>(&v)) return static_cast<T>(*f);
        return T{};
    }
}
} // namespace detail

// Registration helper: ComponentRegistry::define<T>("Name").order(-10).method("atkBtn", &T::atkBtn);
template <class T> class TypeDefinition {
public:
    // `type` must be the entry inside the registry, not a local copy, or the chained calls would
    // change something find never returns.
    explicit TypeDefinition(ComponentType& type) : type_(&type) {}

    TypeDefinition& order(int executionOrder) {
        type_->executionOrder = executionOrder;
        return *this;
    }
    template <class R, class C> TypeDefinition& method(const char* name, R (C::*fn)()) {
        // The cast to T is unchecked, so the caller must pass a component of the type this entry
        // was found for. Any result of the method is discarded, and registering the same name
        // again replaces the earlier call.
        type_->methods[name] = {BindableMethod::Arg::None,
                                [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    template <class R, class C, class A> TypeDefinition& method(const char* name, R (C::*fn)(A)) {
        type_->methods[name] = {detail::argKind<A>(), [fn](Component& c, const Value& v) {
                                    (static_cast<T&>(c).*fn)(detail::argFrom<A>(v));
                                }};
        return *this;
    }
    // A static operation called through a component of this type.
    template <class R> TypeDefinition& method(const char* name, R (*fn)()) {
        type_->methods[name] = {BindableMethod::Arg::None, [fn](Component&, const Value&) { fn(); }};
        return *this;
    }
    template <class R, class A> TypeDefinition& method(const char* name, R (*fn)(A)) {
        // The component is ignored; only the converted argument reaches the function.
        type_->methods[name] = {detail::argKind<A>(),
                                [fn](Component&, const Value& v) { fn(detail::argFrom<A>(v)); }};
        return *this;
    }
    TypeDefinition& alias(const char* oldName) {
        // The alias stores the type's name, not its address, and is resolved at each lookup.
        ComponentRegistry::instance().addAlias(oldName, type_->name);
        return *this;
    }

private:
    ComponentType* type_;
};

// T needs a default constructor and must derive from Component. A name already registered makes
// add throw std::logic_error.
template <class T> TypeDefinition<T> defineComponent(const char* name) {
    ComponentType type;
    type.name = name;
    type.typeId = std::type_index(typeid(T));
    type.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    return TypeDefinition<T>(ComponentRegistry::instance().add(std::move(type)));
}

} // namespace orvo
