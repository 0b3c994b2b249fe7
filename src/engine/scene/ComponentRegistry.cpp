/*
 * Keeps component types by name, with a second index from C++ type to name and a table of aliases,
 * both resolved through find.
 */
#include "engine/scene/ComponentRegistry.h"

#include <stdexcept>

namespace orvo {

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

// The reference returned stays valid as more types are added, because map nodes do not move.
ComponentType& ComponentRegistry::add(ComponentType type) {
    if (types_.count(type.name)) throw std::logic_error("component type registered twice: " + type.name);
    // emplace keeps an existing entry, so a C++ type registered under two names is found by its
    // first.
    byTypeId_.emplace(type.typeId, type.name);
    std::string name = type.name;
    return types_.emplace(name, std::move(type)).first->second;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    if (it != types_.end()) return &it->second;
    // Real names win over aliases, and an alias is followed one step only, not through another
    // alias.
    auto alias = aliases_.find(name);
    if (alias == aliases_.end()) return nullptr;
    it = types_.find(alias->second);
    return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::findByTypeId(const std::type_info& id) const {
    auto it = byTypeId_.find(std::type_index(id));
    return it == byTypeId_.end() ? nullptr : find(it->second);
}

void ComponentRegistry::addAlias(std::string alias, std::string name) {
    aliases_[std::move(alias)] = std::move(name);
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, type] : types_) out.push_back(name);
    return out;
}

} // namespace orvo
