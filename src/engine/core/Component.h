#pragma once
#include <memory>
#include <string>

namespace orvo {

class GameObject;
class Fields;

// Base of every scripted component. Hooks have empty defaults; the scene calls them through
// the non-virtual run* wrappers, so an override never has to call its base.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The registered type name ("" for an unregistered type).
    const std::string& typeName() const { return typeName_; }

    // Scene-data fields of this type; the one place where a field is named.
    virtual void describe(Fields&) {}

    template <class T> T* getComponent() const;

    // Expires when the component is destroyed: event bindings hold this, not a bare pointer.
    std::weak_ptr<void> lifeToken() const { return life_; }
    bool isDestroyed() const { return destroyed_; }

protected:
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentRegistry;

    void runAwake();
    void runStart();
    void runUpdate() { update(); }
    void runDestroy();

    GameObject* owner_ = nullptr;
    std::string typeName_;
    int executionOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    std::shared_ptr<void> life_ = std::make_shared<int>(0);
};

} // namespace orvo
