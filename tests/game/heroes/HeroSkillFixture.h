// A hero in a small headless scene: the HUD bars and restart panel, the hero log column, the hero
// effects and the three figures, against a dummy that records the raw damage of every blow.
// Rolls are scripted with Calculator::scriptDraws.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/UIController.h"
#include "game/combat/Calculator.h"
#include "game/combat/RoleTemplate.h"
#include "game/equipment/LootFixture.h"
#include "game/heroes/HeroFighter.h"
#include "game/heroes/HeroKnight.h"
#include "game/persistence/DataController.h"
#include "game/presentation/FightWordController.h"
#include "game/presentation/LogControl.h"
#include "game/presentation/ParticleControler.h"
#include "support/IdleFighter.h"

namespace orvo::test {

// Draws for Calculator::scriptDraws: a percent roll of chance c fires on a draw of at most c.
constexpr int kFires = 0;
constexpr int kFails = 99;
// A miss roll misses on a draw of at most the (clamped) miss rate.
constexpr int kMisses = 1;
constexpr int kHits = 100;

class TargetDummy : public test::IdleFighter {
public:
    std::vector<float> blows;

    void takeDamage(float damage, float, float) override { blows.push_back(damage); }
};

// Public members: the tests' case tables reach them from outside the test bodies.
template <class Hero> class HeroSkillFixture : public LootFixture {
public:
    static constexpr float kDelta = 1.f / 32.f;

    void SetUp() override {
        LootFixture::SetUp();
        resetStatics();
        Random::seedRun(20261224);
        Time::reset();
        DataController::setHeroRole(99);  // a look without bonus
    }
    void TearDown() override {
        scene.reset();
        resetStatics();
        LootFixture::TearDown();
    }
    static void resetStatics() {
        Calculator::resetStatics();
        HeroKnight::resetStatics();
        HeroFighter::resetStatics();
        LogControl::logNumHero = true;
        UIController::isShowNextRankInfo = false;
    }

    static void saveJob(HeroJob job) {
        store().deleteKey("isFirstPlay");
        DataController::setSaveNowHeroJob(job);
    }
    // The stored counts of skills 1 to 6.
    static void points(const std::array<int, 6>& p) {
        const SKILLPOINT keys[] = {SKILLPOINT::skill01Point, SKILLPOINT::skill02Point, SKILLPOINT::skill03Point,
                                   SKILLPOINT::skill04Point, SKILLPOINT::skill05Point, SKILLPOINT::skill06Point};
        for (std::size_t i = 0; i < 6; ++i) DataController::setPointNumData(keys[i], p[i]);
    }

    // Builds the scene and wakes it: the hero has its creation-stage record. firstFrame runs the
    // first frame too (look and equipment).
    Hero& build(bool firstFrame = true, std::optional<HeroJob> job = std::nullopt) {
        saveJob(job.value_or(std::is_same_v<Hero, HeroFighter> ? HeroJob::Fighter : HeroJob::Knight));
        dummy.blows.clear();
        scene = std::make_unique<Scene>("heroes");
        scene->beginBuilding();
        addManager();

        GameObject& hud = scene->createObject("hud");
        ui = &hud.addComponent<UIController>();
        lifeBar = &scene->createObject("heroLifeBar", &hud).addComponent<Image>();
        energyBar = &scene->createObject("heroEnergyBar", &hud).addComponent<Image>();
        ui->heroLifeBar = lifeBar;
        ui->heroEnergyBar = energyBar;
        ui->showMainInfo = &scene->createObject("info", &hud);
        ui->mainInfoReStartBtn = &scene->createObject("restart", &hud);
        ui->showMainInfoText = &scene->createObject("infoText", &hud).addComponent<Text>();

        GameObject& logObject = scene->createObject("log");
        auto& log = logObject.addComponent<LogControl>();
        Text** lines[] = {&log.heroL01, &log.heroL02, &log.heroL03, &log.heroL04, &log.heroL05, &log.heroL06};
        for (std::size_t i = 0; i < 6; ++i) {
            logLines[i] = &scene->createObject("L" + std::to_string(i + 1), &logObject).addComponent<Text>();
            *lines[i] = logLines[i];
        }

        GameObject& effectsObject = scene->createObject("effects");
        effects = &effectsObject.addComponent<ParticleControler>();
        ParticleSystem** systems[] = {&effects->heroAddLife, &effects->heroAddEnergy, &effects->heroEnergyMax,
                                      &effects->heroAttack};
        for (ParticleSystem** system : systems) {
            auto& p = scene->createObject("effect", &effectsObject).addComponent<ParticleSystem>();
            p.playOnAwake = false;
            p.looping = false;
            p.duration = 0.25f;
            p.startLifetime = {0.25f, 0.25f};
            *system = &p;
        }

        GameObject& wordsObject = scene->createObject("words");
        auto& words = wordsObject.addComponent<FightWordController>();
        words.missWord = missWord = &word(wordsObject, "miss");
        words.thumpWord = thumpWord = &word(wordsObject, "thump");

        GameObject& heroObject = scene->createObject("hero");
        for (std::size_t i = 0; i < 3; ++i) figures[i] = &scene->createObject("figure" + std::to_string(i), &heroObject);
        hero = &heroObject.addComponent<Hero>();
        hero->uiController = ui;
        hero->particleController = effects;
        setFigures(*hero);
        hero->setEnemy(&dummy);
        scene->finishBuilding();
        if (firstFrame) frame();
        return *hero;
    }

    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Time::beginFrame(kDelta);
            scene->tick();
        }
    }

    // The hero column, newest first, without arrows and colour tags; and one line's colour tag.
    std::vector<std::string> heroLog() const {
        std::vector<std::string> out;
        for (Text* line : logLines) {
            const std::string& t = line->text;
            const auto open = t.find('>', t.find("<color="));
            const auto close = t.rfind("</color>");
            if (open != std::string::npos && close != std::string::npos && close > open)
                out.push_back(t.substr(open + 1, close - open - 1));
            else
                out.push_back(t);
        }
        return out;
    }
    bool lineHasPurpose(std::size_t newest, PURPOSE purpose) const {
        return logLines[newest]->text.find(LogControl::openingTag(purpose)) != std::string::npos;
    }
    void clearLog() {
        for (Text* line : logLines) line->text.clear();
    }

    // Scripts the draws of one action and checks that it rolled exactly that many times: spare
    // draws follow the script, and exactly the spares must be left.
    template <class Action> void withDraws(std::vector<int> draws, Action action) {
        constexpr std::size_t kSpare = 4;
        const std::size_t count = draws.size();
        draws.insert(draws.end(), kSpare, kFails);
        Calculator::scriptDraws(std::move(draws));
        action();
        EXPECT_EQ(Calculator::scriptedDrawsLeft(), kSpare) << "the action did not roll exactly " << count << " times";
        Calculator::resetStatics();
    }

    bool restartShown() const { return ui->showMainInfo->activeSelf() && ui->mainInfoReStartBtn->activeSelf(); }
    std::array<bool, 3> figuresShown() const {
        return {figures[0]->activeSelf(), figures[1]->activeSelf(), figures[2]->activeSelf()};
    }

    Hero* hero = nullptr;
    TargetDummy dummy;
    UIController* ui = nullptr;
    Image* lifeBar = nullptr;
    Image* energyBar = nullptr;
    ParticleControler* effects = nullptr;
    std::array<Text*, 6> logLines{};
    std::array<GameObject*, 3> figures{};
    Animator* missWord = nullptr;
    Animator* thumpWord = nullptr;

