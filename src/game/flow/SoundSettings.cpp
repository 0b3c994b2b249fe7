/*
 * Keeps two volume percentages and a mute flag as text in the settings store and pushes them onto
 * the audio listener. Each setter writes its own key, then applyStored reads all three back onto
 * the listener and showControls reads them again for the widgets, so the component holds no copy
 * that could drift from the store. The stored values are applied as soon as the component wakes,
 * whether or not the scene has a panel.
 */
#include "game/flow/SoundSettings.h"

#include <charconv>
#include <cmath>
#include <set>

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/scene/Fields.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/persistence/DataController.h"

namespace orvo {
namespace {

// Keys already warned about. The percentages are read at every change and redraw, so without this
// set one bad value would fill the log.
std::set<std::string>& reportedKeys() {
    static std::set<std::string> keys;
    return keys;
}

// The negated test also catches NaN, which would pass a plain "volume < 0" check. Values above 1
// are capped before rounding, so 0.456 gives 46 and 1.7 gives 100.
int toPercent(float volume) {
    if (!(volume >= 0.f)) return 0;
    return static_cast<int>(std::lround(std::fmin(volume, 1.f) * 100.f));
}

void store(const char* key, const std::string& value) { SettingsStore::current().setString(key, value); }

bool storedMute() { return SettingsStore::current().getString(SoundSettings::kMuteKey) == "1"; }

} // namespace

void SoundSettings::describe(Fields& f) {
    f.field("panel", panel);
    f.field("musicBar", musicBar);
    f.field("effectsBar", effectsBar);
    f.field("muteToggle", muteToggle);
    f.field("musicValue", musicValue);
    f.field("effectsValue", effectsValue);
    f.field("musicSwitchText", musicSwitchText);
    f.field("muteText", muteText);
}

std::string SoundSettings::musicSwitchWords(bool musicOn) {
    return musicOn ? "MUSIC button: music ON" : "MUSIC button: music OFF";
}

std::string SoundSettings::muteWords(bool muted) { return muted ? "Mute (M): ON" : "Mute (M): OFF"; }

int SoundSettings::storedPercent(const char* key) {
    const std::string text = SettingsStore::current().getString(key);
    // An empty text gives the default silently; only text that is present but unusable is
    // reported.
    if (text.empty()) return kDefaultPercent;
    int percent = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
    // The whole text must be consumed, so "80%" is refused just like "101" or a number too large
    // for an int.
    if (error == std::errc() && end == text.data() + text.size() && percent >= 0 && percent <= 100) return percent;
    if (reportedKeys().insert(key).second)
        Debug::logWarning(std::string("sound settings: stored '") + key + "' is '" + text + "', not 0 to 100; " +
                          std::to_string(kDefaultPercent) + " is used");
    return kDefaultPercent;
}

void SoundSettings::applyStored() {
    AudioListener::setVolume(AudioListener::Kind::Music, static_cast<float>(storedPercent(kMusicKey)) / 100.f);
    AudioListener::setVolume(AudioListener::Kind::Effects, static_cast<float>(storedPercent(kEffectsKey)) / 100.f);
    AudioListener::setMute(storedMute());
}

void SoundSettings::resetStatics() { reportedKeys().clear(); }

void SoundSettings::awake() {
    applyStored();
    if (panel) panel->setActive(false);
}

void SoundSettings::update() {
    // An M typed into a text field is a letter, not the mute key.
    if (Input::getKeyDown(Key::M) && Input::textInput().empty()) toggleMute();
}

void SoundSettings::openPanel() {
    // Filled before the panel shows, because the music switch is kept outside this component and
    // may have changed since the last redraw.
    showControls();
    if (panel) panel->setActive(true);
}

void SoundSettings::closePanel() {
    if (panel) panel->setActive(false);
}

void SoundSettings::setMusicVolume(float volume) {
    // The listener gets the rounded value back from the store: 0.456 is stored as "46" and applied
    // as 0.46.
    store(kMusicKey, std::to_string(toPercent(volume)));
    applyStored();
    showControls();
}

void SoundSettings::setEffectsVolume(float volume) {
    store(kEffectsKey, std::to_string(toPercent(volume)));
    applyStored();
    showControls();
}

void SoundSettings::setMute(bool mute) {
    store(kMuteKey, mute ? "1" : "0");
    applyStored();
    showControls();
}

void SoundSettings::toggleMute() { setMute(!storedMute()); }

// The controls show what is stored, without calling back into the setters.
void SoundSettings::showControls() {
    const int music = storedPercent(kMusicKey);
    const int effects = storedPercent(kEffectsKey);
    // Each control is checked for null because the M key leads here even in a scene without a
    // settings panel.
    if (musicBar) musicBar->setValueWithoutNotify(static_cast<float>(music) / 100.f);
    if (effectsBar) effectsBar->setValueWithoutNotify(static_cast<float>(effects) / 100.f);
    if (muteToggle) muteToggle->setIsOnWithoutNotify(storedMute());
    if (musicValue) musicValue->text = std::to_string(music) + "%";
    if (effectsValue) effectsValue->text = std::to_string(effects) + "%";
    if (musicSwitchText) musicSwitchText->text = musicSwitchWords(DataController::isMusicOpen());
    if (muteText) muteText->text = muteWords(storedMute());
}

} // namespace orvo
