// Holding an add button of the learning scene: it presses again and again, faster the longer it
// is held, each repeat one ordinary press of the scene (a point spent with its sound, or refused
// with the failure sound when none is left).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/UiLayout.h"
#include "game/flow/LearningStage.h"
#include "game/persistence/DataController.h"
#include "support/RunState.h"

namespace orvo::testing {
namespace {

const std::string kAdd = "hud/knightPage/skill1/add";

class HoldToAdd : public LearningStage {
protected:
    Vec2 onScreen(const std::string& path) const {
        UiNode node;
        EXPECT_TRUE(UiLayout::locate(object(path), node)) << path;
        return Letterbox::fit(Input::screenSize()).toScreen(node.toCanvas.apply(node.rect.center()));
    }
    // The finger goes down on the button (that frame presses once) and stays for `frames` more.
    void hold(const std::string& path, int frames) {
        pointerDown(onScreen(path));
        step();
        step(frames);
    }
    void release(const std::string& path) {
        pointerUp(onScreen(path));
        step();
    }
    int heardTimes(const std::string& clip) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), clip));
    }
};

// At 32 frames a second the waits are 16, 8, 4 frames, then 2 frames from then on.
TEST_F(HoldToAdd, HeldFramesGiveOnePressAtOnceThenFasterAndFasterRepeats) {
    const struct {
        int heldFrames, presses;
    } cases[] = {{0, 1}, {15, 1}, {16, 2}, {23, 2}, {24, 3}, {28, 4}, {30, 5}, {32, 6}, {40, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heldFrames);
        test::resetRunState();
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        savePlayer(HeroJob::Knight, 60);
        loadLearning();
        heard.clear();
        hold(kAdd, c.heldFrames);
        EXPECT_EQ(DataController::getSkill01PointNum(), c.presses);
        EXPECT_EQ(text("hud/knightPage/unspent"), std::to_string(60 - c.presses));
        EXPECT_EQ(text("hud/knightPage/skill1/points"), "(" + std::to_string(c.presses) + ")");
        EXPECT_EQ(heardTimes("sfx/learn"), c.presses);
        release(kAdd);
    }
}

TEST_F(HoldToAdd, ReleasingStopsTheRepeats) {
    savePlayer(HeroJob::Knight, 60);
    loadLearning();
    hold(kAdd, 20);
    release(kAdd);
    ASSERT_EQ(DataController::getSkill01PointNum(), 2);
    step(64);
    EXPECT_EQ(DataController::getSkill01PointNum(), 2);
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 58);

    // A new hold starts slow again: one press now, the next only after the first long wait.
    hold(kAdd, 15);
    EXPECT_EQ(DataController::getSkill01PointNum(), 3);
}

TEST_F(HoldToAdd, EveryRepeatIsAnOrdinaryPressRefusedOnceNoPointIsLeft) {
    const struct {
        int unspent, spent, refused;  // held for 40 frames: ten presses
    } cases[] = {{0, 0, 10}, {3, 3, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unspent);
        test::resetRunState();
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        savePlayer(HeroJob::Knight, c.unspent);
        loadLearning();
        heard.clear();
        hold(kAdd, 40);
        EXPECT_EQ(DataController::getSkill01PointNum(), c.spent);
        EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 0);
        EXPECT_EQ(text("hud/knightPage/unspent"), "0");
        EXPECT_EQ(heardTimes("sfx/learn"), c.spent);
        EXPECT_EQ(heardTimes("sfx/fail"), c.refused);
        release(kAdd);
    }
}

TEST_F(HoldToAdd, AHoldEndsWhenItsButtonGoesAway) {
    savePlayer(HeroJob::Knight, 60);
    loadLearning();
    hold(kAdd, 0);
    object("hud/knightPage").setActive(false);  // the page goes while the finger stays down
    step(40);
    EXPECT_EQ(DataController::getSkill01PointNum(), 1);
}

} // namespace
} // namespace orvo::testing
