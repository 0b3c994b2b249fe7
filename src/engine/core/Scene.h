#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace orvo {

// One loaded scene: its root objects and the frame's start/update/destroy passes.
class Scene {
public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Slash-separated path from the root ("hud/lifeBar").
    GameObject* find(std::string_view path) const;

    template <class T> T* findObjectOfType() const {
        for (auto& r : roots_)
            if (auto* t = r->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (auto& r : roots_) r->getComponentsInChildren(out);
        return out;
    }

    // Removal is deferred to the end of the frame; onDestroy runs then.
    void destroy(GameObject& object);

    // One frame: start what has not started, update what is live, then carry out removals.
    void tick();

    // While building, attached components are not woken; finishBuilding wakes them in execution order.
    void beginBuilding() { building_ = true; }
    void finishBuilding();
    bool building() const { return building_; }
    // True while tick() runs this scene's hooks.
    bool ticking() const { return ticking_; }

    // Wakes the given components in execution order, then scene order.
    void wake(std::vector<Component*> components);

    // A component was added, enabled or disabled, or an object activated, deactivated or removed:
    // the next frame sorts the live components again. Calling it in a frame changes nothing in it.
    void liveSetChanged() noexcept { liveSetStale_ = true; }

private:
    std::vector<Component*> liveComponents() const;
    void sortLiveComponents();
    void startPending();
    void updateLive();
    void flushDestroyed();

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> pendingDestroy_;
    // Of the live components in execution order, then scene order, as of the start of a frame:
    // those not started yet and those that may have an update of their own. Kept from frame to
    // frame while nothing changes.
    std::vector<Component*> toStart_;
    std::vector<Component*> toUpdate_;
    bool liveSetStale_ = true;
    bool building_ = false;
    bool ticking_ = false;
};

} // namespace orvo
