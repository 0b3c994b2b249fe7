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
// A list and the copy a frame runs from: a system may register or remove others while it runs, and
// the copy is only taken again after such a change, not every frame.
struct SystemList {
    std::vector<System> live;
    std::shared_ptr<const std::vector<System>> snapshot = std::make_shared<const std::vector<System>>();
    bool changed = false;
};
struct Systems {
    SystemList before, after;
};
Systems& systems() {
    static Systems s;
    return s;
}
void put(SystemList& list, const std::string& name, FrameLoop::Hook hook) {
    list.changed = true;
    for (System& s : list.live)
        if (s.name == name) {
            s.hook = std::move(hook);
            *s.failed = false;
            return;
        }
    list.live.push_back({name, std::move(hook)});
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
void runAll(SystemList& list) {
    if (list.changed) {
        list.snapshot = std::make_shared<const std::vector<System>>(list.live);
        list.changed = false;
    }
    const std::shared_ptr<const std::vector<System>> running = list.snapshot;
    for (const System& s : *running)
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
    for (SystemList* list : {&systems().before, &systems().after})
        if (std::erase_if(list->live, byName) > 0) list->changed = true;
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
