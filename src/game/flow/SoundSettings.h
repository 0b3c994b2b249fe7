#pragma once
#include <string>

#include "engine/core/Component.h"

namespace orvo {

class GameObject;
class Scrollbar;
class Text;
class Toggle;

// The player's sound settings: a music volume, an effects volume and mute, kept in the settings
// store under keys of the game's own ("orvo.sound.*", which no progress key can be) and applied
// to the engine's listener. Every scene holds one, so the stored settings and the M key (mute)
// work everywhere; a scene with a settings panel also gives its controls. The stored "music"
// switch stays what it is: whether a scene's music plays at all.
class SoundSettings : public Component {
public:
    static constexpr const char* kMusicKey = "orvo.sound.music";      // "0" … "100"
    static constexpr const char* kEffectsKey = "orvo.sound.effects";  // "0" … "100"
    static constexpr const char* kMuteKey = "orvo.sound.mute";        // "1" muted, else not
    static constexpr int kDefaultPercent = 100;

    GameObject* panel = nullptr;
    Scrollbar* musicBar = nullptr;
    Scrollbar* effectsBar = nullptr;
    Toggle* muteToggle = nullptr;
    Text* musicValue = nullptr;
    Text* effectsValue = nullptr;
    // The panel's words for the two switches, each with its state: the stored music switch (the
    // menu's MUSIC button, whether a scene's music plays at all) and the mute kept here.
    Text* musicSwitchText = nullptr;
    Text* muteText = nullptr;

    static std::string musicSwitchWords(bool musicOn);
    static std::string muteWords(bool muted);

    void describe(Fields& f) override;

    void openPanel();
    void closePanel();
    // Controls: volumes from 0 to 1, mute on or off.
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);
    void setMute(bool mute);
    void toggleMute();

    // The stored settings onto the listener; a stored value the game cannot read counts as the
    // default and is named in the log once.
    static void applyStored();
    static int storedPercent(const char* key);
    static void resetStatics();

protected:
    void awake() override;
    void update() override;

private:
    void showControls();
};

} // namespace orvo
