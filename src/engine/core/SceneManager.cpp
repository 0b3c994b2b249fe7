/*
 * Holds the active scene and replaces it, either at once or through an asynchronous load that
 * tick() advances by one stage per call. Scene text comes from the registered sources, SceneLoader
 * builds it, and setActiveScene swaps the result in for both ways of loading. One State shared by
 * the static functions carries the sources, the scenes and the pending operation between calls; it
 * has no lock, so the calls belong on one thread.
 */
#include "engine/core/SceneManager.h"

#include <chrono>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace orvo {
namespace {
struct State {
    std::vector<std::pair<std::string, SceneSource>> sources;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> replaced;  // kept alive until its running frame ends
    std::shared_ptr<AsyncOperation> pending;
    std::vector<std::string> missing;  // what the sources said during the last lookup
    std::uint64_t activations = 0;
    std::chrono::steady_clock::time_point frameStart = std::chrono::steady_clock::now();
};
// Created on the first call, so sources can be added even while other static objects are still
// being set up.
State& state() {
    static State s;
    return s;
}
} // namespace

void SceneManager::addSource(const std::string& sourceName, SceneSource source) {
    // Adding a name again replaces its source and moves it to the end, where sceneText asks it
    // first.
    removeSource(sourceName);
    state().sources.emplace_back(sourceName, std::move(source));
}

void SceneManager::removeSource(const std::string& sourceName) {
    std::erase_if(state().sources, [&](auto& s) { return s.first == sourceName; });
}

std::optional<std::string> SceneManager::sceneText(const std::string& sceneName) {
    // Later sources win: downloaded packages override what ships beside the game.
    state().missing.clear();
    auto& sources = state().sources;
    // With sources A then B added, B is asked first and A only if B returns nothing. A source must
    // not add or remove sources while it is asked, because that would invalidate this iterator.
    for (auto it = sources.rbegin(); it != sources.rend(); ++it)
        if (auto text = it->second(sceneName)) return text;
    return std::nullopt;
}

void SceneManager::noteMissing(std::string reason) { state().missing.push_back(std::move(reason)); }

namespace {
std::string noSourceText() {
    std::string text = "no scene source holds this scene";
    // The reasons "a" and "b" end the text with ": a; b".
    for (std::size_t i = 0; i < state().missing.size(); ++i) text += (i ? "; " : ": ") + state().missing[i];
    return text;
}
} // namespace

Scene& SceneManager::setActiveScene(std::unique_ptr<Scene> scene) {
    // The old scene goes first so its onDestroy hooks run before the new scene wakes; a scene
    // whose hook asked for the change is still mid-frame and goes when that frame ends.
    if (state().active && state().active->ticking())
        state().replaced = std::move(state().active);
    state().active.reset();
    state().active = std::move(scene);
    ++state().activations;
    // The new scene must not be null. It is already the active one here, so code run by
    // finishBuilding finds it through activeScene().
    if (state().active->building()) state().active->finishBuilding();
    return *state().active;
}

Scene& SceneManager::loadSceneFromText(const std::string& sceneName, const std::string& jsonText) {
    return setActiveScene(SceneLoader::build(sceneName, jsonText));
}

Scene& SceneManager::loadScene(const std::string& sceneName) {
    auto text = sceneText(sceneName);
    if (!text) throw SceneLoadError(sceneName, "", "", noSourceText());
    return loadSceneFromText(sceneName, *text);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& sceneName) {
    // Nothing is read yet. With activation allowed and no error, three calls of tick() finish the
    // load, with progress 0.3, 0.9 and 1.
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = sceneName;
    if (state().pending && !state().pending->isDone())
        Debug::logWarning("scene load of '" + state().pending->sceneName_ + "' replaced by '" + sceneName + "'");
    state().pending = op;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::failedLoad(const std::string& sceneName, std::string error) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = sceneName;
    // failed() only looks for a non-empty error, so an empty one gets a default text.
    op->error_ = error.empty() ? "scene '" + sceneName + "' could not be loaded" : std::move(error);
    op->done_ = true;
    return op;
}

void SceneManager::tick() {
    // Taken before the early return, so secondsIntoFrame() also holds in frames without a load.
    state().frameStart = std::chrono::steady_clock::now();
    auto op = state().pending;
    if (!op) return;
    // One stage per frame, so a caller can watch progress move.
    switch (op->stage_) {
    case 0: {
        auto text = sceneText(op->sceneName_);
        if (!text) {
            op->error_ = "scene '" + op->sceneName_ + "': " + noSourceText();
        } else {
            op->text_ = std::move(*text);
            op->progress_ = 0.3f;
            op->stage_ = 1;
        }
        break;
    }
    case 1:
        try {
            op->built_ = SceneLoader::build(op->sceneName_, op->text_);
            op->text_.clear();
            op->progress_ = 0.9f;
            op->stage_ = 2;
        } catch (const SceneLoadError& e) {
            op->error_ = e.what();
        } catch (const std::exception& e) {
            // Whatever else goes wrong while building fails this load, not the running game.
            op->error_ = "scene '" + op->sceneName_ + "': " + e.what();
        }
        break;
    default:
        // The built scene waits in the operation, and the next tick() asks again.
        if (!op->allowSceneActivation) return;
        setActiveScene(std::move(op->built_));
        op->progress_ = 1.f;
        op->done_ = true;
        break;
    }
    // Both a missing text and a failed build arrive here; progress stays at 0 or 0.3 although the
    // operation is done.
    if (op->failed()) {
        Debug::logError(op->error_);
        op->done_ = true;
    }
    if (op->done_) state().pending.reset();
}

Scene* SceneManager::activeScene() { return state().active.get(); }

std::uint64_t SceneManager::activations() { return state().activations; }

double SceneManager::secondsIntoFrame() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - state().frameStart).count();
}

void SceneManager::releaseReplacedScene() { state().replaced.reset(); }

void SceneManager::unloadAll() {
    state().pending.reset();
    state().replaced.reset();
    state().active.reset();
}

} // namespace orvo
