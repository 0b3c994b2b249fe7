/*
 * Checks the stored music switch with two sources that both start on awake: one belongs to the
 * controller behind the button, the other to a component that looks at the switch only at the
 * start. `load` builds the scene and runs one frame, in which both components apply the stored
 * value, so the switch must be written before it. A press then runs the button's handlers, which
 * change the sound, the button's image and the store together.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/persistence/DataController.h"

namespace orvo::testing {
namespace {

// Two scene musics that would start on their own: one run by the button's controller, one by the
// plain page component.
const char* const kMusicScene = R"({"format": 1, "scene": "music", "objects": [
  {"name": "audio", "children": [
    {"name": "menu", "components": {"AudioSource": {"clip": "music/menu", "loop": true, "playOnAwake": true}}},
    {"name": "kingdom", "components": {"AudioSource": {"clip": "music/kingdom", "loop": true, "playOnAwake": true}}}
  ]},
  {"name": "hud", "components": {"Canvas": {}}, "children": [
    {"name": "musicBtn", "components": {"RectTransform": {}, "Image": {},
      "Button": {"onClick": [{"target": "music", "method": "controlMusic"}]}}}
  ]},
  {"name": "music", "components": {
    "MusicController": {"obj": "audio/menu", "btn": "hud/musicBtn"},
    "MusicOtherPage": {"obj": "audio/kingdom"}}}
]})";

class MusicSwitch : public ::testing::Test {
protected:
    void load() {
        scene_ = &SceneManager::loadSceneFromText("music", kMusicScene);
        FrameLoop::step(1.f / 32.f);
    }
    bool playing(const char* source) const {
        return scene_->find(std::string("audio/") + source)->getComponent<AudioSource>()->isPlaying();
    }
    const std::string& button() const { return scene_->find("hud/musicBtn")->getComponent<Image>()->sprite; }
    // Invokes the handlers directly, without a pointer event; the scene text connects them to
    // `controlMusic`.
    void press() const { scene_->find("hud/musicBtn")->getComponent<Button>()->onClick.invoke(); }
    static int storedSwitch() { return SettingsStore::current().getInt("music"); }

    Scene* scene_ = nullptr;
};

TEST_F(MusicSwitch, EveryMusicFollowsTheStoredSwitchFromTheFirstFrame) {
    const struct {
        // Empty means that the key is absent. The stored number counts the other way round from
        // what one may expect: 0 or nothing plays, 1 is silent.
        std::optional<int> stored;
        bool playing;
        const char* button;
    } cases[] = {{std::nullopt, true, "mopen"}, {0, true, "mopen"}, {1, false, "mclose"}};
    for (const auto& c : cases) {
        // Removes the value of the previous case, so that the absent key is really absent.
        SettingsStore::current().deleteKey("music");
        if (c.stored) SettingsStore::current().setInt("music", *c.stored);
        load();
        EXPECT_EQ(playing("menu"), c.playing) << c.button;
        EXPECT_EQ(playing("kingdom"), c.playing) << c.button;
        EXPECT_EQ(button(), c.button);
    }
}

TEST_F(MusicSwitch, TheButtonFlipsAndStoresTheSwitchAndTwoPressesComeBack) {
    load();
    ASSERT_TRUE(playing("menu"));

    press();
    EXPECT_FALSE(playing("menu"));
    EXPECT_EQ(button(), "mclose");
    EXPECT_EQ(storedSwitch(), 1);
    EXPECT_FALSE(DataController::isMusicOpen());
    EXPECT_TRUE(playing("kingdom")) << "the plain page music keeps what its first frame chose";

    press();
    EXPECT_TRUE(playing("menu"));
    EXPECT_EQ(button(), "mopen");
    // An absent key also means that the music is on, so the key itself is checked to show that the
    // second press wrote the 0 and did not just delete the entry.
    EXPECT_TRUE(SettingsStore::current().hasKey("music"));
    EXPECT_EQ(storedSwitch(), 0);
}

} // namespace
} // namespace orvo::testing
