/*
 * Plays battle sounds through the static functions of FightSoundController and reads back what the
 * sources under "audio/" are doing. Those functions act on the controller of the loaded scene, so
 * each test calls load() first. One-shots, counted by oneShotsPlaying(), are told apart from a
 * source's own clip, reported by isPlayingClip(). A swing sounds at once, while its impact is only
 * marked as due and starts in a later frame update, so the tests call step() between the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTestScene.h"
#include "game/battle/BattleStageFixture.h"
#include "game/presentation/FightSoundController.h"

namespace orvo::testing {
namespace {

class FightSounds : public BattleStage {
protected:
    // The name is resolved on each call, so after another load() the lookup has to be repeated
    // instead of keeping the old reference.
    AudioSource& source(const std::string& name) const { return at<AudioSource>("audio/" + name); }
};

TEST_F(FightSounds, TwoSwingsInOneFrameGiveTwoSwingSoundsAndOneImpactNextFrame) {
    load();
    FightSoundController::playAtkSound();
    FightSoundController::playAtkSound();
    // One-shots overlap on a single source, so two swings count as 2. The impact is requested
    // through a bool, so two requests in one frame collapse into one sound.
    EXPECT_EQ(source("atkSwing").oneShotsPlaying(), 2);
    EXPECT_FALSE(source("atkKnuck").isPlaying());

    step();
    EXPECT_EQ(source("atkKnuck").oneShotsPlaying(), 1);
}

// Button handlers run before the frame's updates, so the impact must wait for the next frame.
TEST_F(FightSounds, ASwingFromAButtonIsHeardAloneAndItsImpactStartsOnTheNextFrame) {
    load();
    // The box has the size of the whole screen, so a pointer at its centre, (960, 540), lands on
    // it.
    GameObject& pad = orvo::test::UiScene::box(object("hud"), "swingPad", 0.f, 0.f, 1920.f, 1080.f);
    pad.addComponent<Image>();
    pad.addComponent<Button>().onClick.addListener([] { FightSoundController::playAtkSound(); });
    Input::setScreenSize({1920.f, 1080.f});
    // Press and release are queued at the same point before a single step(), so the click
    // completes within that frame.
    Input::queuePointer({PointerEvent::Kind::Down, {960.f, 540.f}, 0});
    Input::queuePointer({PointerEvent::Kind::Up, {960.f, 540.f}, 0});
    step();
    ASSERT_EQ(source("atkSwing").oneShotsPlaying(), 1) << "the press reached the button";
    EXPECT_FALSE(source("atkKnuck").isPlaying());
    // The request is still pending after the frame that handled the click. The next step() plays
    // the impact and clears it.
    EXPECT_TRUE(FightSoundController::me->isNeedToPlayAtkKnuckSound);

    step();
    EXPECT_EQ(source("atkKnuck").oneShotsPlaying(), 1);
    EXPECT_FALSE(FightSoundController::me->isNeedToPlayAtkKnuckSound);
}

TEST_F(FightSounds, AnImpactDueWhileTheLastStillSoundsIsDroppedNotQueued) {
    load();
    FightSoundController::playAtkSound();
    step();
    AudioSource& impact = source("atkKnuck");
    ASSERT_EQ(impact.oneShotsPlaying(), 1);

    FightSoundController::playAtkSound();
    step();
    // The second impact falls due while the first still sounds, so the count stays at 1 instead of
    // rising to 2.
    EXPECT_EQ(impact.oneShotsPlaying(), 1);

    // Bounded to ten seconds' worth of frames, so a clip that never ends fails the assertion below
    // instead of hanging the run.
    int frames = 0;
    while (impact.isPlaying() && frames < 10 * kFramesPerSecond) step(), ++frames;
    ASSERT_FALSE(impact.isPlaying()) << "the impact clip never ended";
    // An impact that had been queued would start within these extra frames. The cleared flag shows
    // that dropping an impact uses up its request as well.
    step(3);
    EXPECT_FALSE(impact.isPlaying());
    EXPECT_FALSE(FightSoundController::me->isNeedToPlayAtkKnuckSound);
}

TEST_F(FightSounds, FinisherOutcomesStartTheirLayersTogether) {
    const struct {
        FullEnergyReleaseEffective outcome;
        std::vector<std::string> playing;
    } cases[] = {
        {FullEnergyReleaseEffective::minUpHp, {"energyHpUp1"}},
        {FullEnergyReleaseEffective::MidUpHp, {"energyHpUp1", "energyHpUp2"}},
        {FullEnergyReleaseEffective::MaxUpHp, {"energyHpUp1", "energyHpUp2", "energyHpUp3"}},
        {FullEnergyReleaseEffective::minAtk, {"energyAtk1"}},
        {FullEnergyReleaseEffective::MidAtk, {"energyAtk1", "energyAtk2"}},
        {FullEnergyReleaseEffective::MaxAtk, {"energyAtk1", "energyAtk2", "energyAtk3"}},
        {static_cast<FullEnergyReleaseEffective>(6), {}},
        {static_cast<FullEnergyReleaseEffective>(-1), {}},
    };
    // Listed in the same order as the names in each case, because the vectors are compared element
    // by element. The values 6 and -1 match no outcome above and must start no layer.
    const std::vector<std::string> layers = {"energyHpUp1", "energyHpUp2", "energyHpUp3",
                                             "energyAtk1",  "energyAtk2",  "energyAtk3"};
    for (const auto& c : cases) {
        // A newly loaded scene for each case keeps the layers started by the previous one out of
        // the result.
        load();
        FightSoundController::playEnergyATkSound(c.outcome);
        std::vector<std::string> playing;
        for (const auto& l : layers)
            if (source(l).isPlayingClip()) playing.push_back(l);
        EXPECT_EQ(playing, c.playing) << static_cast<int>(c.outcome);
    }
}

TEST_F(FightSounds, BossMusicReplacesTheTrackAndLoops) {
    load();
    FightSoundController::playBossMusic(0);
    seconds(0.5f);
    FightSoundController::playBossMusic(3);

    AudioSource& music = source("bossMusic");
    // The index counts from zero, so 3 selects boss04.
    EXPECT_EQ(music.clipName(), "music/boss04");
    EXPECT_TRUE(music.loop());
    EXPECT_TRUE(music.isPlayingClip());
    // The first track had run for half a second, so a time below 0.1 shows that the new one starts
    // from its beginning.
    EXPECT_LT(music.time(), 0.1f);

    // Index 11 has no track, and the request leaves the current music in place.
    FightSoundController::playBossMusic(11);
    EXPECT_EQ(music.clipName(), "music/boss04");
    ASSERT_NE(music.clip(), nullptr);
    // Runs one second past the clip's length, where music that didn't loop would have stopped.
    seconds(music.clip()->length() + 1.f);
    EXPECT_TRUE(music.isPlayingClip());
}

TEST_F(FightSounds, EachEventSoundPlaysOnItsOwnSource) {
    const struct {
        void (*play)();
        const char* source;
        // Chooses which way of playing is expected: either one one-shot and no clip, or the clip
        // and no one-shot.
        bool oneShot;
    } cases[] = {
        {&FightSoundController::playCriSound, "cri", true},
        {&FightSoundController::playAddLifeSound, "addLife", true},
        {&FightSoundController::playAddEnergySound, "addEnergy", true},
        {&FightSoundController::playAddEnergyFinalSound, "addEnergy", true},
        {&FightSoundController::playDeadSound, "dead", false},
        {&FightSoundController::playFullEnergy, "fullEnergy", false},
        {&FightSoundController::playShowBoxSound, "showBox", false},
        {&FightSoundController::playDragonLightingSound, "dragonLighting", false},
    };
    for (const auto& c : cases) {
        load();
        // The boss music already plays; only the source of the sound asked for may join it.
        std::vector<const AudioSource*> before;
        for (auto& child : object("audio").children())
            if (child->getComponent<AudioSource>()->isPlaying()) before.push_back(child->getComponent<AudioSource>());
        c.play();
        AudioSource& s = source(c.source);
        EXPECT_EQ(s.oneShotsPlaying(), c.oneShot ? 1 : 0) << c.source;
        EXPECT_EQ(s.isPlayingClip(), !c.oneShot) << c.source;
        // Counts sources that play now but didn't before the call. Exactly one may join, so a
        // sound that also started a second source would give 2.
        int joined = 0;
        for (auto& child : object("audio").children()) {
            const AudioSource* a = child->getComponent<AudioSource>();
            joined += a->isPlaying() && std::find(before.begin(), before.end(), a) == before.end();
        }
        EXPECT_EQ(joined, 1) << c.source;
    }
}

TEST_F(FightSounds, AnEmptyClipListOrAMissingPlayerPlaysNothing) {
    load();
    FightSoundController& sounds = *FightSoundController::me;
    // The three calls cover an empty list, a null source, and the public function after its own
    // list has been emptied. The null call has no source to inspect, so it passes by returning
    // normally.
    sounds.randomPlaySound(&source("cri"), {});
    sounds.randomPlaySound(nullptr, sounds.attackSounds);
    sounds.criSounds.clear();
    FightSoundController::playCriSound();
    EXPECT_EQ(source("cri").oneShotsPlaying(), 0);
}

} // namespace
} // namespace orvo::testing
