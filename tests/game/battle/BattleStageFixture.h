// The real battle stage loaded in the headless engine, stepped with a fixed delta.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/StageDemoDriver.h"
#include "game/battle/UIController.h"
#include "game/presentation/LogControl.h"
#include "game/presentation/SkillParticleController.h"

namespace orvo::testing {

class BattleStage : public ::testing::Test {
protected:
    // A power of two, so that 32 frames are exactly one second of game time.
    static constexpr float kDelta = 1.f / 32.f;
    static constexpr int kFramesPerSecond = 32;

    void SetUp() override {
        previousStore_ = SettingsStore::install(std::make_unique<MemorySettingsStore>());
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        Time::reset();
        Random::initState(20261222);
        resetRunStatics();
    }
    void TearDown() override {
        SceneManager::unloadAll();
        SceneManager::removeSource("content");
        SettingsStore::install(std::move(previousStore_));
        resetRunStatics();
    }

    static void resetRunStatics() {
        LogControl::logNumBOSS = true;
        LogControl::logNumHero = true;
        UIController::isShowNextRankInfo = false;
        UIController::treasureBoxStarter = nullptr;
        SkillParticleController::isSkullParticleStarted = false;
    }

    // Loads the stage; the demo driver stays off unless asked for, so only the test drives it.
    Scene& load(bool withDemo = false, bool firstFrame = true) {
        scene_ = &SceneManager::loadScene("battle");
        if (!withDemo)
            if (auto* demo = scene_->findObjectOfType<StageDemoDriver>()) demo->setEnabled(false);
        if (firstFrame) step();
        return *scene_;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop::step(kDelta);
    }
    void seconds(float s) { step(static_cast<int>(s * kFramesPerSecond + 0.5f)); }

    GameObject& object(const std::string& path) const {
        GameObject* o = scene_->find(path);
        if (!o) throw std::runtime_error("the battle stage has no object " + path);
        return *o;
    }
    template <class T> T& at(const std::string& path) const {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }

    Scene* scene_ = nullptr;

private:
    std::unique_ptr<SettingsStore> previousStore_;
};

} // namespace orvo::testing
