#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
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

    // The components of a type, in scene order. The search is kept per type until a component
    // is added or an object removed, so asking every frame costs a copy of the answer.
    template <class T> T* findObjectOfType() const {
        const std::vector<void*>& found = componentsOfType<T>();
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    template <class T> std::vector<T*> findObjectsOfType() const {
        const std::vector<void*>& found = componentsOfType<T>();
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* t : found) out.push_back(static_cast<T*>(t));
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

    // Runs the awake hooks of the given components in execution order, then scene order.
    void awaken(std::vector<Component*> components);

    // A component was added, enabled or disabled, or an object activated, deactivated or removed:
    // the next frame sorts the live components again. Calling it in a frame changes nothing in it.
    void liveSetChanged() noexcept {
        liveSetStale_ = true;
        ++structureRevision_;
    }

    // Goes up whenever objects leave the scene, so a holder of object pointers knows when to check
    // them again.
    std::uint64_t objectsRemoved() const { return objectsRemoved_; }
    // Goes up with every change liveSetChanged names, so what is worked out from them can be kept.
    std::uint64_t structureRevision() const { return structureRevision_; }

    // Of the live components, as of the last frame: those with an update of their own, and those
    // of them awake (on the frame's list of updates; the others sleep).
    std::size_t componentsWithUpdate() const { return withUpdate_; }
    std::size_t componentsAwake() const { return awake_.size(); }

private:
    friend class Component;
    // A listed component woke: back on the list at its place.
    void resumeUpdates(Component& component);

    // Pointers to T, as found by a search of the whole tree at structureRevision.
    struct TypeSearch {
        std::uint64_t revision = ~std::uint64_t{0};
        std::vector<void*> found;
    };
    template <class T> const std::vector<void*>& componentsOfType() const {
        TypeSearch& search = typeSearches_[std::type_index(typeid(T))];
        if (search.revision != structureRevision_) {
            std::vector<T*> found;
            for (auto& r : roots_) r->getComponentsInChildren(found);
            search.found.assign(found.begin(), found.end());
            search.revision = structureRevision_;
        }
        return search.found;
    }

    std::vector<Component*> liveComponents() const;
    void sortLiveComponents();
    void startPending();
    void updateLive();
    void flushDestroyed();

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> pendingDestroy_;
    // A component on the list of updates with its place in the update order.
    struct Ranked {
        std::uint32_t rank;
        Component* component;
    };
    static constexpr std::size_t kNotUpdating = ~std::size_t{0};

    // Of the live components in execution order, then scene order, as of the start of a frame:
    // those not started yet, and those that may have an update of their own and are not asleep
    // (by rank, so a component that wakes goes back to its place). Kept from frame to frame while
    // nothing changes.
    std::vector<Component*> toStart_;
    std::vector<Ranked> awake_;
    std::size_t withUpdate_ = 0;
    // Goes up with every sort; a component ranked in an earlier one is not on the list.
    std::uint64_t sortRevision_ = 0;
    // The index in awake_ of the update running, while the updates run.
    std::size_t updateCursor_ = kNotUpdating;
    bool liveSetStale_ = true;
    std::uint64_t structureRevision_ = 0;
    std::uint64_t objectsRemoved_ = 0;
    mutable std::unordered_map<std::type_index, TypeSearch> typeSearches_;
    bool building_ = false;
    bool ticking_ = false;
};

} // namespace orvo
