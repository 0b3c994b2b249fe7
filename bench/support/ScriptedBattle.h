// The battle the frame benchmarks play: a new player's Knight from seed 1, pressed by the autoplay
// script that `orvo --headless --script tests/scripts/battle-autoplay.txt` plays.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/persistence/DataController.h"

namespace orvo::bench {

inline std::vector<ScriptedInput> autoplayScript() {
    std::string error;
    return readInputScript(std::string(ORVO_CONTENT_DIR) + "/../tests/scripts/battle-autoplay.txt", error);
}

// A new player as the headless program makes one: the starting data, a Knight, seed 1.
inline void loadBattle() {
    Debug::setSink([](LogLevel, std::string_view) {});
    SettingsStore::install(std::make_unique<MemorySettingsStore>());
    Random::seedRun(1);
    DataController::initAllData();
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
    SceneManager::loadScene("battle");
}

} // namespace orvo::bench
