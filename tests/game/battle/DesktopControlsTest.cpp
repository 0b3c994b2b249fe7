// Keys and gamepad buttons in the real battle scene: they press the battle's buttons through the
// same events as a tap, hints name them, and the pause stops the fight's time.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/battle/BattleStageFixture.h"
#include "game/battle/GamePause.h"
#include "game/battle/PotionController.h"
#include "game/battle/RankAndTime.h"
#include "game/combat/RoleAttribute.h"

namespace orvo::testing {
namespace {

// Drives the loaded battle stage with taps, keys and pad buttons, then reads the effect back from
// the fighters, the potions and the scene's objects. Input is only queued by a press helper and
// acts when a frame is stepped, so every press is followed by a step before anything is checked.
// Two ways of pressing are compared by replaying the same seeded battle for each and matching
// snapshots of the fight. The pause tests use those snapshots the other way round, to show that
// nothing moved while frames went by.
class DesktopControls : public BattleStage {
protected:
    // What a press can change: the two fighters' life and energy and the potions left.
    struct Outcome {
        float heroLife, heroEnergy, bossLife, bossEnergy;
        std::array<std::int32_t, 4> potions;
        // Floats are compared exactly, which works because the compared runs share the seed, the
        // frame delta and the number of frames.
        bool operator==(const Outcome&) const = default;
    };
    // Needs a loaded stage with a hero and a boss on it. The values are listed in the member order
    // of Outcome, so reordering one means reordering the other.
    Outcome outcome() const {
        const RoleAttribute& h = BattleFieldController::getNowHero()->getThisRoleAttr();
        const RoleAttribute& b = BattleFieldController::getNowBoss()->getThisRoleAttr();
        return {h.lifeValue, h.energyValue, b.lifeValue, b.energyValue,
                {PotionController::getPotion01Num(), PotionController::getPotion02Num(),
                 PotionController::getPotion03Num(), PotionController::getPotion04Num()}};
    }

