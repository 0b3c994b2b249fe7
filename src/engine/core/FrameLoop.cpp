#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace orvo {
namespace {
struct System {
    std::string name;
    FrameLoop::Hook hook;
    std::shared_ptr<bool> failed = std::make_shared<bool>(false);
};
struct Systems {
    std::vector<System> before, after;
};
Systems& systems() {
    static Systems s;
    return s;
}
void put(std::vector<System>& list, const std::string& name, FrameLoop::Hook hook) {
    for (System& s : list)
        if (s.name == name) {
            s.hook = std::move(hook);
            *s.failed = false;
            return;
        }
    list.push_back({name, std::move(hook)});
}
// Components' hooks are caught at their own boundary; what reaches here is a fault of the system
// itself. It is logged the first time and the frame goes on; the system keeps its place, since
// input or sound stopped for good would end the game as surely.
void runGuarded(const System& s) {
    try {
        s.hook();
        return;
    } catch (const std::exception& e) {
        if (!*s.failed) Debug::logError("engine system '" + s.name + "' threw (" + e.what() + ")");
    } catch (...) {
        if (!*s.failed) Debug::logError("engine system '" + s.name + "' threw");
    }
    *s.failed = true;
}
void runAll(const std::vector<System>& list) {
    const std::vector<System> copy = list;  // a system may register or remove others
    for (const System& s : copy)
        if (s.hook) runGuarded(s);
}
} // namespace

void FrameLoop::addSystemBeforeScene(const std::string& name, Hook hook) {
    put(systems().before, name, std::move(hook));
}
void FrameLoop::addSystemAfterScene(const std::string& name, Hook hook) {
    put(systems().after, name, std::move(hook));
}
void FrameLoop::removeSystem(const std::string& name) {
    auto byName = [&](const System& s) { return s.name == name; };
    std::erase_if(systems().before, byName);
    std::erase_if(systems().after, byName);
}

void FrameLoop::step(float deltaSeconds) {
    Time::beginFrame(deltaSeconds);
    Input::beginFrame();
    SceneManager::tick();
    runAll(systems().before);
    if (Scene* scene = SceneManager::activeScene()) scene->tick();
    SceneManager::releaseReplacedScene();
    runAll(systems().after);
}

} // namespace orvo
