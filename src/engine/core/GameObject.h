#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace orvo {

class Scene;

// A node of the scene graph: name, active flag, transform, children and owned components.
class GameObject {
public:
    GameObject(Scene* scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return active_; }
    // Kept up to date by setActive and addChild, so the frame asks it for free.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating an object runs the awake hooks of components not awoken yet, and wakes the
    // sleeping ones (Component::sleep) that it makes live.
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject& addChild(std::string name);
    GameObject* child(std::string_view name) const;
    // Slash-separated path below this object ("hud/lifeBar").
    GameObject* find(std::string_view path) const;
    // Slash-separated path from the scene root.
    std::string path() const;

    Vec3 localPosition{};
    Vec3 localRotation{};  // Euler angles in degrees
    Vec3 localScale{1.f, 1.f, 1.f};
    Vec3 worldPosition() const;
    Vec3 worldScale() const;

    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // Attaches a component made elsewhere (the registry's factories); runs its awake hook if the
    // object is active. The object's sleeping components wake.
    Component& attach(std::unique_ptr<Component> component, std::string typeName = {});

    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T> void getComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->getComponentsInChildren(out);
    }
    Component* getComponentByType(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Goes up whenever a component is attached, so a lookup over the components can be kept.
    unsigned componentRevision() const { return componentRevision_; }

    // Visits this object and all below it, parents before children.
    template <class F> void visit(F&& f) {
        f(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->visit(f);
    }

private:
    friend class Scene;
    friend class Component;
    void awakenComponents();
    // Recomputes the flag from this object's own and its parent's, and passes a change down.
    void refreshActiveInHierarchy();
    // Which components are live may have changed: the scene sorts them again before its next frame.
    void componentsChanged() noexcept;
    void destroyComponents();

    Scene* scene_;
    std::string name_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    unsigned componentRevision_ = 0;
};

template <class T> T* Component::getComponent() const { return owner_->getComponent<T>(); }

} // namespace orvo
