/*
 * Lets one process play many battles in a row without one leaving traces in the next. The engine's
 * statics are put back first, with the scenes unloaded and the generator seeded, and then those of
 * the game's classes. Both lists are kept by hand, one call or assignment for each piece of state.
 */
#include "app/orvo-sim/RunStatics.h"

#include <memory>

#include "engine/ads/AdService.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Notice.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/PackageDownloader.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/ADSManager.h"
#include "game/battle/BattleFieldController.h"
#include "game/battle/FullEnergy.h"
#include "game/battle/GamePause.h"
#include "game/battle/TreasureBox.h"
#include "game/battle/UIController.h"
#include "game/bosses/BattlefieldDraws.h"
#include "game/bosses/DragonAnimControler.h"
#include "game/bosses/HelperSoundController.h"
#include "game/bosses/TouchObj.h"
#include "game/bosses/WeatherController.h"
#include "game/combat/Calculator.h"
#include "game/equipment/EquipmentControler.h"
#include "game/equipment/EquipmentManager.h"
#include "game/flow/AttrSMusicController.h"
#include "game/flow/CustomVideo.h"
#include "game/flow/KingdomController.h"
#include "game/flow/LandingPageController.h"
#include "game/flow/LearningScene.h"
#include "game/flow/LoadingCircle.h"
#include "game/flow/MainSceneController.h"
#include "game/flow/MusicsController.h"
#include "game/flow/SceneController.h"
#include "game/flow/SoundSettings.h"
#include "game/heroes/HeroAttr.h"
#include "game/heroes/HeroFighter.h"
#include "game/heroes/HeroKnight.h"
#include "game/persistence/DataController.h"
#include "game/presentation/LogControl.h"
#include "game/presentation/SkillParticleController.h"

namespace orvo::sim {
namespace {

// The scenes are unloaded first, so whatever their teardown still writes into statics is wiped by
// the resets that follow, here and in resetGame.
void resetEngine(std::uint32_t seed, bool keepStore) {
    SceneManager::unloadAll();
    Time::reset();
    Input::reset();
    Application::reset();
    Notice::reset();
    AudioListener::reset();
    PackageDownloader::install(nullptr);
    // Seeded after the unloading, so that a random number drawn during it cannot shift the new
    // run's sequence.
    Random::seedRun(seed);
    // The one step keepStore leaves out; all the other resets run in a campaign too.
    if (!keepStore) SettingsStore::install(std::make_unique<MemorySettingsStore>());
    AdService::install(nullptr);
}

// A class that gains a changing static needs its reset in this list. Without it a battle could
// depend on those played before it in the same worker, and the records would change with the
// number of workers.
void resetGame() {
    Calculator::resetStatics();
    DataController::forgetRun();
    DataController::addSkillAudioHook = nullptr;
    EquipmentManager::forgetRun();
    HeroAttr::instance.reset();
    // Start values repeated by hand: both log switches on, the two flags below off. They have to
    // follow when the classes' own initial values change.
    LogControl::logNumBOSS = true;
    LogControl::logNumHero = true;
    SkillParticleController::isSkullParticleStarted = false;
    UIController::isShowNextRankInfo = false;
    HeroKnight::resetStatics();
    HeroFighter::resetStatics();
    BattleFieldController::resetStatics();
    FullEnergy::resetStatics();
    GamePause::resetStatics();
    TreasureBox::resetStatics();
    ADSManager::resetStatics();
    BattlefieldDraws::resetStatics();
    DragonAnimControler::resetStatics();
    WeatherController::resetStatics();
    TouchObj::resetStatics();
    HelperSoundController::resetStatics();
    LandingPageController::resetStatics();
    LoadingCircle::resetStatics();
    SceneController::resetStatics();
    MainSceneController::resetStatics();
    CustomVideo::resetStatics();
    AttrSMusicController::resetStatics();
    MusicsController::resetStatics();
    SoundSettings::resetStatics();
    LearningScene::resetStatics();
    EquipmentControler::resetStatics();
    KingdomController::resetStatics();
}

} // namespace

// Engine before game, so the game's resets run with the scenes gone and the store of the coming
// run already in place. Call it between battles, not during one.
void resetRunStatics(std::uint32_t seed, bool keepStore) {
    resetEngine(seed, keepStore);
    resetGame();
}

} // namespace orvo::sim
