#pragma once
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/scene/Event.h"

namespace orvo {

// How a reference field receives a component: finds one of its type on an object and stores it.
struct ComponentSlot {
    const std::type_info* type = nullptr;
    std::function<bool(Component*)> accepts;
    std::function<void(Component*)> assign;  // single field: set; list field: append
    std::function<void()> clear;
};

// The field visitor of a component type. describe(Fields&) names each scene-data field once;
// loaders, inspectors and savers are visitors.
class Fields {
public:
    virtual ~Fields() = default;

    virtual void field(std::string_view name, bool& v) = 0;
    virtual void field(std::string_view name, int& v) = 0;
    virtual void field(std::string_view name, float& v) = 0;
    virtual void field(std::string_view name, std::string& v) = 0;
    virtual void field(std::string_view name, Vec2& v) = 0;
    virtual void field(std::string_view name, Vec3& v) = 0;
    virtual void field(std::string_view name, Color& v) = 0;
    virtual void field(std::string_view name, std::vector<int>& v) = 0;
    virtual void field(std::string_view name, std::vector<float>& v) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& v) = 0;
    virtual void field(std::string_view name, Event& v) = 0;
    virtual void field(std::string_view name, GameObject*& v) = 0;
    virtual void field(std::string_view name, std::vector<GameObject*>& v) = 0;
    // An enumeration by member name (or by number); names[i] is the member of value i.
    virtual void enumeration(std::string_view name, int& v, const std::vector<std::string>& names) = 0;
    virtual void component(std::string_view name, ComponentSlot slot, bool isList) = 0;

    template <class E>
        requires std::is_enum_v<E>
    void field(std::string_view name, E& v, const std::vector<std::string>& names) {
        int raw = static_cast<int>(v);
        enumeration(name, raw, names);
        v = static_cast<E>(raw);
    }

    template <class T>
        requires std::derived_from<T, Component>
    void field(std::string_view name, T*& ref) {
        component(name,
                  {&typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
                   [&ref](Component* c) { ref = dynamic_cast<T*>(c); }, [&ref] { ref = nullptr; }},
                  false);
    }

    template <class T>
        requires std::derived_from<T, Component>
    void field(std::string_view name, std::vector<T*>& list) {
        component(name,
                  {&typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
                   [&list](Component* c) { list.push_back(dynamic_cast<T*>(c)); }, [&list] { list.clear(); }},
                  true);
    }
};

} // namespace orvo
