// orvo: the game. In a window by default; --headless runs frames without one.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/orvo/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/platform/headless/Screenshot.h"
#include "engine/platform/sdl/SdlApp.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/DataFolder.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "game/GameComponents.h"
#include "game/persistence/DataController.h"

#ifndef ORVO_VERSION
#define ORVO_VERSION "dev"
#endif

using namespace orvo;

namespace {

int runHeadless(const app::Options& options) {
    std::vector<ScriptedInput> script;
    if (!options.script.empty()) {
        std::string error;
        script = readInputScript(options.script, error);
        if (!error.empty()) {
            std::fprintf(stderr, "orvo: script %s\n", error.c_str());
            return 2;
        }
    }
    HeadlessRunner runner(options.delta);
    std::size_t next = 0;
    for (int frame = 0; frame < options.frames && !Application::isQuitRequested(); ++frame) {
        for (; next < script.size() && script[next].frame == frame; ++next) {
            const ScriptedInput& in = script[next];
            if (in.action == "down") runner.pointerDown(in.at);
            else if (in.action == "up") runner.pointerUp(in.at);
            else if (in.action == "move") runner.pointerMove(in.at);
            else if (in.action == "tap") runner.tap(in.at);
            else if (in.action == "back") runner.backKey();
        }
        runner.step();
    }
    if (!options.screenshot.empty()) {
        Scene* scene = SceneManager::activeScene();
        if (!scene || !renderSceneToPng(*scene, options.screenshot, options.width, options.height)) return 1;
        Debug::log("screenshot " + options.screenshot);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    registerGameComponents();
    std::string error;
    auto parsed = app::parseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "orvo: %s\n%s", error.c_str(), app::usage());
        return 2;
    }
    const app::Options& options = *parsed;
    if (options.help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("orvo %s\n", ORVO_VERSION);
        return 0;
    }

    // Headless runs print the log on stdout so a run can be read and compared.
    if (options.headless)
        Debug::setSink([](LogLevel level, std::string_view line) {
            std::FILE* out = level == LogLevel::Error ? stderr : stdout;
            std::fprintf(out, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(line.size()),
                         line.data());
        });

    std::uint32_t seed = 0;
    if (options.seed) {
        seed = *options.seed;
        Random::seedRun(seed);
    } else {
        seed = Random::seedFromEntropy();
    }
    Debug::log("seed " + std::to_string(seed));

    // A headless run keeps its progress in memory unless told where to save, so the same seed and
    // script replay the same run and a test run never touches the player's save.
    if (options.headless && options.dataDir.empty()) {
        SettingsStore::install(std::make_unique<MemorySettingsStore>());
        Debug::log("save file: none (headless; --data-dir DIR keeps progress)");
    } else try {
        // The save file is opened before anything can read progress; a bad one stops the game here,
        // named, instead of being replaced.
        const auto file = settingsFilePath(defaultDataDirectory(options.dataDir));
        SettingsStore::install(std::make_unique<SqliteSettingsStore>(file));
        Debug::log("save file " + file.string());
    } catch (const StoreError& e) {
        std::fprintf(stderr, "orvo: %s\n", e.what());
        return 1;
    }

    // Until the hero-choice scene exists, a new player starts as a Knight with the starting points.
    if (DataController::isFirstTimePlay()) {
        DataController::initAllData();
        DataController::setSaveNowHeroJob(HeroJob::Knight);
    }

    SceneManager::addSource("content", folderSceneSource(options.contentDir.empty() ? std::string(ORVO_CONTENT_DIR) + "/scenes"
                                                                                    : options.contentDir));
    if (!options.resourceDir.empty()) Resources::setRoot(options.resourceDir);
    try {
        SceneManager::loadScene(options.scene);
    } catch (const SceneLoadError& e) {
        std::fprintf(stderr, "orvo: %s\n", e.what());
        return 1;
    }
    const int status = options.headless ? runHeadless(options)
                                        : runWindowed({options.width, options.height, options.fullscreen});
    // The scene's components take leave of the services (store, ads) while those still exist.
    SceneManager::unloadAll();
    return status;
}
