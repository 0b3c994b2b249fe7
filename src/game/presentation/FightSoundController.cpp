/*
 * Plays the fight's sounds on the audio sources held in its fields. The static calls reach the
 * live instance through me and do nothing while there is none. A swing takes two steps:
 * playAtkSound sounds it, notes the frame, raises a flag and wakes the component, and update plays
 * the impact in a later frame. With no impact due, update puts the component back to sleep.
 */
#include "game/presentation/FightSoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Fields.h"

namespace orvo {

namespace {
// A source that is not set stays silent, so callers need not test for it.
void play(AudioSource* source) {
    if (source) source->play();
}
} // namespace

void FightSoundController::describe(Fields& f) {
    f.field("attackSounds", attackSounds);
    f.field("atkKnuckSounds", atkKnuckSounds);
    f.field("criSounds", criSounds);
    f.field("atkSwingSound", atkSwingSound);
    f.field("atkKnuckSound", atkKnuckSound);
    f.field("criSound", criSound);
    f.field("addLifeSoundPlayer", addLifeSoundPlayer);
    f.field("addLifeSounds", addLifeSounds);
    f.field("addEnergySoundPlayer", addEnergySoundPlayer);
    f.field("addEnergySounds", addEnergySounds);
    f.field("addEnergyFinalSound", addEnergyFinalSound);
    f.field("deadSoundPlayer", deadSoundPlayer);
    f.field("bossMusicPlayer", bossMusicPlayer);
    f.field("bossMusics", bossMusics);
    f.field("fullEnergy", fullEnergy);
    f.field("energyAtk1", energyAtk1);
    f.field("energyAtk2", energyAtk2);
    f.field("energyAtk3", energyAtk3);
    f.field("energyHpUp1", energyHpUp1);
    f.field("energyHpUp2", energyHpUp2);
    f.field("energyHpUp3", energyHpUp3);
    f.field("showBoxSound", showBoxSound);
    f.field("dragonLightingSound", dragonLightingSound);
}

// The instance that woke last receives the static calls.
void FightSoundController::awake() { me = this; }

void FightSoundController::onDestroy() {
    // Clears the pointer only if it is still this one, so a successor that woke before this one
    // was destroyed stays reachable.
    if (me == this) me = nullptr;
}

void FightSoundController::update() {
    // Nothing to sound until a swing asks for its impact.
    if (!isNeedToPlayAtkKnuckSound) {
        sleep();
        return;
    }
    // Returns with the flag still raised and without sleeping, so the impact is tried again in the
    // next update.
    if (Time::frameCount() == swingFrame_) return;
    isNeedToPlayAtkKnuckSound = false;
    // Dropped, not queued, while the previous impact still sounds.
    if (atkKnuckSound && !atkKnuckSound->isPlaying()) playAtkKnuckSound();
}

void FightSoundController::randomPlaySound(AudioSource* player, const std::vector<std::string>& sounds) {
    // An empty list has no valid index to draw, so this comes before the random pick.
    if (!player || sounds.empty()) return;
    const int index = Random::range(0, static_cast<int>(sounds.size()));
    player->playOneShot(sounds[static_cast<std::size_t>(index)]);
}

void FightSoundController::playAtkSound() {
    if (!me) return;
    me->randomPlaySound(me->atkSwingSound, me->attackSounds);
    // Further swings before the impact sounds share it, due after the first one's frame.
    if (!me->isNeedToPlayAtkKnuckSound) me->swingFrame_ = Time::frameCount();
    me->isNeedToPlayAtkKnuckSound = true;
    // Undoes the sleep in update; without it the flag would be raised with no update to act on it.
    me->wake();
}

void FightSoundController::playAtkKnuckSound() { randomPlaySound(atkKnuckSound, atkKnuckSounds); }

void FightSoundController::playCriSound() {
    if (me) me->randomPlaySound(me->criSound, me->criSounds);
}

void FightSoundController::playAddLifeSound() {
    if (me) me->randomPlaySound(me->addLifeSoundPlayer, me->addLifeSounds);
}

void FightSoundController::playAddEnergySound() {
    if (me) me->randomPlaySound(me->addEnergySoundPlayer, me->addEnergySounds);
}

// Shares its player with playAddEnergySound but plays one fixed clip, not a random one.
void FightSoundController::playAddEnergyFinalSound() {
    if (me && me->addEnergySoundPlayer && !me->addEnergyFinalSound.empty())
        me->addEnergySoundPlayer->playOneShot(me->addEnergyFinalSound);
}

void FightSoundController::playDeadSound() {
    if (me) play(me->deadSoundPlayer);
}

void FightSoundController::playBossMusic(int musicIndex) {
    if (!me || !me->bossMusicPlayer) return;
    // A bad index is logged and leaves the current track playing.
    if (musicIndex < 0 || musicIndex >= static_cast<int>(me->bossMusics.size())) {
        Debug::logError("no boss music number " + std::to_string(musicIndex));
        return;
    }
    AudioSource& player = *me->bossMusicPlayer;
    // Loop and clip are set before play, so the new track starts with both in effect.
    player.setLoop(true);
    player.setClip(me->bossMusics[static_cast<std::size_t>(musicIndex)]);
    player.play();
    // The next boss's track comes during this fight, so it plays the moment that boss comes on.
    if (musicIndex + 1 < static_cast<int>(me->bossMusics.size()))
        Resources::prefetch(me->bossMusics[static_cast<std::size_t>(musicIndex) + 1]);
}

void FightSoundController::playFullEnergy() {
    if (me) play(me->fullEnergy);
}

void FightSoundController::playEnergyATkSound(FullEnergyReleaseEffective sound) {
    if (!me) return;
    const int outcome = static_cast<int>(sound);
    // Keeps the table lookup below in bounds. The table has room for outcomes 0 to 5, so MaxAtk
    // must not go beyond 5.
    if (outcome < 0 || outcome > static_cast<int>(FullEnergyReleaseEffective::MaxAtk)) return;
    // Outcomes run heals then blows, weakest first: a stronger outcome adds one more layer.
    AudioSource* const layers[2][3] = {{me->energyHpUp1, me->energyHpUp2, me->energyHpUp3},
                                       {me->energyAtk1, me->energyAtk2, me->energyAtk3}};
    // Dividing by 3 picks the row and the remainder the last layer. Outcome 4 gives row 1 and
    // remainder 1, so energyAtk1 and energyAtk2 play together; outcome 2 plays all three heal
    // layers.
    for (int i = 0; i <= outcome % 3; ++i) play(layers[outcome / 3][i]);
}

void FightSoundController::playShowBoxSound() {
    if (me) play(me->showBoxSound);
}

void FightSoundController::playDragonLightingSound() {
    if (me) play(me->dragonLightingSound);
}

} // namespace orvo
