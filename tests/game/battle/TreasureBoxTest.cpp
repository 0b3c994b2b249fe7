/*
 * Plays the reward chest through a small scene, with pointer events fed into the frame loop and
 * the results read back from the scene and the settings store. The usual path is bossFell, which
 * starts the chest and marks the fight as waiting, then hold, which opens it after three ticks,
 * then tapContinue, which closes it and a second later lets the fight go on. StateJournal records
 * the animator's states along the way, so shakes can be counted. The chest, the managers and the
 * store are reached through statics, so the fixture clears them before and after its tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorCallbacks.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/TreasureBox.h"
#include "game/battle/UIController.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/heroes/HeroAttr.h"
#include "game/persistence/DataController.h"
#include "game/persistence/JsonDatasConverter.h"

namespace orvo::testing {
namespace {

// The chest as a battle scene lays it out: the chest with its hint, particles and reward panel on
// a canvas, its pointer events and the continue button bound to the chest component by scene data.
const char* const kChestScene = R"({
  "format": 1,
  "scene": "chest",
  "objects": [
    {"name": "hud", "components": {"Canvas": {}}, "children": [
      {"name": "chest", "active": false, "components": {"RectTransform": {"sizeDelta": [900, 800]}}, "children": [
        {"name": "box", "components": {
          "RectTransform": {"sizeDelta": [300, 260]},
          "Image": {"sprite": "chest/closed"},
          "EventTrigger": {"pointerEnter": [{"target": "services", "method": "pointEnterBox"}],
                           "pointerUp": [{"target": "services", "method": "pointUpBox"}]},
          "Animator": {"defaultState": "idle"},
          "AnimatorState": {"name": "idle", "length": 1, "loop": true},
          "AnimatorState#2": {"name": "shake", "length": 0.3, "next": "idle"},
          "AnimatorState#3": {"name": "open", "length": 0.4, "sprites": ["chest/open"], "spriteTimes": [0]},
          "AnimatorState#4": {"name": "close", "length": 0.4, "sprites": ["chest/closed"], "spriteTimes": [0]}
        }},
        {"name": "hint", "components": {"RectTransform": {"anchoredPosition": [0, 300]}, "Text": {"text": "Hold the chest"}}},
        {"name": "shake", "components": {"ParticleSystem": {"playOnAwake": false, "looping": false, "duration": 0.3}}},
        {"name": "goldlight", "components": {"ParticleSystem": {"playOnAwake": false}}},
        {"name": "fireworks", "components": {"ParticleSystem": {"playOnAwake": false, "looping": false}}},
        {"name": "reward", "active": false, "components": {
          "RectTransform": {"sizeDelta": [760, 460]},
          "Image": {"sprite": "panel/reward"},
          "Animator": {},
          "AnimatorState": {"name": "show", "length": 0.3}
        }, "children": [
          {"name": "picture1", "components": {"RectTransform": {"anchoredPosition": [-180, 40]}, "Image": {}}},
          {"name": "name1", "components": {"RectTransform": {"anchoredPosition": [-180, -80]}, "Text": {}}},
          {"name": "picture2", "components": {"RectTransform": {"anchoredPosition": [180, 40]}, "Image": {}}},
          {"name": "name2", "components": {"RectTransform": {"anchoredPosition": [180, -80]}, "Text": {}}},
          {"name": "continue", "active": false, "components": {
            "RectTransform": {"anchoredPosition": [0, -180], "sizeDelta": [360, 100]},
            "Image": {},
            "Button": {"onClick": [{"target": "services", "method": "initThis"}]}
          }}
        ]}
      ]}
    ]},
    {"name": "eventSystem", "components": {"EventSystem": {}}},
    {"name": "audio", "children": [
      {"name": "chest", "components": {"AudioSource": {}}},
      {"name": "chest2", "components": {"AudioSource": {}}}
    ]},
    {"name": "services", "components": {
      "EquipmentManager": {},
      "TreasureBox": {
        "anim": "hud/chest/box",
        "sound": "audio/chest",
        "audio2": "audio/chest2",
        "goldlight": "hud/chest/goldlight",
        "treBoxGameObj": "hud/chest",
        "infoText": "hud/chest/hint",
        "t1Img": "hud/chest/reward/picture1",
        "t2Img": "hud/chest/reward/picture2",
        "t1": "hud/chest/reward/name1",
        "t2": "hud/chest/reward/name2",
        "openTreParticle": "hud/chest/fireworks",
        "finalResult": "hud/chest/reward",
        "showPanelAnim": "hud/chest/reward",
        "shakeParticle": "hud/chest/shake",
        "enBtnObj": "hud/chest/reward/continue"
      }
    }}
  ]
})";

// Where the chest and the continue button sit on a 1920x1080 screen (pixels, origin top-left).
constexpr Vec2 kChestPoint{960.f, 540.f};
// The button's anchored y of -180 lies below the centre, and screen y grows downwards, so it
// becomes 540 + 180 = 720. The box is 260 high and ends at 670, so this point is clear of it.
constexpr Vec2 kContinuePoint{960.f, 540.f + 180.f};

// Writes down every state the chest's animator enters.
struct StateJournal : AnimatorStateBehaviour {
    // State names in order of entry, repeats included. Tests clear it in mid-run to look only at
    // what follows.
    std::vector<std::string> entered;
    void onStateEnter(Animator&, const std::string& state) override { entered.push_back(state); }
};

// Gives each test its own in-memory store, a reset clock, a fixed random seed and a freshly loaded
// scene, so that neither saved rewards nor static state pass from one test to the next.
class Chest : public ::testing::Test {
protected:
    // 1/32 is exact in binary, so 32 frames add up to one second without rounding and the tests
    // can name the very frame on which something happens. A tick of 0.7 s takes 22.4 frames, so it
    // falls on the 23rd.
    static constexpr float kDelta = 1.f / 32.f;
    static constexpr int kFramesPerSecond = 32;

    void SetUp() override {
        // The store is replaced before anything else, so the scene loads against an empty one. The
        // previous store is kept for TearDown to put back.
        previousStore_ = SettingsStore::install(std::make_unique<MemorySettingsStore>());
        forgetRun();
        Input::reset();
        Input::setScreenSize({1920.f, 1080.f});
        Time::reset();
        Random::seedRun(20261224);
        scene_ = &SceneManager::loadSceneFromText("chest", kChestScene);
        // One frame runs before the test body, so the tests start from a scene whose first frame
        // is over. The journal joins after it and holds nothing from that frame.
        step();
        chestAnim().addStateBehaviour("", journal);
    }
    void TearDown() override {
        // This has to come before the unloading, because chestAnim() looks the animator up in the
        // scene. The journal belongs to the fixture and is detached while both still exist.
        chestAnim().removeStateBehaviour(journal);
        SceneManager::unloadAll();
        Input::reset();
        forgetRun();
        // The old store returns last, so unloading and forgetting the run still happen against the
        // test's own store.
        SettingsStore::install(std::move(previousStore_));
    }
    static void forgetRun() {
        TreasureBox::resetStatics();
        UIController::isShowNextRankInfo = false;
        EquipmentManager::forgetRun();
        DataController::forgetRun();
        HeroAttr::instance.reset();
    }

    // The battle's side: a boss has fallen, its box comes up and the fight waits.
    void bossFell(BossTreasure box) {
        // A failed ASSERT leaves only this helper, not the calling test; the waiting flag then
        // stays as it was.
        ASSERT_TRUE(TreasureBox::startThisStatic(box));
        UIController::isShowNextRankInfo = true;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop::step(kDelta);
    }
    // Only queues the event; the next step() delivers it. That is why each press or lift in these
    // tests is followed by at least one frame.
    static void pointer(PointerEvent::Kind kind, Vec2 at) { Input::queuePointer({kind, at, 0}); }
    // A finger on the chest for that many frames (the press's own frame included), then lifted.
    void hold(int frames, bool lift = true) {
        // A hold with a lift runs one frame more than asked: hold(70) keeps the finger down for 70
        // frames and lifts it in the 71st.
        pointer(PointerEvent::Kind::Down, kChestPoint);
        step(frames);
        if (!lift) return;
        pointer(PointerEvent::Kind::Up, kChestPoint);
        step();
    }
    // Takes two frames, one for the press and one for the release. Tests that time the closing
    // must count the second one, since the click happens there.
    void tapContinue() {
        pointer(PointerEvent::Kind::Down, kContinuePoint);
        step();
        pointer(PointerEvent::Kind::Up, kContinuePoint);
        step();
    }

    GameObject& object(const std::string& path) const { return *scene_->find(path); }
    // Both the object and the component are dereferenced directly, so the path must exist in
    // kChestScene and carry a T.
    template <class T> T& at(const std::string& path) const { return *object(path).getComponent<T>(); }
    Animator& chestAnim() const { return at<Animator>("hud/chest/box"); }
    bool shown(const std::string& path) const { return object(path).activeInHierarchy(); }
    // Reads the flag on the chest component and not the picture, so it tells an opening apart from
    // a mere shake.
    bool opened() const { return TreasureBox::me->isAlreadyCompleteThis; }
    int shakes() const { return static_cast<int>(std::count(journal.entered.begin(), journal.entered.end(), "shake")); }

    static SettingsStore& store() { return SettingsStore::current(); }
    // Reads the inventory back from its stored JSON, so the tests see what was saved and not what
    // a manager holds in memory. Text that yields no set counts as no items.
    static std::vector<EquipmentsID> storedItems() {
        const auto set = JsonDatasConverter::readJsonToObj(store().getString("inventoryeqs"));
        return set ? set->items() : std::vector<EquipmentsID>{};
    }
    // An opening grants either a magic point or a skill point, as the random draw decides. The sum
    // rises by one in both cases, so tests need not know which it was.
    static int storedPoints() { return store().getInt("magicpoint") + store().getInt("totalUnUsedSkillPoint"); }

    StateJournal journal;

private:
    Scene* scene_ = nullptr;
    std::unique_ptr<SettingsStore> previousStore_;
};

TEST_F(Chest, FirstFrameHidesEverythingAndStartingShowsTheIdleChestWithItsHint) {
    EXPECT_FALSE(shown("hud/chest"));
    EXPECT_FALSE(TreasureBox::me->isThisStarted);

    bossFell(BossTreasure::box3);
    EXPECT_TRUE(shown("hud/chest"));
    EXPECT_TRUE(shown("hud/chest/hint"));
    EXPECT_FALSE(shown("hud/chest/reward"));
    EXPECT_FALSE(shown("hud/chest/reward/continue"));
    EXPECT_EQ(chestAnim().currentStateName(), "idle");
    EXPECT_EQ(TreasureBox::me->nowBossTreasure, BossTreasure::box3);
}

TEST_F(Chest, AHoldShorterThanThreeTicksShakesButOpensNothingAndAReleaseStartsTheCountOver) {
    bossFell(BossTreasure::box8);
    journal.entered.clear();

    // 2.0 s: the shake of the entering finger, then the ticks at 0.7 s and 1.4 s.
    hold(2 * kFramesPerSecond);
    // In 64 frames the ticks fall on frames 23 and 46; the third would need frame 69. Two ticks
    // and the finger's entry make three shakes.
    EXPECT_EQ(shakes(), 3);
    EXPECT_FALSE(opened());
    EXPECT_EQ(chestAnim().currentStateName(), "idle") << "a lifted finger puts the chest back to idle";
    EXPECT_EQ(TreasureBox::me->pointCounter, 0);

    // Were the count kept, this second short hold would open the chest.
    hold(2 * kFramesPerSecond);
    // The journal was not cleared in between, so this is 3 + 3. The two holds together last 128
    // frames, far more than the 69 that three ticks need, so only the restarted count keeps the
    // chest shut.
    EXPECT_EQ(shakes(), 6);
    EXPECT_FALSE(opened());
    EXPECT_TRUE(storedItems().empty());
    EXPECT_EQ(storedPoints(), 0);
    EXPECT_FALSE(shown("hud/chest/reward"));
}

TEST_F(Chest, AContinuousHoldOpensAfterThreeTicksWithTheRewardAlreadyStoredAndGrantsItOnce) {
    bossFell(BossTreasure::box8);
    journal.entered.clear();

    // Three ticks of 0.7 s take 23 frames each at 1/32 s; the chest opens on the frame after the third.
    hold(3 * 23, false);
    EXPECT_FALSE(opened());
    EXPECT_EQ(shakes(), 3) << "the third tick does not shake";
    // After 69 frames the third tick has passed but the chest is still shut. This 70th frame opens
    // it, which is why other tests hold for 3 * 23 + 1 frames.
    step();
    ASSERT_TRUE(opened());
    EXPECT_EQ(journal.entered.back(), "open");

    // The reward shown is the reward stored, in the same frame.
    const std::vector<EquipmentsID> items = storedItems();
    // One opening stores exactly one item and one point.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(storedPoints(), 1);
    EXPECT_TRUE(shown("hud/chest/reward"));
    EXPECT_TRUE(shown("hud/chest/reward/continue"));
    EXPECT_EQ(at<Text>("hud/chest/reward/name1").text, Equipment::findEquipment(items[0])->getThisName());
    EXPECT_EQ(at<Image>("hud/chest/reward/picture1").sprite, EquipmentManager::getTargetEquipmentSpriteName(items[0]));
    // The store began empty and holds one point in total, so a magic point count of 1 means the
    // gem was drawn and 0 means the skill point. The expected label and picture follow from that,
    // whatever the seed gives.
    const bool gem = store().getInt("magicpoint") == 1;
    EXPECT_EQ(at<Text>("hud/chest/reward/name2").text, gem ? "magic point" : "skill point");
    EXPECT_EQ(at<Image>("hud/chest/reward/picture2").sprite, gem ? "point/gem" : "point/skillPoint");
    EXPECT_TRUE(at<ParticleSystem>("hud/chest/goldlight").isEmitting());
    EXPECT_TRUE(at<ParticleSystem>("hud/chest/fireworks").isPlaying());

    // Holding on, lifting and holding again change nothing.
    step(3 * kFramesPerSecond);
    pointer(PointerEvent::Kind::Up, kChestPoint);
    step();
    EXPECT_EQ(chestAnim().currentStateName(), "open") << "a lift after the opening leaves the chest open";
    // 96 frames would be enough for three more ticks, so an unchanged inventory shows that an
    // opened chest grants nothing again.
    hold(3 * kFramesPerSecond);
    EXPECT_EQ(storedItems(), items);
    EXPECT_EQ(storedPoints(), 1);
}

TEST_F(Chest, ContinueClosesTheChestAndOneSecondLaterHidesItAndReleasesTheFightInOneFrame) {
    bossFell(BossTreasure::box8);
    hold(3 * 23 + 1);
    ASSERT_TRUE(opened());

    // The press's frame and the release's frame: the button clicks on the release.
    tapContinue();
    EXPECT_EQ(chestAnim().currentStateName(), "close");
    EXPECT_FALSE(shown("hud/chest/reward"));
    EXPECT_FALSE(at<ParticleSystem>("hud/chest/goldlight").isEmitting());
    EXPECT_TRUE(UIController::isShowNextRankInfo);

    // The click's frame counted the first 1/32 s; 31 more make the second.
    step(30);
    // The click's frame and these 30 make 31/32 s, or 0.96875 s, so the fight must still wait. The
    // next frame completes the second.
    EXPECT_TRUE(UIController::isShowNextRankInfo);
    EXPECT_TRUE(shown("hud/chest"));
    step();
    // The flag and the chest are checked after the same frame: the fight may not resume with the
    // chest still up, nor wait on after it has gone.
    EXPECT_FALSE(UIController::isShowNextRankInfo);
    EXPECT_FALSE(shown("hud/chest"));

    // The next boss's chest starts afresh.
    bossFell(BossTreasure::box9);
    EXPECT_FALSE(opened());
    hold(3 * 23 + 1);
    EXPECT_TRUE(opened());
    // The store lives on from chest to chest within a test, so the second point adds to the first.
    EXPECT_EQ(storedPoints(), 2);
}

TEST_F(Chest, AFingerPutOnTheClosingChestDoesNotOpenTheNextOne) {
    bossFell(BossTreasure::box8);
    hold(3 * 23 + 1);
    ASSERT_TRUE(opened());
    tapContinue();

    // Down on the closing chest and kept there while it hides: its release never reaches the chest.
    journal.entered.clear();
    // The finger stays down for 40 frames. The chest hides on the 31st, as the click's frame
    // already counted, so the last 9 pass with no chest under the finger.
    hold(kFramesPerSecond + 8, false);
    ASSERT_FALSE(shown("hud/chest"));
    EXPECT_EQ(shakes(), 0) << "a closing chest does not shake";
    EXPECT_EQ(journal.entered, std::vector<std::string>{}) << "nor go back to idle";

    // The finger is still down as the next chest appears. The 96 frames that follow would cover
    // three ticks, so the chest stays shut only because the old press does not count for it.
    bossFell(BossTreasure::box9);
    step(3 * kFramesPerSecond);
    EXPECT_FALSE(opened());
    EXPECT_EQ(storedPoints(), 1);

    // The old press has to end first, so that the hold after it begins with a new press on the
    // chest.
    pointer(PointerEvent::Kind::Up, kChestPoint);
    step();
    hold(3 * 23 + 1);
    EXPECT_TRUE(opened());
}

TEST_F(Chest, ContinueBeforeTheOpeningClosesWithoutARewardAndStillReleasesTheFight) {
    bossFell(BossTreasure::box1);
    // Called directly, because the continue button is hidden until the chest opens. The call falls
    // between frames, so the full 32 are needed here, one more than after a click.
    TreasureBox::me->initThis();
    step(kFramesPerSecond);
    EXPECT_FALSE(UIController::isShowNextRankInfo);
    EXPECT_FALSE(shown("hud/chest"));
    EXPECT_TRUE(storedItems().empty());
    EXPECT_EQ(storedPoints(), 0);
}

TEST_F(Chest, ABoxWithoutATreasureListStillOpensAndLetsTheFightGoOn) {
    // No treasure list belongs to 42. The chest must open all the same, since the fight waits for
    // it to be closed; it shows the no-reward text and stores no point.
    bossFell(static_cast<BossTreasure>(42));
    hold(3 * 23 + 1);
    ASSERT_TRUE(opened());
    EXPECT_EQ(at<Text>("hud/chest/reward/name1").text, TreasureBox::kNoRewardText);
    EXPECT_EQ(storedPoints(), 0);
    tapContinue();
    step(kFramesPerSecond);
    EXPECT_FALSE(UIController::isShowNextRankInfo);
}

// Runs without the fixture, so no scene is loaded here. The reset drops what earlier tests left in
// the statics, and the false returned is how the caller learns that no chest will come up.
TEST(ChestAbsent, StartingAChestWithoutOneInTheSceneSaysSo) {
    TreasureBox::resetStatics();
    EXPECT_FALSE(TreasureBox::startThisStatic(BossTreasure::box1));
}

} // namespace
} // namespace orvo::testing
