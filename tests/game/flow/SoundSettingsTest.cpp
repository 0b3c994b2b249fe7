// The player's sound settings: kept in the store under the game's own keys, applied to the
// listener in every scene, changed from the panel or with the M key.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Toggle.h"
#include "game/flow/SoundSettings.h"
#include "support/TestSupport.h"

namespace orvo {
namespace {

// The component finds the panel and its widgets by path, and each widget calls back into it
// through onValueChanged. A value set on a widget by a test therefore takes the same way to the
// store and the listener as one set by the player.
const char* kScene = R"({"objects": [
  {"name": "sound", "components": {"SoundSettings": {"panel": "panel", "musicBar": "panel/music", "effectsBar": "panel/effects",
                                                     "muteToggle": "panel/mute"}}},
  {"name": "panel", "children": [
    {"name": "music", "components": {"RectTransform": {}, "Scrollbar": {"onValueChanged": [{"target": "sound", "method": "setMusicVolume"}]}}},
    {"name": "effects", "components": {"RectTransform": {}, "Scrollbar": {"onValueChanged": [{"target": "sound", "method": "setEffectsVolume"}]}}},
    {"name": "mute", "components": {"RectTransform": {}, "Toggle": {"onValueChanged": [{"target": "sound", "method": "setMute"}]}}}
  ]}
]})";

// Runs one frame after loading so that the component has started before a test looks at the
// listener. The reference belongs to the scene just loaded, so take a new one after each load.
SoundSettings& load(HeadlessRunner& runner) {
    Scene& scene = SceneManager::loadSceneFromText("sound", kScene);
    runner.step();
    return *scene.find("sound")->getComponent<SoundSettings>();
}

TEST(SoundSettings, StoredSettingsReachTheListenerAndAFreshSaveIsFullVolume) {
    HeadlessRunner runner(1.f / 60.f);
    load(runner);
    EXPECT_FLOAT_EQ(AudioListener::volume(AudioListener::Kind::Music), 1.f);
    EXPECT_FALSE(AudioListener::mute());

    // Volumes are stored as whole percentages in text: "40" must reach the listener as 0.4 and
    // "75" as 0.75. They are written straight to the store, so the scene is loaded again to pick
    // them up.
    SettingsStore::current().setString(SoundSettings::kMusicKey, "40");
    SettingsStore::current().setString(SoundSettings::kEffectsKey, "75");
    SettingsStore::current().setString(SoundSettings::kMuteKey, "1");
    load(runner);
    EXPECT_FLOAT_EQ(AudioListener::volume(AudioListener::Kind::Music), 0.4f);
    EXPECT_FLOAT_EQ(AudioListener::volume(AudioListener::Kind::Effects), 0.75f);
    EXPECT_TRUE(AudioListener::mute());
}

TEST(SoundSettings, ThePanelStoresWhatThePlayerSetsAndShowsItWhenOpened) {
    HeadlessRunner runner(1.f / 60.f);
    SoundSettings& sound = load(runner);
    EXPECT_FALSE(sound.panel->activeSelf());
    // The bar runs from 0 to 1 and the store holds percent, so 0.3 is kept as "30" and comes back
    // to the listener as 0.3.
    sound.musicBar->setValue(0.3f);  // as a drag would
    sound.muteToggle->setIsOn(true);
    EXPECT_EQ(SettingsStore::current().getString(SoundSettings::kMusicKey), "30");
    EXPECT_EQ(SettingsStore::current().getString(SoundSettings::kMuteKey), "1");
    EXPECT_FLOAT_EQ(AudioListener::volume(AudioListener::Kind::Music), 0.3f);
    EXPECT_TRUE(AudioListener::mute());
    // The description's music switch is another key and stays as it was.
    EXPECT_EQ(SettingsStore::current().getInt("music"), 0);

    // The widgets in the scene text carry no values, so the 0.3 and the ticked toggle seen after
    // this second load must come from what was kept.
    SoundSettings& again = load(runner);
    again.openPanel();
    EXPECT_TRUE(again.panel->activeSelf());
    EXPECT_FLOAT_EQ(again.musicBar->value(), 0.3f);
    EXPECT_TRUE(again.muteToggle->isOn);
}

TEST(SoundSettings, TheMKeyMutesAndUnmutesButNotWhileTyping) {
    HeadlessRunner runner(1.f / 60.f);
    load(runner);
    Input::queueKey(Key::M, true);
    runner.step();
    EXPECT_TRUE(AudioListener::mute());
    EXPECT_EQ(SettingsStore::current().getString(SoundSettings::kMuteKey), "1");
    // The release gets a frame of its own, so that the next press is a new one and not a key still
    // held.
    Input::queueKey(Key::M, false);
    runner.step();

    // Key and text are queued for the same frame, which is how a typed letter arrives; the mute
    // set by the first press must survive it.
    Input::queueKey(Key::M, true);
    Input::queueText("m");
    runner.step();
    EXPECT_TRUE(AudioListener::mute()) << "a letter typed into a field";
    Input::queueKey(Key::M, false);
    runner.step();

    // The same key without text switches the sound back on, which shows that the typed letter was
    // ignored and did not switch it twice.
    Input::queueKey(Key::M, true);
    runner.step();
    EXPECT_FALSE(AudioListener::mute());
}

TEST(SoundSettings, AStoredValueTheGameCannotReadIsTheDefaultNamedOnce) {
    test::LogCapture log;
    // One value of each unreadable sort: no number, above the range, below it, and a number with
    // something behind it.
    for (const char* bad : {"loud", "250", "-5", "40%"}) {
        SettingsStore::current().setString(SoundSettings::kEffectsKey, bad);
        // Forgets what has already been reported, so that each bad value is named afresh. The
        // second read below must stay silent, which makes four values times one message the 4
        // counted at the end.
        SoundSettings::resetStatics();
        EXPECT_EQ(SoundSettings::storedPercent(SoundSettings::kEffectsKey), SoundSettings::kDefaultPercent) << bad;
        EXPECT_EQ(SoundSettings::storedPercent(SoundSettings::kEffectsKey), SoundSettings::kDefaultPercent) << bad;
    }
    EXPECT_EQ(log.count("orvo.sound.effects"), 4);
}

} // namespace
} // namespace orvo
