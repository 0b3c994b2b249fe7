/*
 * Runs the duel scene headless from a chosen seed until its referee has decided, then checks the
 * outcome and that the run repeats. The play helper puts settings, clock, log sink and random seed
 * in a known state before it loads the scene, so two runs in one process start alike. The scene
 * stays loaded after play returns, which lets a test inspect the fighters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/MemorySettingsStore.h"
#include "game/demo/DuelFighter.h"
#include "game/demo/DuelReferee.h"
#include "game/persistence/DataController.h"

using namespace orvo;

namespace {

class DuelScene : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
    }
    void TearDown() override {
        SceneManager::unloadAll();
        SceneManager::removeSource("content");
        Debug::setSink([](LogLevel, std::string_view) {});
    }

    // Plays the duel from a seed to its end and returns what it logged.
    std::vector<std::string> play(std::uint32_t seed) {
        // A fresh store, installed before the scene loads, makes first-time set-up run and keeps
        // points or ranks saved by an earlier run out of this one.
        SettingsStore::install(std::make_unique<MemorySettingsStore>());
        Time::reset();
        std::vector<std::string> lines;
        Debug::setSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
        Random::seedRun(seed);
        Scene& scene = SceneManager::loadScene("duel");
        HeadlessRunner runner(1.f / 60.f);
        auto* referee = scene.findObjectOfType<DuelReferee>();
        EXPECT_NE(referee, nullptr);
        EXPECT_TRUE(runner.runUntil([&] { return referee->decided(); }, 60 * 120));
        // The capturing sink refers to the local lines, so it must be replaced before that
        // vector's life ends.
        Debug::setSink([](LogLevel, std::string_view) {});
        return lines;
    }

};

} // namespace

TEST_F(DuelScene, FightsToOneWinnerAndRecordsTheRank) {
    play(7);
    Scene* scene = SceneManager::activeScene();
    auto fighters = scene->findObjectsOfType<DuelFighter>();
    ASSERT_EQ(fighters.size(), 2u);
    // Each living fighter adds 1, so a double knockout would give 0 and an unfinished duel 2.
    const int standing = !fighters[0]->isDeath() + !fighters[1]->isDeath();
    EXPECT_EQ(standing, 1);
    for (DuelFighter* f : fighters) EXPECT_GT(f->blowsLanded(), 3);
    EXPECT_EQ(DataController::getNowMaxRank(), 1);
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 60);  // first-time set-up ran in the scene
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(DuelScene, TheSameSeedReplaysTheSameFightAndAnotherSeedDiffers) {
    const auto first = play(11);
    const auto again = play(11);
    const auto other = play(12);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}