protected:
    // A word animator that rests in "hidden" until it plays "action".
    Animator& word(GameObject& parent, const char* name) {
        GameObject& o = scene->createObject(name, &parent);
        o.addComponent<AnimatorState>().name = "hidden";
        o.addComponent<AnimatorState>().name = "action";
        return o.addComponent<Animator>();
    }

    void setFigures(HeroKnight& k) {
        k.knightHeroLv1 = figures[0];
        k.knightHeroLv10 = figures[1];
        k.knightHeroLv20 = figures[2];
    }
    void setFigures(HeroFighter& f) {
        f.fighterHeroLv1 = figures[0];
        f.fighterHeroLv10 = figures[1];
        f.fighterHeroLv20 = figures[2];
    }
};

// One row of a skill-chance table: the skill points, the chance, the action run with a given
// draw, and whether the skill fired.
template <class Hero> struct ChanceCase {
    const char* name;
    std::array<int, 6> points;
    float chance;
    std::function<void(HeroSkillFixture<Hero>&, int draw)> run;
    std::function<bool(HeroSkillFixture<Hero>&)> fired;
};

template <class Hero> void PrintTo(const ChanceCase<Hero>& c, std::ostream* os) { *os << c.name; }

// The skill fires on a draw of ⌊chance⌋ and not on the draw above it.
template <class Hero> void expectFiresExactlyAtItsChance(HeroSkillFixture<Hero>& stage, const ChanceCase<Hero>& c) {
    for (const bool fires : {true, false}) {
        SCOPED_TRACE(fires ? "draw at the chance" : "draw above the chance");
        stage.points(c.points);
        stage.build();
        c.run(stage, static_cast<int>(c.chance) + (fires ? 0 : 1));
        EXPECT_EQ(c.fired(stage), fires);
    }
}

} // namespace orvo::test
