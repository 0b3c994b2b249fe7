#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace orvo {

class AudioSource;

// The helper monsters' punches and spells. Clip lists hold sound resource names.
class HelperSoundController : public Component {
public:
    std::vector<std::string> clips;
    std::vector<std::string> magicClips;
    AudioSource* audioPlayer = nullptr;
    AudioSource* magicAudioPlayer = nullptr;
    // Set on creation.
    static inline HelperSoundController* me = nullptr;

    void describe(Fields& f) override;

    // One uniformly chosen clip, once; nothing without a player or clips.
    static void playPunchSound();
    static void playRandomMagicSound();

    static void resetStatics() { me = nullptr; }

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace orvo
