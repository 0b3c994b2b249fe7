/*
 * Keeps a tree in which each object owns its children and components, and caches whether the
 * object and its ancestors are active. A change to an active flag or a component list tells the
 * scene that its live set changed, wakes components and, unless the scene is still building, runs
 * awake hooks that have not run yet. World position and scale are computed up the parent chain on
 * each call.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/scene/ComponentRegistry.h"

namespace orvo {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    refreshActiveInHierarchy();
    componentsChanged();
    // Under an inactive parent only the own flag is stored. Activating that parent later visits
    // this object too, so its components wake then.
    if (!active || !activeInHierarchy_) return;
    visit([](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components_) c->wake();
    });
    if (scene_ && !scene_->building()) awakenComponents();
}

void GameObject::refreshActiveInHierarchy() {
    // Reads the parent's cached flag, so a parent must be updated before its children.
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    // Below an unchanged flag nothing changes either.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& ch : children_) ch->refreshActiveInHierarchy();
}

void GameObject::componentsChanged() noexcept {
    if (scene_) scene_->liveSetChanged();
}

void GameObject::awakenComponents() {
    // Collected first and run after the walk: an awake hook may attach a component, which would
    // invalidate a loop over components_.
    std::vector<Component*> notAwoken;
    visit([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components_)
            if (!c->awoken_) notAwoken.push_back(c.get());
    });
    if (scene_) scene_->awaken(std::move(notAwoken));
}

void GameObject::destroyComponents() {
    for (auto& ch : children_) ch->destroyComponents();
    for (auto& c : components_) c->runDestroy();
}

GameObject& GameObject::addChild(std::string name) {
    auto owned = std::make_unique<GameObject>(scene_, std::move(name));
    owned->parent_ = this;
    owned->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(owned));
    return *children_.back();
}

GameObject* GameObject::child(std::string_view name) const {
    for (auto& ch : children_)
        if (ch->name_ == name) return ch.get();
    return nullptr;
}

// For "hud/lifeBar" the first pass takes child "hud" and leaves "lifeBar"; the second finds no
// slash, takes the whole rest and ends the loop. An empty path gives this object, a missing name
// nullptr.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        at = at->child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Vec3 GameObject::worldScale() const {
    Vec3 s = localScale;
    if (parent_) {
        const Vec3 p = parent_->worldScale();
        s = {s.x * p.x, s.y * p.y, s.z * p.z};
    }
    return s;
}

Vec3 GameObject::worldPosition() const {
    if (!parent_) return localPosition;
    const Vec3 ps = parent_->worldScale();
    // With the parent at x 10 and scale 2, a local x of 3 lands at 10 + 3 * 2 = 16.
    return parent_->worldPosition() + Vec3{localPosition.x * ps.x, localPosition.y * ps.y, localPosition.z * ps.z};
}

Component& GameObject::attach(std::unique_ptr<Component> component, std::string typeName) {
    Component& c = *component;
    c.owner_ = this;
    const ComponentType* type = typeName.empty() ? ComponentRegistry::instance().findByTypeId(typeid(c))
                                                 : ComponentRegistry::instance().find(typeName);
    c.typeName_ = type ? type->name : typeName;
    c.executionOrder_ = type ? type->executionOrder : 0;
    components_.push_back(std::move(component));
    // Raised before any wake or awake hook runs, so a lookup kept by revision is already seen as
    // stale there.
    ++componentRevision_;
    // What the others on the object work with may have changed.
    for (auto& other : components_) other->wake();
    componentsChanged();
    if (scene_ && !scene_->building() && activeInHierarchy()) c.runAwake();
    return c;
}

Component* GameObject::getComponentByType(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName_ == typeName) return c.get();
    return nullptr;
}

} // namespace orvo
