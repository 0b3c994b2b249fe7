#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace orvo {

class GameObject;
class Fields;

// Base of every scripted component. Hooks have empty defaults; the scene calls them through
// the non-virtual run* wrappers, so an override never has to call its base.
//
// The wrappers are the engine's hook boundary: an exception that escapes a hook is caught there,
// logged once with the scene, the object's path and the type, and the component is disabled for
// good, so the frame and the game go on without it.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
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

    // Runs body as a call into this component from outside its own hooks (an event bound from
    // scene data, a pointer handler), behind the same boundary as the hooks. A component that has
    // failed takes no more calls. False when body was not run or threw.
    template <class F> bool runHook(std::string_view hook, F&& body) {
        return !failed_ && guard(hook, body);
    }
    // An exception escaped one of its hooks or calls; the component stays disabled.
    bool hookFailed() const { return failed_; }

    // Puts a sleeping component back among the frame's updates, at its place in the update order:
    // in a frame, it still runs in that frame when its place has not been passed yet. Whatever
    // gives a sleeping component work calls it (a play, an input, a state change). Enabling the
    // component or activating its object wakes it too.
    void wake();
    bool asleep() const { return asleep_; }

protected:
    // The component has nothing to do until something wakes it: the frames leave its update out
    // (and while it sleeps, calling it would change nothing). Called by the component itself,
    // usually at the end of an update that found nothing to do.
    void sleep() { asleep_ = true; }

    virtual void awake() {}
    virtual void start() {}
    // The base's update does nothing and says so: the scene stops calling a type without its own.
    virtual void update() { ownUpdate_ = false; }
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentRegistry;

    void runAwake();
    void runStart();
    // Inline: the frame calls it for every component awake.
    void runUpdate() {
        auto hook = [this] { update(); };
        runHook("update", hook);
    }
    void runDestroy();

    template <class F> bool guard(std::string_view hook, F& body) noexcept {
        try {
            body();
            return true;
        } catch (const std::exception& e) {
            fail(hook, e.what());
        } catch (...) {
            fail(hook, "an exception of unknown type");
        }
        return false;
    }
    void fail(std::string_view hook, std::string_view what) noexcept;
    std::string describeForLog() const;

    GameObject* owner_ = nullptr;
    std::string typeName_;
    int executionOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool failed_ = false;
    bool ownUpdate_ = true;
    bool asleep_ = false;
    // Its place in its scene's update order, valid while rankedIn_ is the scene's current sort; and
    // whether it is on that sort's list of components to update.
    bool listed_ = false;
    std::uint32_t updateRank_ = 0;
    std::uint64_t rankedIn_ = 0;
    std::shared_ptr<void> life_ = std::make_shared<int>(0);
};

} // namespace orvo
