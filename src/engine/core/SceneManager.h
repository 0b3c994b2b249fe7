#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvo {

class Scene;

// Progress of one asynchronous scene load. progress() climbs to 0.9 while the scene is built and
// waits there until activation is allowed; it is 1 once the new scene is active.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string sceneName_;
    std::string text_;
    std::unique_ptr<Scene> built_;
    int stage_ = 0;
    float progress_ = 0.f;
    bool done_ = false;
    std::string error_;
};

// Where scene data comes from: the content folder, the downloaded packages, a test.
// A source returns the JSON text of a scene, or nothing when it does not hold it.
using SceneSource = std::function<std::optional<std::string>(const std::string& sceneName)>;

class SceneManager {
public:
    static void addSource(const std::string& sourceName, SceneSource source);
    static void removeSource(const std::string& sourceName);
    static std::optional<std::string> sceneText(const std::string& sceneName);
    // A source that does not hold a scene may say why (the file it looked for, a package that did not
    // come); the error for a scene that no source holds gives what was said during its lookup.
    static void noteMissing(std::string reason);

    // Starts loading over the next frames; the current scene stays until activation.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& sceneName);
    // A load that could not start (its scene data is missing): already done and failed with `error`.
    static std::shared_ptr<AsyncOperation> failedLoad(const std::string& sceneName, std::string error);
    // Loads now and activates at once; throws SceneLoadError on bad data.
    static Scene& loadScene(const std::string& sceneName);
    // Builds a scene from JSON text and makes it the active one (tests, tools).
    static Scene& loadSceneFromText(const std::string& sceneName, const std::string& jsonText);
    // Makes a scene built in code the active one; the old scene is destroyed.
    static Scene& setActiveScene(std::unique_ptr<Scene> scene);

    static Scene* activeScene();
    // Scenes made active so far. The frame that wakes one has spent much of its time on that.
    static std::uint64_t activations();
    // Seconds since this frame's tick began (the frame loop ticks the scenes first).
    static double secondsIntoFrame();
    static void unloadAll();

    // Frame loop: advances pending loads and activates a finished one.
    static void tick();
    // Frame loop: destroys a scene that was replaced while its own hooks were running.
    static void releaseReplacedScene();
};

} // namespace orvo
