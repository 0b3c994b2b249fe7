// A small headless scene for one or two bosses: the boss HUD bars, the boss log column, the boss
// effects, a figure per boss and a probe hero that records the blows it receives.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/UIController.h"
#include "game/bosses/Bosses.h"
#include "game/combat/Calculator.h"
#include "game/presentation/LogControl.h"
#include "game/presentation/ParticleControler.h"
#include "support/IdleFighter.h"

namespace orvo::testing {

// Records every blow; never hits back and never rolls.
class ProbeHero : public test::IdleFighter {
public:
    struct Blow {
        float damage, criticalProbability, additionalDamage;
    };
    std::vector<Blow> blows;

    std::vector<float> damages() const {
        std::vector<float> out;
        for (const Blow& b : blows) out.push_back(b.damage);
        return out;
    }

    void takeDamage(float damage, float criticalProbability, float additionalDamage) override {
        blows.push_back({damage, criticalProbability, additionalDamage});
    }
};

// Draws for Calculator::scriptDraws. A percent roll of p succeeds on draw floor(p) and fails on
// floor(p) + 1, so a roll made with any other chance comes out the other way in one of the two.
inline int pass(float chance) { return static_cast<int>(std::floor(chance)); }
inline int fail(float chance) { return static_cast<int>(std::floor(chance)) + 1; }
// The miss roll's draw for a blow that does not miss (bosses have no miss rate of their own).
inline constexpr int kNoMiss = 100;

class BossBench : public ::testing::Test {
protected:
    static constexpr float kDelta = 1.f / 32.f;  // a power of two: 32 frames are exactly one second

    void SetUp() override {
        Time::reset();
        Random::seedRun(20261224);
        resetStatics();
        scene_ = &SceneManager::setActiveScene(std::make_unique<Scene>("bosses"));

        GameObject& hud = scene_->createObject("hud");
        ui_ = &hud.addComponent<UIController>();
        ui_->bossLifeBar = &hud.addChild("bossLife").addComponent<Image>();
        ui_->bossEnergyBar = &hud.addChild("bossEnergy").addComponent<Image>();

        GameObject& log = scene_->createObject("log");
        log_ = &log.addComponent<LogControl>();
        Text** lines[] = {&log_->boosL01, &log_->boosL02, &log_->boosL03,
                          &log_->boosL04, &log_->boosL05, &log_->boosL06};
        for (int i = 0; i < 6; ++i) *lines[i] = &log.addChild("L" + std::to_string(i + 1)).addComponent<Text>();

        effects_ = &scene_->createObject("effects").addComponent<ParticleControler>();
        battle_ = &scene_->createObject("battle");
        hero = &battle_->addComponent<ProbeHero>();
    }
    void TearDown() override {
        SceneManager::unloadAll();
        resetStatics();
    }
    static void resetStatics() {
        Calculator::resetStatics();
        UIController::isShowNextRankInfo = false;
        LogControl::logNumBOSS = true;
        LogControl::logNumHero = true;
    }

    // Adds a boss wired to the bench and the probe hero; it is not yet in the fight.
    template <class Boss> Boss& add() {
        Boss& boss = battle_->addComponent<Boss>();
        boss.uiController = ui_;
        boss.particleController = effects_;
        boss.bossRoleObj = &scene_->createObject("figure" + std::to_string(boss.bossNumber()));
        boss.setEnemy(hero);
        return boss;
    }
    // Adds a boss, runs the first frame and brings it into the fight as the battle would.
    template <class Boss> Boss& fight() {
        Boss& boss = add<Boss>();
        step();
        boss.useThisBoss();
        return boss;
    }

    // The next rolls, in call order; expectOnlyScriptedRolls then checks that they were all made
    // and that no roll went to the generator.
    void script(std::vector<int> draws) {
        Calculator::scriptDraws(std::move(draws));
        generatorAtScript_ = Random::state();
    }
    void expectOnlyScriptedRolls() const {
        EXPECT_EQ(Calculator::scriptedDrawsLeft(), 0u) << "fewer rolls than scripted";
        EXPECT_EQ(Random::state(), generatorAtScript_) << "a roll beyond the script";
    }
    // Every roll fails (no skill, no critical, no miss) for as long as a test runs.
    static void failEveryRoll() { Calculator::scriptDraws(std::vector<int>(100000, 99)); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop::step(kDelta);
    }

    // The boss column, oldest line first, as words without arrow and colour.
    std::vector<std::string> bossWords() const {
        std::vector<std::string> out;
        for (Text* line : {log_->boosL06, log_->boosL05, log_->boosL04, log_->boosL03, log_->boosL02, log_->boosL01}) {
            const std::string& t = line->text;
            if (t.empty()) continue;
            const std::size_t open = t.find('>', t.find("<color="));
            const std::size_t close = t.rfind("</color>");
            out.push_back(t.substr(open + 1, close - open - 1));
        }
        return out;
    }
    std::string newestBossLine() const { return log_->boosL01->text; }

    float lifeBar() const { return ui_->bossLifeBar->fillAmount; }
    float energyBar() const { return ui_->bossEnergyBar->fillAmount; }

    ProbeHero* hero = nullptr;
    Scene* scene_ = nullptr;
    UIController* ui_ = nullptr;
    LogControl* log_ = nullptr;
    ParticleControler* effects_ = nullptr;
    GameObject* battle_ = nullptr;

private:
    Random::State generatorAtScript_{};
};

} // namespace orvo::testing
