// The battle headless with everything around the fighters busy: heavy rain (and the fire of the
// later ranks), the dragon flying its call over and over, and a helper monster on the field taking
// taps. One frame of the update alone, and of the update with software drawing at 1920x1080.
// Per-frame figures are the median and the 99th percentile, in microseconds.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleFieldController.h"
#include "game/bosses/BattlefieldDraws.h"
#include "game/bosses/DragonAnimControler.h"
#include "game/bosses/TouchObj.h"
#include "game/bosses/WeatherController.h"
#include "game/combat/RoleAttribute.h"
#include "game/combat/RoleTemplate.h"
#include "game/persistence/DataController.h"
#include "support/FrameTiming.h"

using namespace orvo;

namespace {

constexpr float kDelta = 1.f / 60.f;

Scene& loadBattle() {
    Debug::setSink([](LogLevel, std::string_view) {});
    SettingsStore::install(std::make_unique<MemorySettingsStore>());
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    DataController::setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, 60);
    SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
    Random::seedRun(7);
    return SceneManager::loadScene("battle");
}

// The player presses attack, energy and life in turn while rain falls, the dragon answers and a
// monster stands on the field; nobody falls, so every frame is one of a busy fight.
class BusyField {
public:
    void frame() {
        BattleFieldController* battle = BattleFieldController::me;
        if (battle && battle->nowEnemy) {
            if (frame_ % 8 == 0) battle->atkBtn();
            if (frame_ % 24 == 4) battle->energyBtn();
            if (frame_ % 40 == 2) battle->lifeBtn();
            if (frame_ % 30 == 6 && TouchObj::me) TouchObj::me->touchThis();
            keepStanding(battle->nowEnemy->getThisRoleAttr());
            if (RoleTemplate* hero = BattleFieldController::getNowHero()) keepStanding(hero->getThisRoleAttr());
            keepBusy(*battle);
        }
        ++frame_;
        FrameLoop::step(kDelta);
    }

private:
    static void keepStanding(RoleAttribute& a) {
        if (a.lifeValue < 0.5f * a.maxLifeValue) a.lifeValue = a.maxLifeValue;
    }
    static void keepBusy(BattleFieldController& battle) {
        WeatherController::setPlayAtRank3();
        if (WeatherController* w = WeatherController::me; w && !w->isInCD) {
            BattlefieldDraws::scriptDraws({WeatherController::kHeavyRainRoll});
            w->startTimerAction();
        }
        if (!DragonAnimControler::isInCD() && !battle.isDragonNeedMakeDamage) {
            BattlefieldDraws::scriptDraws({1});
            battle.dragonHelpAtk(RandomRangeDragon::atkMax, HeroJob::Knight);
        }
        TouchObj* field = TouchObj::me;
        if (field && !field->helpBoss.empty() && (!field->isStarted || field->isAlreadyDie)) {
            if (field->isStarted) field->closeThis();
            GameObject* monster = field->helpBoss.front();
            TouchObj::resetAndStartThis(monster, monster->getComponent<Animator>(), 1000000,
                                        field->smokes.empty() ? nullptr : field->smokes.front());
        }
    }
    long frame_ = 0;
};

using bench::measureFrames;

// Whether the field is as busy as it should be once the first frames are past.
bool busy() {
    return WeatherController::me && WeatherController::me->heavyRain && WeatherController::me->heavyRain->isEmitting() &&
           TouchObj::me && TouchObj::me->isStarted && DragonAnimControler::isInCD();
}

void AlliesFrameUpdate(benchmark::State& state) {
    loadBattle();
    BusyField field;
    for (int i = 0; i < 120; ++i) field.frame();
    if (!busy()) {
        state.SkipWithError("the rain, the dragon or the monster is missing from the battle");
        return;
    }
    measureFrames(state, [&] { field.frame(); });
    SceneManager::unloadAll();
}

void AlliesFrameUpdateAndDraw(benchmark::State& state) {
    Scene& scene = loadBattle();
    BusyField field;
    for (int i = 0; i < 120; ++i) field.frame();
    if (!busy()) {
        state.SkipWithError("the rain, the dragon or the monster is missing from the battle");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!software) {
        state.SkipWithError("no software renderer");
        return;
    }
    {
        SdlRenderer renderer(software);
        renderer.render(scene);  // pictures and glyphs are cached after the first frame
        measureFrames(state, [&] {
            field.frame();
            renderer.render(*SceneManager::activeScene());
            SDL_RenderPresent(software);
        });
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    SceneManager::unloadAll();
}

} // namespace

BENCHMARK(AlliesFrameUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(AlliesFrameUpdateAndDraw)->Unit(benchmark::kMillisecond)->MinTime(3.0);
