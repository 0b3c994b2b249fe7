// The main menu's two sound switches, each showing its own state: the speaker is the MUSIC switch
// (whether the scenes' music plays), mute is the SOUND panel's; the panel shows both.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/MenuSceneFixture.h"
#include "game/flow/SoundSettings.h"

using orvo::testing::MenuScenes;

namespace orvo {
namespace {

TEST_F(MenuScenes, TheSpeakerIsTheMusicSwitchAndTheSoundPanelShowsItBesideMute) {
    open(&SceneController::changeToMainScene, "main");
    EXPECT_EQ(text("hud/musicBtn/label"), "MUSIC");
    EXPECT_EQ(at<Image>("hud/musicBtn").sprite, "mopen");

    tap("hud/soundBtn");
    ASSERT_TRUE(shown("hud/soundPanel"));
    EXPECT_EQ(text("hud/soundPanel/plate/musicSwitch"), "MUSIC button: music ON");
    EXPECT_EQ(text("hud/soundPanel/plate/mute/label"), "Mute (M): OFF");

    tap("hud/soundPanel/plate/mute");  // mute on: the music switch stays on
    EXPECT_TRUE(at<Toggle>("hud/soundPanel/plate/mute").isOn);
    EXPECT_EQ(text("hud/soundPanel/plate/mute/label"), "Mute (M): ON");
    EXPECT_EQ(text("hud/soundPanel/plate/musicSwitch"), "MUSIC button: music ON");
    tap("hud/soundPanel/plate/closeBtn");

    tap("hud/musicBtn");  // music off: mute stays on
    EXPECT_EQ(at<Image>("hud/musicBtn").sprite, "mclose");
    tap("hud/soundBtn");
    EXPECT_EQ(text("hud/soundPanel/plate/musicSwitch"), "MUSIC button: music OFF");
    EXPECT_EQ(text("hud/soundPanel/plate/mute/label"), "Mute (M): ON");
}

} // namespace
} // namespace orvo
