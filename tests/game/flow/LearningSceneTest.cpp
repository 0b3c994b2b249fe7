/*
 * Runs the real learning scene headless and checks what the player sees beside what is stored:
 * spending skill points, refused presses, the help panel, the attribute preview and the way out to
 * the kingdom. Where a test needs a player, it writes one into DataController before loadLearning,
 * since the expected texts come from the data saved by then. Presses go through the scene's own
 * buttons. Results are read back from Text components, from DataController and from the list of
 * one-shot sounds that the fixture's audio device fills.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/flow/ShowHeroAtt.h"
#include "game/persistence/DataController.h"
#include "game/flow/LearningStage.h"
#include "support/ScenePackages.h"

namespace orvo::testing {
namespace {

class LearningSceneTest : public LearningStage {};

const char* const kKnightSkillTexts[] = {"hud/knightPage/skill1/points", "hud/knightPage/skill2/points",
                                         "hud/knightPage/skill3/points", "hud/knightPage/skill4/points",
                                         "hud/knightPage/skill5/points", "hud/knightPage/skill6/points"};

// The total counts unspent points together with spent ones, so a press moves a point without
// changing it: 60 + 0 becomes 59 + 1, and the title line stays at 60 of 500.
TEST_F(LearningSceneTest, KnightPageSpendsOnePointPerPressWithTheSuccessSound) {
    savePlayer(HeroJob::Knight, 60);
    loadLearning();
    EXPECT_TRUE(shown("hud/knightPage"));
    EXPECT_FALSE(shown("hud/fighterPage"));
    EXPECT_EQ(text("hud/knightPage/unspent"), "60");
    EXPECT_EQ(text("hud/knightPage/title"), "Dragon Knight");
    EXPECT_EQ(text("hud/knightPage/total"), "(60/500)");
    for (const char* skill : kKnightSkillTexts) EXPECT_EQ(text(skill), "(0)") << skill;

    tapObject("hud/knightPage/skill1/add");
    EXPECT_EQ(text("hud/knightPage/unspent"), "59");
    EXPECT_EQ(text("hud/knightPage/total"), "(60/500)");
    EXPECT_EQ(text("hud/knightPage/skill1/points"), "(1)");
    EXPECT_EQ(DataController::getSkill01PointNum(), 1);
    // Comparing the whole list proves that one press gives exactly one sound, and that loading the
    // scene played no one-shot before it.
    EXPECT_EQ(heard, (std::vector<std::string>{"sfx/learn"}));

    tapObject("hud/knightPage/skill6/add");
    EXPECT_EQ(text("hud/knightPage/skill6/points"), "(1)");
    EXPECT_EQ(text("hud/knightPage/unspent"), "58");
}

TEST_F(LearningSceneTest, WithoutUnspentPointsEveryButtonIsRefusedWithTheFailureSound) {
    savePlayer(HeroJob::Fighter, 0);
    // With 0 unspent, these 75 points make up the whole total, so any press that wrongly spent or
    // lost a point would show in the sums below.
    DataController::setPointNumData(SKILLPOINT::skill02Point, 75);
    loadLearning();
    EXPECT_TRUE(shown("hud/fighterPage"));
    EXPECT_EQ(text("hud/fighterPage/title"), "Royal Warrior");
    EXPECT_EQ(text("hud/fighterPage/total"), "(75 / 500)");
    for (int skill = 1; skill <= 6; ++skill) {
        // Emptied for each button, so that every press has to produce its own single failure
        // sound.
        heard.clear();
        tapObject("hud/fighterPage/skill" + std::to_string(skill) + "/add");
        EXPECT_EQ(heard, (std::vector<std::string>{"sfx/fail"})) << "skill " << skill;
    }
    EXPECT_EQ(text("hud/fighterPage/unspent"), "0");
    EXPECT_EQ(text("hud/fighterPage/skill2/points"), "(75)");
    EXPECT_EQ(text("hud/fighterPage/skill1/points"), "(0)");
    EXPECT_EQ(DataController::getAllSkillPointIncludeSkillAndTotal(), 75);
}

TEST_F(LearningSceneTest, TheHelpPanelTogglesAndTheSoundHookLeavesWithTheScene) {
    savePlayer(HeroJob::Knight);
    loadLearning();
    EXPECT_FALSE(shown("hud/knightPage/help"));
    click("hud/knightPage/helpBtn");
    EXPECT_TRUE(shown("hud/knightPage/help"));
    EXPECT_NE(text("hud/knightPage/help/text").find("Blessed cloak"), std::string::npos);
    click("hud/knightPage/helpBtn");
    EXPECT_FALSE(shown("hud/knightPage/help"));

    // The hook is static and outlives any scene object, so it has to be empty once the scene is
    // replaced; otherwise a later point change could call into a scene that is gone.
    EXPECT_TRUE(DataController::addSkillAudioHook);
    load();  // the battle replaces the learning scene
    EXPECT_FALSE(DataController::addSkillAudioHook);
}

// No player is saved here, so both pages stay hidden. Their texts can still be read, because the
// lookup finds inactive objects too.
TEST_F(LearningSceneTest, ANewPlayerWithoutAJobSeesNoPageAndNoPreview) {
    loadLearning();
    EXPECT_FALSE(shown("hud/knightPage"));
    EXPECT_FALSE(shown("hud/fighterPage"));
    EXPECT_EQ(text("hud/knightPage/unspent"), "0");  // the scene's own text, untouched
    click("hud/skillBar/attrBtn");
    EXPECT_EQ(text("hud/attrPanel/plate/content"), "");
}

struct PreviewCase {
    HeroJob job;
    int unspent, p1, p2;
    const char* lines[4];  // level, attack, defence, life
};

// The preview is the base record with the first skills at the preview's own factors (the Knight's
// 7 life and 0.5 defence a point; the battle gives 10 and 0.2), no look and no equipment.
TEST_F(LearningSceneTest, ThePreviewShowsLevelAndTheRecordWithCreationSkills) {
    // The Knight's rows fit a base of 400 life and 6 defence: 10 points in each skill give 400 +
    // 10 * 7 = 470 and 6 + 10 * 0.5 = 11, and a single second-skill point gives 6.5. The levels
    // fit one per five points, spent and unspent together, rounded down: 39 + 10 + 10 = 59 gives
    // 11. The last row looks for the life regeneration line in place of life.
    const PreviewCase cases[] = {
        {HeroJob::Knight, 39, 10, 10, {"lv:</color>   11", "atk:</color>  13", "def:</color>  11", "life:</color>  470"}},
        {HeroJob::Fighter, 0, 10, 0, {"lv:</color>   2", "atk:</color>  20", "def:</color>  3", "life:</color>  300"}},
        {HeroJob::Knight, 5, 0, 1, {"lv:</color>   1", "atk:</color>  8", "def:</color>  6.5", "lifeRegRate:</color>  6.1"}},
    };
    for (const PreviewCase& c : cases) {
        // All cases share one fixture, so the state is reset by hand, and the scene folder is
        // registered again before the next load.
        test::resetRunState();
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        savePlayer(c.job, c.unspent);
        DataController::setPointNumData(SKILLPOINT::skill01Point, c.p1);
        DataController::setPointNumData(SKILLPOINT::skill02Point, c.p2);
        loadLearning();
        EXPECT_FALSE(shown("hud/attrPanel"));
        click("hud/skillBar/attrBtn");
        EXPECT_TRUE(shown("hud/attrPanel"));
        const std::string& preview = text("hud/attrPanel/plate/content");
        for (const char* line : c.lines) EXPECT_NE(preview.find(line), std::string::npos) << line << " in\n" << preview;
        const char* firstSkill = c.job == HeroJob::Knight ? "Combat skills:</color>  " : "Titan's hand:</color>  ";
        EXPECT_NE(preview.find(firstSkill + std::to_string(c.p1)), std::string::npos) << preview;
        click("hud/attrPanel/plate/closeBtn");
        EXPECT_FALSE(shown("hud/attrPanel"));
    }
}

// The first opening shows the base 400 life. One point spent while the panel is closed must give
// 407 at the second opening, which a text built once per scene would miss.
TEST_F(LearningSceneTest, ThePreviewIsRebuiltAtEveryOpening) {
    savePlayer(HeroJob::Knight, 10);
    loadLearning();
    click("hud/skillBar/attrBtn");
    EXPECT_NE(text("hud/attrPanel/plate/content").find("life:</color>  400"), std::string::npos);
    click("hud/attrPanel/plate/closeBtn");
    tapObject("hud/knightPage/skill1/add");
    click("hud/skillBar/attrBtn");
    EXPECT_NE(text("hud/attrPanel/plate/content").find("life:</color>  407"), std::string::npos);
}

TEST_F(LearningSceneTest, LeavingStopsTheMusicShowsTheProgressAndReachesTheKingdom) {
    // Leaving loads the kingdom, so the built packages have to be installed before the button is
    // pressed.
    test::installBuiltPackages();
    savePlayer(HeroJob::Knight);
    loadLearning();
    auto& music = at<AudioSource>("audio/music");
    EXPECT_TRUE(music.isPlayingClip());
    click("hud/skillBar/leaveBtn");
    EXPECT_FALSE(music.isPlayingClip());
    // These are assertions that stop the test, because the lines after them dereference both
    // pointers.
    ASSERT_TRUE(LearningScene::me && LearningScene::me->record);
    ASSERT_FALSE(LearningScene::me->record->failed()) << LearningScene::me->record->error();
    // Called by hand before any frame is stepped, so the load has had no chance to advance and the
    // text is still at zero.
    LearningScene::me->checkProgressInfo();
    EXPECT_EQ(text("hud/progressInfo"), "0.00%");
    // The frame limit turns a load that never finishes into a failed check on the scene name
    // instead of an endless loop.
    for (int frame = 0; frame < 120 && SceneManager::activeScene()->name() == "learning"; ++frame) step();
    EXPECT_EQ(SceneManager::activeScene()->name(), "kingdom");
}

} // namespace
} // namespace orvo::testing
