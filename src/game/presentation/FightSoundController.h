#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/presentation/FullEnergyReleaseEffective.h"

namespace orvo {

class AudioSource;

// Every fight sound: swings and their impacts, criticals, heals, energy, the finisher layers,
// a boss's death, the treasure box, the dragon's lightning and the looping boss music.
// Clip lists hold sound resource names.
class FightSoundController : public Component {
public:
    std::vector<std::string> attackSounds;
    std::vector<std::string> atkKnuckSounds;
    std::vector<std::string> criSounds;
    AudioSource* atkSwingSound = nullptr;
    AudioSource* atkKnuckSound = nullptr;
    AudioSource* criSound = nullptr;
    AudioSource* addLifeSoundPlayer = nullptr;
    std::vector<std::string> addLifeSounds;
    AudioSource* addEnergySoundPlayer = nullptr;
    std::vector<std::string> addEnergySounds;
    std::string addEnergyFinalSound;
    AudioSource* deadSoundPlayer = nullptr;
    AudioSource* bossMusicPlayer = nullptr;
    std::vector<std::string> bossMusics;
    AudioSource* fullEnergy = nullptr;
    AudioSource* energyAtk1 = nullptr;
    AudioSource* energyAtk2 = nullptr;
    AudioSource* energyAtk3 = nullptr;
    AudioSource* energyHpUp1 = nullptr;
    AudioSource* energyHpUp2 = nullptr;
    AudioSource* energyHpUp3 = nullptr;
    AudioSource* showBoxSound = nullptr;
    AudioSource* dragonLightingSound = nullptr;
    // Set on creation.
    static inline FightSoundController* me = nullptr;
    // A swing was heard; its impact follows on the next frame step.
    bool isNeedToPlayAtkKnuckSound = false;

    void describe(Fields& f) override;

    static void playAtkSound();
    void playAtkKnuckSound();
    static void playCriSound();
    static void playAddLifeSound();
    static void playAddEnergySound();
    static void playAddEnergyFinalSound();
    // One uniformly chosen clip of the list, once, on the player; an empty list plays nothing.
    void randomPlaySound(AudioSource* player, const std::vector<std::string>& sounds);
    static void playDeadSound();
    // The boss track of that index, looping, in place of the one playing.
    static void playBossMusic(int musicIndex);
    static void playFullEnergy();
    static void playEnergyATkSound(FullEnergyReleaseEffective sound);
    static void playShowBoxSound();
    static void playDragonLightingSound();

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    // The frame of the swing whose impact is due. Button handlers run before the frame's updates,
    // so without it a swing from a button would be followed by its impact in the same frame.
    std::int64_t swingFrame_ = 0;
};

} // namespace orvo
