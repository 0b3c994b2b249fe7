// The real battle stage loaded in the headless engine, stepped with a fixed delta.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "game/battle/BattleFieldController.h"
#include "game/battle/FullEnergy.h"
#include "game/battle/TreasureBox.h"
#include "game/battle/UIController.h"
#include "game/combat/Calculator.h"
#include "game/equipment/EquipmentManager.h"
#include "game/heroes/HeroFighter.h"
#include "game/heroes/HeroKnight.h"
#include "game/persistence/DataController.h"
#include "game/presentation/LogControl.h"
#include "game/presentation/SkillParticleController.h"

namespace orvo::testing {

// The scripted player of the headless battle (scripts/battle-autoplay writes it), read as the
// program reads a --script file.
inline std::vector<ScriptedInput> autoplayScript() {
    const std::string path = std::string(ORVO_CONTENT_DIR) + "/../tests/scripts/battle-autoplay.txt";
    std::string error;
    auto script = readInputScript(path, error);
    EXPECT_EQ(error, "") << path;
    EXPECT_FALSE(script.empty()) << path;
    return script;
}

class BattleStage : public ::testing::Test {
protected:
    // A power of two, so that 32 frames are exactly one second of game time.
    static constexpr float kDelta = 1.f / 32.f;
    static constexpr int kFramesPerSecond = 32;

    void SetUp() override {
        previousStore_ = SettingsStore::install(std::make_unique<MemorySettingsStore>());
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        Time::reset();
        Random::seedRun(20261222);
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
        SkillParticleController::isSkullParticleStarted = false;
        BattleFieldController::resetStatics();
        FullEnergy::resetStatics();
        TreasureBox::resetStatics();
        HeroKnight::resetStatics();
        HeroFighter::resetStatics();
        Calculator::resetStatics();
        EquipmentManager::forgetRun();
        DataController::forgetRun();
    }

    // Loads the stage, and runs its first frame unless told not to.
    Scene& load(bool firstFrame = true) {
        scene_ = &SceneManager::loadScene("battle");
        if (firstFrame) step();
        return *scene_;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop::step(kDelta);
    }
    void seconds(float s) { step(static_cast<int>(s * kFramesPerSecond + 0.5f)); }
    // Steps until the condition holds or the frame budget is spent; tells whether it held.
    template <class Condition> bool runUntil(Condition done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) step();
        return done();
    }

    // A player who has chosen a job and holds `unspentPoints` skill points, as the hero choice
    // leaves one.
    static void savePlayer(HeroJob job, std::int32_t unspentPoints = 60) {
        DataController::setSaveNowHeroJob(job);
        DataController::setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, unspentPoints);
    }

    // A finger on the screen, in screen pixels (the headless screen is the 1920x1080 reference).
    static void pointerDown(Vec2 at) { Input::queuePointer({PointerEvent::Kind::Down, at, 0}); }
    static void pointerUp(Vec2 at) { Input::queuePointer({PointerEvent::Kind::Up, at, 0}); }
    void tap(Vec2 at) {
        pointerDown(at);
        step();
        pointerUp(at);
        step();
    }

    // A tap on the middle of a canvas object.
    void tapObject(const std::string& path) {
        UiNode node;
        ASSERT_TRUE(UiLayout::locate(object(path), node)) << path;
        tap(Letterbox::fit(Input::screenSize()).toScreen(node.toCanvas.apply(node.rect.center())));
    }
    // A key held for one frame, then released, as the tap's finger is.
    void pressKey(Key key) {
        Input::queueKey(key, true);
        step();
        Input::queueKey(key, false);
        step();
    }

    // Where a finger holds the chest.
    static constexpr Vec2 kChest{960.f, 540.f};

    // The boss on stage falls to the next blow of the hero.
    void felledByNextBlow() {
        auto& battle = at<BattleFieldController>("battle");
        battle.nowEnemy->getThisRoleAttr().lifeValue = 1.f;
        battle.atkBtn();
        ASSERT_TRUE(battle.nowEnemy->isDeath());
    }

    // The player holds the chest until it opens, then presses continue.
    void openChestAndContinue() {
        pointerDown(kChest);
        seconds(2.2f);
        pointerUp(kChest);
        step();
        ASSERT_TRUE(TreasureBox::me->isAlreadyCompleteThis);
        at<Button>("hud/chest/reward/continue").click();
    }

    // From a boss on stage to the next one on stage.
    void defeatBoss() {
        felledByNextBlow();
        step();
        openChestAndContinue();
        seconds(1.f);
    }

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
