// A small headless battlefield for the dragon, the weather and the helper monsters: each with the
// objects, effects and sound sources it drives, stepped with a fixed delta.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/battle/UIController.h"
#include "game/bosses/BattlefieldDraws.h"
#include "game/bosses/DragonAnimControler.h"
#include "game/bosses/HelperSoundController.h"
#include "game/bosses/TouchObj.h"
#include "game/bosses/WeatherController.h"
#include "game/presentation/FightSoundController.h"

namespace orvo::testing {

// Each add function builds one ally with its own objects and sets its pointers before returning,
// so the parts are in place before the next step runs. They need the scene and the clips from
// SetUp, and a test can add just the allies it uses.
class AllyBench : public ::testing::Test {
protected:
    static constexpr float kDelta = 1.f / 32.f;  // a power of two: 32 frames are exactly one second
    // Must stay the inverse of kDelta: seconds() counts frames with this value while step()
    // advances time by the other, so change both together.
    static constexpr int kFramesPerSecond = 32;

    void SetUp() override {
        Time::reset();
        Random::seedRun(20261224);
        // Static state outlives a scene, so it is reset before the new one is built as well as in
        // TearDown.
        resetStatics();
        scene_ = &SceneManager::setActiveScene(std::make_unique<Scene>("allies"));
        // Both clips are silent. The looping one has 4000 samples against 200 for the shot, so it
        // is twenty times as long.
        loop_ = std::make_unique<AudioClip>("loop", std::vector<std::int16_t>(4000, 0), 1, 1000);
        shot_ = std::make_unique<AudioClip>("shot", std::vector<std::int16_t>(200, 0), 1, 1000);
    }
    void TearDown() override {
        // The scene goes first, while the clips its sources point to still exist. The statics are
        // reset after it, so nothing set during unloading reaches the next test.
        SceneManager::unloadAll();
        resetStatics();
    }
    static void resetStatics() {
        BattlefieldDraws::resetStatics();
        UIController::isShowNextRankInfo = false;
        DragonAnimControler::resetStatics();
        WeatherController::resetStatics();
        TouchObj::resetStatics();
        HelperSoundController::resetStatics();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop::step(kDelta);
    }
    // Rounds to the nearest frame: 0.6 s is 19.2 frames and runs 19.
    void seconds(float s) { step(static_cast<int>(s * kFramesPerSecond + 0.5f)); }

    // An effect that puts out one long-lived particle each time it is played, so its particle
    // count is the number of plays.
    ParticleSystem& counterEffect(GameObject& parent, const std::string& name) {
        ParticleSystem& p = parent.addChild(name).addComponent<ParticleSystem>();
        // Stopping and clearing first removes anything put out before the settings below apply.
        // With no steady emission and no looping, the single burst at time 0 is the one source of
        // particles, and a lifetime of 1000 s keeps them countable for the length of a test.
        p.stop();
        p.clear();
        p.emissionRate = 0.f;
        p.looping = false;
        p.duration = 0.05f;
        p.burstTimes = {0.f};
        p.burstCounts = {1};
        p.startLifetime = {1000.f, 1000.f};
        p.startSpeed = {0.f, 0.f};
        return p;
    }
    AudioSource& source(GameObject& parent, const std::string& name, bool looping = false) {
        AudioSource& s = parent.addChild(name).addComponent<AudioSource>();
        // The source gets a bare pointer; the fixture keeps ownership of the clip. The looping
        // flag picks the clip as well as the loop setting.
        s.setClip(looping ? loop_.get() : shot_.get());
        s.setLoop(looping);
        return s;
    }

    // ---- the dragon, with the sound controller that voices its lightning ----
    DragonAnimControler& addDragon() {
        GameObject& sounds = scene_->createObject("fightSounds");
        fightSounds_ = &sounds.addComponent<FightSoundController>();
        fightSounds_->dragonLightingSound = &source(sounds, "lightning");

        GameObject& dragon = scene_->createObject("dragon");
        dragonAnim_ = &dragon.addComponent<Animator>();
        dragon.addComponent<AnimatorState>().name = "idle";
        DragonAnimControler& d = dragon.addComponent<DragonAnimControler>();
        d.dragonAnim = dragonAnim_;
        d.lightAtk = &counterEffect(dragon, "lightAtk");
        d.lightInDragon = &counterEffect(dragon, "lightInDragon");
        d.dragonStartParticle = &counterEffect(dragon, "start");
        return d;
    }

    // ---- the weather ----
    WeatherController& addWeather() {
        GameObject& sky = scene_->createObject("weather");
        WeatherController& w = sky.addComponent<WeatherController>();
        w.lightRain = &counterEffect(sky, "lightRain");
        w.heavyRain = &counterEffect(sky, "heavyRain");
        w.darkSky = &sky.addChild("darkSky");
        w.fireObjs = {&sky.addChild("fire1"), &sky.addChild("fire2")};
        w.lightRainSound = &source(sky, "lightRainSound", true);
        w.heavyRainSound = &source(sky, "heavyRainSound", true);
        w.fireSound = &source(sky, "fireSound", true);
        return w;
    }

    // ---- the helper monsters: `count` monsters with "start", "GetHit" and "Die" states ----
    TouchObj& addMonsters(int count = 6) {
        GameObject& field = scene_->createObject("monsters");
        TouchObj& t = field.addComponent<TouchObj>();
        for (int i = 0; i < count; ++i) {
            GameObject& m = field.addChild("monster" + std::to_string(i));
            m.addComponent<Animator>();
            for (const char* state : {"start", "GetHit", "Die"}) m.addComponent<AnimatorState>().name = state;
            // The four lists run in parallel: entry i of each belongs to monster i, so every pass
            // must add one to all of them. The smoke and hit effects are children of the field,
            // not of the monster, and so do not share its active flag.
            t.helpBoss.push_back(&m);
            t.smokes.push_back(&counterEffect(field, "smoke" + std::to_string(i)));
            t.hitMonsterPs.push_back(&counterEffect(field, "hit" + std::to_string(i)));
            t.hitMonsterClips.push_back("shot");
        }
        t.hitSoundPlayer = &source(field, "hitSound");
        t.hpObj = &field.addChild("hp");
        // The bar image sits on the hp object itself, not on a child.
        t.hpVolume = &t.hpObj->addComponent<Image>();
        t.dieP = &counterEffect(field, "die");
        t.infoObj = &field.addChild("hint");
        return t;
    }

    // Reads the settings store, where the mark is "y" once a monster has been tapped to death.
    static std::string killedMark() { return SettingsStore::current().getString(TouchObj::kKilledMarkKey); }

    // SceneManager owns the scene and everything in it, so these pointers must not be used after
    // TearDown. The dragon's two stay null until addDragon runs.
    Scene* scene_ = nullptr;
    Animator* dragonAnim_ = nullptr;
    FightSoundController* fightSounds_ = nullptr;
    // Held by the fixture, which is destroyed after TearDown, so the clips outlive the sources
    // that use them.
    std::unique_ptr<AudioClip> loop_, shot_;
};

} // namespace orvo::testing