    // A fresh run from the same seed, a few frames in, with a hero that has room to heal.
    void freshBattle() {
        // The store handed back here is dropped; the one from before the test stays in the fixture
        // and is put back by TearDown.
        SettingsStore::install(std::make_unique<MemorySettingsStore>());
        Random::seedRun(7);
        resetRunStatics();
        savePlayer(HeroJob::Fighter);
        load();
        BattleFieldController::getNowHero()->getThisRoleAttr().lifeValue -= 40.f;
    }
    // Takes two frames, one down and one up, just like tap and pressKey, so the boss has had equal
    // time when outcomes are compared.
    void pressPad(PadButton button) {
        Input::queuePad(button, true);
        step();
        Input::queuePad(button, false);
        step();
    }
    // An object under a hidden parent counts as not shown. A wrong path throws instead of passing
    // for a hidden object.
    bool shown(const std::string& path) const { return object(path).activeInHierarchy(); }
};

TEST_F(DesktopControls, AKeyOrAGamepadButtonDoesWhatATapOnItsButtonDoes) {
    // Button positions are pixels on the 1920x1080 screen and must follow the layout if a button
    // moves.
    struct Case {
        const char* what;
        Vec2 button;
        Key key;
        PadButton pad;
    } const cases[] = {
        {"attack", {1780.f, 920.f}, Key::Space, PadButton::A},
        {"life", {1340.f, 920.f}, Key::K, PadButton::X},
        {"energy", {1560.f, 920.f}, Key::L, PadButton::Y},
        {"heal potion", {110.f, 975.f}, Key::Num1, PadButton::LeftShoulder},
        {"strike potion", {506.f, 975.f}, Key::Num4, PadButton::DpadRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshBattle();
        const Outcome before = outcome();
        tap(c.button);
        const Outcome tapped = outcome();
        // Three presses that all did nothing would match each other too, so the tap must first be
        // seen to change the snapshot.
        EXPECT_NE(tapped, before) << "the tap did something";

        freshBattle();
        pressKey(c.key);
        EXPECT_EQ(outcome(), tapped) << "by key";

        freshBattle();
        pressPad(c.pad);
        EXPECT_EQ(outcome(), tapped) << "by gamepad";
    }

    // What a button refuses, its key is refused too: an empty potion spends nothing.
    freshBattle();
    PotionController::setPotion03(-3);
    pressKey(Key::Num3);
    // The count staying at 0 shows nothing was spent, and the fail sound shows that the press did
    // arrive and was refused.
    EXPECT_EQ(PotionController::getPotion03Num(), 0);
    EXPECT_TRUE(at<AudioSource>("audio/potionFail").isPlaying());
}

TEST_F(DesktopControls, HintsNameTheKeysOfTheDeviceUsedLastAndATouchHidesThem) {
    savePlayer(HeroJob::Knight);
    load();
    const char* attackHint = "hud/battleButtons/attackBtn/hint";
    EXPECT_FALSE(shown(attackHint));
    // K belongs to the life button, yet the attack and potion hints appear as well: one key press
    // turns on the hints across the HUD.
    pressKey(Key::K);
    EXPECT_TRUE(shown(attackHint));
    EXPECT_EQ(at<Text>(std::string(attackHint) + "/label").text, "Space/J");
    EXPECT_EQ(at<Image>(attackHint).sprite, "hint/key");
    EXPECT_EQ(at<Text>("hud/potionBar/potion02/hint/label").text, "2");
    pressPad(PadButton::X);
    EXPECT_EQ(at<Text>(std::string(attackHint) + "/label").text, "A");
    EXPECT_EQ(at<Image>(attackHint).sprite, "hint/pad");
    tap({1340.f, 920.f});
    EXPECT_FALSE(shown(attackHint));
    EXPECT_FALSE(shown("hud/potionBar/potion02/hint"));
}

TEST_F(DesktopControls, PauseStopsGameTimeUntilAnyKeyOrTapAndSwallowsThatPress) {
    savePlayer(HeroJob::Knight);
    load();
    step(kFramesPerSecond);
    int lifeClicks = 0;
    at<Button>("hud/battleButtons/lifeBtn").onClick.addListener([&] { ++lifeClicks; });
    // A reference to the live text, so each case copies it into clockThen before letting frames
    // pass.
    const std::string& clock = at<Text>("hud/rankAndTime/time").text;

    // Each resuming press is one that works the life button in a running fight (K, a tap at its
    // place, pad X), so a press that leaked through would raise lifeClicks.
    struct Case {
        const char* what;
        std::function<void()> pause, resume;
    } const cases[] = {
        {"P, then a key", [] { Input::queueKey(Key::P, true); }, [] { Input::queueKey(Key::K, true); }},
        {"focus lost, then a tap on a button",
         [] { Input::queueFocusLost(); },
         [] { Input::queuePointer({PointerEvent::Kind::Down, {1340.f, 920.f}, 0}); }},
        {"pad Start, then a pad button", [] { Input::queuePad(PadButton::Start, true); },
         [] { Input::queuePad(PadButton::X, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.pause();
        step();
        Input::reset();  // the pausing key let go
        EXPECT_TRUE(shown("hud/pausePanel"));
        EXPECT_EQ(at<Text>("hud/pausePanel/text").text, "Paused");
        const double gameTime = Time::time();
        const std::string clockThen = clock;
        const Outcome fight = outcome();
        // 96 frames, which would add three seconds to a running clock.
        step(3 * kFramesPerSecond);
        EXPECT_EQ(Time::time(), gameTime);
        EXPECT_EQ(clock, clockThen);
        EXPECT_EQ(outcome(), fight) << "the boss waits too";

        c.resume();
        step();
        Input::reset();
        // One more frame after the input is cleared, so that a click arriving late would be
        // counted too.
        step();
        EXPECT_FALSE(shown("hud/pausePanel"));
        EXPECT_EQ(lifeClicks, 0) << "the resuming press pressed nothing";
        EXPECT_EQ(outcome(), fight);
        step(kFramesPerSecond);
        EXPECT_GT(Time::time(), gameTime);
    }
}

TEST_F(DesktopControls, ThePauseOpensTheSoundSettingsAndStaysPausedUntilTheyAreClosed) {
    savePlayer(HeroJob::Knight);
    load();
    step(kFramesPerSecond);
    pressKey(Key::P);
    const double gameTime = Time::time();

    tapObject("hud/pausePanel/soundBtn");
    EXPECT_TRUE(shown("hud/soundPanel"));
    EXPECT_TRUE(shown("hud/pausePanel")) << "the sound button does not resume";

    // With the settings open, a press that would otherwise end the pause must leave it standing.
    tap({200.f, 200.f});  // the shade around the settings
    pressKey(Key::M);
    EXPECT_TRUE(AudioListener::mute());
    EXPECT_TRUE(at<GamePause>("pause").isPaused()) << "neither a tap beside the settings nor the mute key resumes";

    tapObject("hud/soundPanel/plate/closeBtn");
    EXPECT_FALSE(shown("hud/soundPanel"));
    EXPECT_TRUE(at<GamePause>("pause").isPaused());
    // Eight frames have passed since gameTime was read, two for each of the four presses, which
    // would be 0.25 s of running time.
    EXPECT_EQ(Time::time(), gameTime);

    // With the settings closed, an ordinary key resumes the fight again.
    pressKey(Key::K);
    EXPECT_FALSE(shown("hud/pausePanel"));
    step(kFramesPerSecond);
    EXPECT_GT(Time::time(), gameTime);
}

} // namespace
} // namespace orvo::testing
